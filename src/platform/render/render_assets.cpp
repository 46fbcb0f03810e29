// Texture and mesh handles by asset name, and the field codecs that let scene files name them.
#include "platform/core/codec.h"
#include "platform/render/render.h"
#include "platform/scene/assets.h"

namespace rf {
namespace {
// "tex:handle" or "handle" -> "handle"; another prefix is an error.
std::string bare_name(std::string_view name, AssetKind kind) {
    if (name.find(':') == std::string_view::npos) return std::string(name);
    AssetId id = parse_asset_name(name);
    if (id.kind != kind)
        throw AssetError(str("\"", name, "\" is not a ", asset_kind_name(kind), " (expected \"",
                             asset_prefix(kind), ":NAME\")"));
    return id.name;
}

template <class Ref, class Load>
Result<void> decode_named(const Json& j, Ref& v, AssetKind kind, Load load) {
    if (j.is_null()) return v = {}, Result<void>{};
    if (!j.is_string())
        return bad(str("expected a ", asset_kind_name(kind), " name \"", asset_prefix(kind), ":NAME\""));
    try {
        v = load(j.get<std::string>());
        return {};
    } catch (const AssetError& ex) {
        return bad(ex.what());
    }
}

template <class Ref>
Json encode_named(const Ref& v, const CodecContext&) {
    return v ? Json(v.name()) : Json(nullptr);
}
}  // namespace

TextureRef TextureRef::load(std::string_view name) {
    std::string bare = bare_name(name, AssetKind::texture);
    return {"tex:" + bare, Assets::instance().image(bare)};
}

MeshRef MeshRef::load(std::string_view name) {
    std::string bare = bare_name(name, AssetKind::mesh);
    return {"mesh:" + bare, Assets::instance().mesh(bare)};
}

namespace {
Result<void> decode_texture(const Json& j, TextureRef& v, const CodecContext&) {
    return decode_named(j, v, AssetKind::texture, TextureRef::load);
}
Result<void> decode_mesh(const Json& j, MeshRef& v, const CodecContext&) {
    return decode_named(j, v, AssetKind::mesh, MeshRef::load);
}
}  // namespace

RF_DEFINE_CODEC(TextureRef, "texture", decode_texture, encode_named<TextureRef>)
RF_DEFINE_CODEC(MeshRef, "mesh", decode_mesh, encode_named<MeshRef>)

}  // namespace rf
