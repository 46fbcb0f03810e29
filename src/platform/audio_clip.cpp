// Named audio clips and how scene fields read and write them.
#include <map>

#include "platform/audio.h"

namespace rf {

namespace {
// Keeps clips in a table by name and lets JSON refer to them by that name. The table is built on
// first use, so clips can be registered during static initialisation.
std::map<std::string, AudioClip, std::less<>>& clip_table() {
    static std::map<std::string, AudioClip, std::less<>> table;
    return table;
}
}  // namespace

void register_audio_clip(const AudioClip& clip) {
    clip_table()[clip.name()] = clip;
}

AudioClip find_audio_clip(std::string_view name) {
    auto it = clip_table().find(name);
    return it == clip_table().end() ? AudioClip{} : it->second;
}

bool Codec<AudioClip>::decode(const Json& j, AudioClip& v, const CodecContext&, std::string& e) {
    if (j.is_null()) return v = {}, true;
    if (!j.is_string()) return e = "expected a clip name like \"clip:click\"", false;
    const std::string& name = j.get_ref<const std::string&>();
    v = find_audio_clip(name);
    // A failed lookup yields an empty clip, which is told apart by having no data.
    if (!v.data()) return e = "no audio clip named \"" + name + "\"", false;
    return true;
}

Json Codec<AudioClip>::encode(const AudioClip& v, const CodecContext&) {
    // An unnamed clip becomes null, which decode reads back as empty.
    return v.name().empty() ? Json(nullptr) : Json(v.name());
}

}  // namespace rf
