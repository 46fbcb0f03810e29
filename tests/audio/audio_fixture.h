// A headless engine with its Audio service, for tests of sources and the service.
#pragma once
#include <gtest/gtest.h>

#include "audio/clips.h"
#include "platform/audio/audio.h"
#include "support/spy.h"

namespace rf::test {

struct AudioFixture : ::testing::Test {
    Engine engine;
    Audio& audio = engine.service<Audio>();
    AudioDevice& device = audio.device();
    AudioClip one_second{"clip:one-second", clip_of_seconds(1)};
    AudioClip short_clip{"clip:short", clip_of_seconds(0.25)};

    // A source on a new object, its clip set after creation (so nothing plays yet).
    AudioSource* source(const AudioClip& clip, const std::string& name = "speaker") {
        auto* s = engine.create_object(name)->add_component<AudioSource>();
        s->clip = clip;
        return s;
    }
    const VoiceState* main_voice(const AudioSource& s) const {
        for (const auto& [id, v] : device.voices())
            if (v.clip == s.clip.data()) return &v;
        return nullptr;
    }
    void run(double seconds, double dt = 1.0 / 60) { frames(engine, int(std::lround(seconds / dt)), dt); }
};

}  // namespace rf::test
