// A headless engine that loads the game fixture scenes, with app state reset as at a fresh start.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "audio/clips.h"
#include "platform/audio/audio.h"
#include "platform/scene/scenes.h"
#include "platform/services/app_service.h"
#include "platform/services/input.h"
#include "platform/services/prefs_service.h"
#include "support/spy.h"

namespace rf::test {

// Each test gets its own engine, and the accessors fetch a service anew on every call. A reference
// kept from before restart() belongs to the destroyed engine, so fetch it again afterwards.
struct GameTest : ::testing::Test {
    // This initializer runs before the constructor body, so the engine is already up when the
    // clips are registered.
    std::unique_ptr<Engine> engine_ptr = start(EngineOptions{});

    GameTest() {
        // Loops last two seconds and event sounds half a second. Tests rely on these lengths: a
        // run of 0.6 s outlasts any event sound, while a loop paused at 0.5 s is still mid-clip.
        for (const char* name : {"clip:music", "clip:engine"})
            register_audio_clip({name, clip_of_seconds(2)});
        for (const char* name : {"clip:click", "clip:explosion", "clip:splash", "clip:collect", "clip:fuel",
                                 "clip:baloon", "clip:complete", "clip:failed", "clip:other"})
            register_audio_clip({name, clip_of_seconds(0.5)});
    }

    Engine& engine() { return *engine_ptr; }
    Input& input() { return engine().service<Input>(); }
    Audio& audio() { return engine().service<Audio>(); }
    Prefs& prefs() { return engine().service<Prefs>(); }

    // A fresh app with other options (screen size, data folder).
    void restart(EngineOptions options) {
        // The old engine must go first. A plain assignment would build the new one, and reset the
        // shared app state, while the old one still lived.
        engine_ptr.reset();
        engine_ptr = start(std::move(options));
    }

    void load(const std::string& file) {
        // Capturing starts before the load so that warnings raised while loading are seen. Any
        // line above or below info level fails the test but lets it go on.
        LogCapture log;
        // A failed ASSERT leaves only this function; the calling test continues with whatever was
        // loaded.
        ASSERT_TRUE(engine().service<Scenes>().load_file_now("scenes/" + file)) << file;
        for (const LogLine& line : log.lines())
            if (line.level != LogLevel::info) ADD_FAILURE() << file << ": " << line.text;
    }

    template <class T>
    T& component(const char* path) {
        SceneObject* object = engine().find_any(path);
        T* found = object ? object->get_component<T>() : nullptr;
        // Callers get a reference, so a missing object or component has to end the test by an
        // exception instead of a null.
        if (!found) throw std::runtime_error(std::string("no such component on ") + path);
        return *found;
    }
    SceneObject& object(const char* path) {
        SceneObject* found = engine().find_any(path);
        if (!found) throw std::runtime_error(std::string("no object ") + path);
        return *found;
    }

    // The time is turned into a whole number of frames: 0.25 s at 60 frames per second is 15.
    // Rounding keeps a quotient just under a whole number from losing a frame.
    void run(double seconds, double dt = 1.0 / 60) { frames(engine(), int(std::lround(seconds / dt)), dt); }

  private:
    static std::unique_ptr<Engine> start(EngineOptions options) {
        auto engine = std::make_unique<Engine>(std::move(options));
        // Static fields of the components outlive an engine, so without this reset a test would
        // start with the values the previous one left behind.
        TypeRegistry::instance().reset_app_state();
        engine->service<Scenes>().set_root(std::string(RF_SOURCE_DIR) + "/tests/game/fixtures");
        return engine;
    }
};

inline void expect_near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace rf::test
