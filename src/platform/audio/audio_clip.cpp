// Named audio clips and how scene fields read and write them.
#include <map>

#include "platform/audio/audio.h"
#include "platform/core/codec.h"
#include "platform/scene/assets.h"

namespace rf {

namespace {
// Finds audio clips by name and converts them to and from JSON for scene fields. Registered clips
// come first; other names go to Assets. The codec stores only the name, so decoding repeats this
// lookup.
std::map<std::string, AudioClip, std::less<>>& clip_table() {
    // Built on first use, so registering works even during static initialization. std::less<>
    // allows lookup by string_view without making a string.
    static std::map<std::string, AudioClip, std::less<>> table;
    return table;
}
}  // namespace

void register_audio_clip(const AudioClip& clip) {
    // A repeated name replaces the entry; copies already handed out keep their own samples.
    clip_table()[clip.name()] = clip;
}

AudioClip find_audio_clip(std::string_view name) {
    auto it = clip_table().find(name);
    if (it != clip_table().end()) return it->second;
    // Otherwise the named asset ("clip:click"), made by the content generators.
    Result<AssetId> id = Assets::instance().resolve(name);
    if (id && id->kind == AssetKind::clip) {
        if (Assets::instance().deferred(AssetKind::clip, id->name))
            return AudioClip(std::string(name), build_clip_later(id->name));
        // Keeps the name as asked for, not id->name, so encoding writes back the same text.
        return AudioClip(std::string(name), Assets::instance().clip(id->name));
    }
    return AudioClip{};
}

namespace {
Result<void> decode_clip(const Json& j, AudioClip& v, const CodecContext&) {
    if (j.is_null()) return v = {}, Result<void>{};
    if (!j.is_string()) return bad("expected a clip name like \"clip:click\"");
    const std::string& name = j.get_ref<const std::string&>();
    v = find_audio_clip(name);
    if (!v.found()) return bad("no audio clip named \"" + name + "\"");
    return {};
}

Json encode_clip(const AudioClip& v, const CodecContext&) {
    return v.name().empty() ? Json(nullptr) : Json(v.name());
}
}  // namespace

RF_DEFINE_CODEC(AudioClip, "audio clip", decode_clip, encode_clip)

}  // namespace rf
