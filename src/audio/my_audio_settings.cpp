// The audio switches: read from the store when a settings component is created, toggled in the store.
#include "audio/my_audio_settings.h"

#include "platform/audio/audio.h"
#include "platform/services/prefs_service.h"

namespace rf {
namespace {

int32_t toggle_saved(const char* key, int32_t current) {
    auto& prefs = Engine::current().service<Prefs>();
    prefs.set_int(key, 1 - current);
    prefs.flush();
    return prefs.get_int(key);
}

}  // namespace

void MyAudioSettings::on_create() {
    auto& audio = engine().service<Audio>();
    auto& prefs = engine().service<Prefs>();
    // Silent while the switches are read, so nothing is heard with stale values.
    audio.set_master_volume(0);
    if (prefs.has_key("SFX")) soundEffects = prefs.get_int("SFX");
    if (prefs.has_key("BackgroundSound")) background = prefs.get_int("BackgroundSound");
    audio.set_master_volume(1);
}

int32_t MyAudioSettings::ToggleSaveSoundEffectsSettings() {
    return toggle_saved("SFX", soundEffects);
}

int32_t MyAudioSettings::ToggleSaveBackgroundSoundSettings() {
    return toggle_saved("BackgroundSound", background);
}

void MyAudioSettings::bind(TypeBuilder<MyAudioSettings>& t) {
    RF_STATICS(t, background, soundEffects);
    t.method(
         "ToggleSaveSoundEffectsSettings", +[](MyAudioSettings&) { return ToggleSaveSoundEffectsSettings(); })
        .method(
            "ToggleSaveBackgroundSoundSettings",
            +[](MyAudioSettings&) { return ToggleSaveBackgroundSoundSettings(); });
}

RF_COMPONENT(MyAudioSettings)

}  // namespace rf
