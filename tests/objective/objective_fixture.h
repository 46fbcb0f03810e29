// A headless engine that plays the real objective scenes (build indices 4 to 7) from a fresh
// app start, with helpers to reach the controller, tap widgets and step time.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "objective/game_controller_script.h"
#include "platform/audio/audio.h"
#include "platform/scene/scenes.h"
#include "platform/services/input.h"
#include "platform/services/prefs_service.h"
#include "platform/ui/canvas.h"
#include "support/spy.h"

namespace rf::test {

struct ObjectiveTest : ::testing::Test {
    std::unique_ptr<Engine> engine_ptr = std::make_unique<Engine>(EngineOptions{});

    ObjectiveTest() { TypeRegistry::instance().reset_app_state(); }

    Engine& engine() { return *engine_ptr; }
    Prefs& prefs() { return engine().service<Prefs>(); }
    Input& input() { return engine().service<Input>(); }

    // Loads a build index at once; any warning or error while loading fails the test.
    void load(int build_index) {
        LogCapture log;
        ASSERT_TRUE(engine().service<Scenes>().load_now(build_index)) << "build index " << build_index;
        frames(engine(), 1);
        for (const LogLine& line : log.lines())
            if (line.level != LogLevel::info) ADD_FAILURE() << line.text;
    }

    GameControllerScript& controller() {
        auto* c = engine().find_component<GameControllerScript>();
        if (!c) throw std::runtime_error("no GameControllerScript in the scene");
        return *c;
    }
    SceneObject& object(const std::string& path) {
        SceneObject* o = engine().find_any(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return object(path).active_in_hierarchy(); }
    // An on-screen control by name ("Engine ON/OFF" holds a slash, so not by path).
    SceneObject& control(const std::string& name) {
        SceneObject* o = object("ObjectiveLevel/Hud/Controls").child(name);
        if (!o) throw std::runtime_error("no control " + name);
        return *o;
    }

    void tap(const std::string& path) { tap(object(path)); }
    // A tap in the middle of a widget, through hit testing, as a finger would do it.
    void tap(SceneObject& widget) {
        Rect r = widget.get_component<UiRect>()->rect();
        input().touch(0, TouchPhase::began, {r.x + r.width / 2, r.y + r.height / 2});
        frames(engine(), 1);
        input().touch(0, TouchPhase::ended, {r.x + r.width / 2, r.y + r.height / 2});
        frames(engine(), 1);
    }

    // Ends the intro with the start button: play begins.
    void start_play() {
        tap("ObjectiveLevel/Hud/ObjectivePanel/Panel/Start");
        ASSERT_EQ(controller().currentState, GameControllerScript::isGamePlay);
    }

    void run(double seconds, double dt = 1.0 / 60) { frames(engine(), int(std::lround(seconds / dt)), dt); }
};

}  // namespace rf::test
