// The two in-memory audio switches (music, effects) and their saved toggles.
#pragma once
#include <cstdint>

#include "platform/core/engine.h"

namespace rf {

class MyAudioSettings : public Component {
  public:
    // 1: the scene's music may play; any other value: off.
    static inline int32_t background = 1;
    // 1: effects and engine loops may play; any other value: off.
    static inline int32_t soundEffects = 1;

    void on_create() override;

    // Stores the flipped switch and returns what the store then holds; the switch itself stays.
    static int32_t ToggleSaveSoundEffectsSettings();
    static int32_t ToggleSaveBackgroundSoundSettings();

    static void bind(TypeBuilder<MyAudioSettings>& t);
};

}  // namespace rf
