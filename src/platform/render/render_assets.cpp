// Texture and mesh handles by asset name, and the field codecs that let scene files name them.
#include "platform/core/check.h"
#include "platform/core/codec.h"
#include "platform/render/render.h"
#include "platform/scene/assets.h"

namespace rf {
namespace {
// "tex:handle" or "handle" -> its id; another prefix or an unknown name is bad data.
Result<AssetId> named(std::string_view name, AssetKind kind) {
    // A name with no colon takes the wanted kind's prefix, so "handle" asked for as a texture
    // becomes "tex:handle"; one that has a colon is kept whole.
    const std::string full =
        name.find(':') == std::string_view::npos ? str(asset_prefix(kind), ':', name) : std::string(name);
    Result<AssetId> id = parse_asset_name(full);
    // The kind is compared before the lookup, so "mesh:torus" given for a texture is answered with
    // the expected prefix. A name that does not parse skips this test and returns its own error
    // below.
    if (id && id->kind != kind)
        return bad(str("\"", name, "\" is not a ", asset_kind_name(kind), " (expected \"", asset_prefix(kind),
                       ":NAME\")"));
    return id ? Assets::instance().resolve(full) : id;
}

template <class Ref>
Result<void> decode_named(const Json& j, Ref& v, AssetKind kind) {
    // Null is valid input: it empties the handle and succeeds, the counterpart of what
    // encode_named writes.
    if (j.is_null()) return v = {}, Result<void>{};
    if (!j.is_string())
        return bad(str("expected a ", asset_kind_name(kind), " name \"", asset_prefix(kind), ":NAME\""));
    Result<Ref> found = Ref::find(j.get<std::string>());
    if (!found) return bad(found.error().message);
    // Assigned only after the lookup succeeds, so a failed decode leaves the handle as it was.
    v = std::move(found).value();
    return {};
}

template <class Ref>
Ref load_named(std::string_view name) {
    Result<Ref> found = Ref::find(name);
    RF_CHECK(found.ok(), found.error().text());
    return std::move(found).value();
}

template <class Ref>
Json encode_named(const Ref& v, const CodecContext&) {
    // Whether null is written depends on the image or mesh pointer, not on the name.
    return v ? Json(v.name()) : Json(nullptr);
}
}  // namespace

Result<TextureRef> TextureRef::find(std::string_view name) {
    Result<AssetId> id = named(name, AssetKind::texture);
    if (!id) return id.take_error();
    // The handle keeps the full name, so "handle" and "tex:handle" give equal handles that are
    // also saved alike.
    return TextureRef(id->full_name(), Assets::instance().image(id->name));
}

Result<MeshRef> MeshRef::find(std::string_view name) {
    Result<AssetId> id = named(name, AssetKind::mesh);
    if (!id) return id.take_error();
    return MeshRef(id->full_name(), Assets::instance().mesh(id->name));
}

TextureRef TextureRef::load(std::string_view name) {
    return load_named<TextureRef>(name);
}

MeshRef MeshRef::load(std::string_view name) {
    return load_named<MeshRef>(name);
}

namespace {
Result<void> decode_texture(const Json& j, TextureRef& v, const CodecContext&) {
    return decode_named(j, v, AssetKind::texture);
}
Result<void> decode_mesh(const Json& j, MeshRef& v, const CodecContext&) {
    return decode_named(j, v, AssetKind::mesh);
}
}  // namespace

RF_DEFINE_CODEC(TextureRef, "texture", decode_texture, encode_named<TextureRef>)
RF_DEFINE_CODEC(MeshRef, "mesh", decode_mesh, encode_named<MeshRef>)

}  // namespace rf
