// Texture and mesh handles by asset name, and the field codecs that let scene files name them.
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
bool decode_named(const Json& j, Ref& v, AssetKind kind, Load load, std::string& e) {
    if (j.is_null()) return v = {}, true;
    if (!j.is_string())
        return e = str("expected a ", asset_kind_name(kind), " name \"", asset_prefix(kind), ":NAME\""),
               false;
    try {
        v = load(j.get<std::string>());
        return true;
    } catch (const AssetError& ex) {
        e = ex.what();
        return false;
    }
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

bool Codec<TextureRef>::decode(const Json& j, TextureRef& v, const CodecContext&, std::string& e) {
    return decode_named(j, v, AssetKind::texture, TextureRef::load, e);
}
Json Codec<TextureRef>::encode(const TextureRef& v, const CodecContext&) {
    return v ? Json(v.name()) : Json(nullptr);
}

bool Codec<MeshRef>::decode(const Json& j, MeshRef& v, const CodecContext&, std::string& e) {
    return decode_named(j, v, AssetKind::mesh, MeshRef::load, e);
}
Json Codec<MeshRef>::encode(const MeshRef& v, const CodecContext&) {
    return v ? Json(v.name()) : Json(nullptr);
}

}  // namespace rf
