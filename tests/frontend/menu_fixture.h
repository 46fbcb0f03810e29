// A headless engine over the real menu scene. The build table is a temporary one: index 1 is
// scenes/menu.json with its templates, the other indices are empty stand-in scenes whose one object
// names the index, so loads can be followed to the scene they reach.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "audio/play_sound.h"
#include "frontend/menumanager.h"
#include "platform/audio/audio.h"
#include "platform/scene/scenes.h"
#include "platform/services/app_service.h"
#include "platform/services/input.h"
#include "platform/services/prefs_service.h"
#include "platform/temp_folder.h"
#include "platform/ui/ui.h"
#include "support/spy.h"

namespace rf::test {

struct MenuTest : ::testing::Test {
    TempFolder root;
    std::unique_ptr<Engine> engine_ptr;
    LogCapture log;

    MenuTest() {
        namespace fs = std::filesystem;
        const fs::path source = fs::path(RF_SOURCE_DIR) / "scenes";
        fs::create_directories(root / "scenes");
        fs::create_directory_symlink(source / "templates", root / "scenes/templates");
        fs::create_symlink(source / "menu.json", root / "scenes/menu.json");
        std::ofstream table(root / "scenes/build.json");
        table << "{\"scenes\": [";
        for (int i = 0; i <= 7; ++i) {
            const std::string file =
                i == 1 ? "scenes/menu.json" : "scenes/stand_in_" + std::to_string(i) + ".json";
            table << (i ? ", " : "") << '"' << file << '"';
            if (i == 1) continue;
            std::ofstream(root / file) << "{\"objects\": [{\"name\": \"Scene" << i << "\"}]}";
        }
        table << "]}";
        table.close();
        engine_ptr = std::make_unique<Engine>();
        TypeRegistry::instance().reset_app_state();
        engine().service<Scenes>().set_root(root.path().string());
    }

    Engine& engine() { return *engine_ptr; }
    Prefs& prefs() { return engine().service<Prefs>(); }
    Audio& audio() { return engine().service<Audio>(); }
    Scenes& scenes() { return engine().service<Scenes>(); }
    menumanager& menu() { return *menumanager::Instance; }

    // Loads the menu and runs its first frame; any warning or error on the way fails the test.
    void start_menu() {
        ASSERT_TRUE(scenes().load_now(1));
        step();
        for (const LogLine& line : log.take())
            if (line.level != LogLevel::info) ADD_FAILURE() << "menu start: " << line.text;
    }

    void step(int n = 1) { frames(engine(), n); }
    void run(double seconds) { frames(engine(), int(std::lround(seconds * 60))); }

    SceneObject& object(const std::string& path) {
        SceneObject* found = engine().find_any(path);
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }
    template <class T>
    T& component(const std::string& path) {
        T* found = object(path).get_component<T>();
        if (!found) throw std::runtime_error("no such component on " + path);
        return *found;
    }
    bool shown(const std::string& path) { return object(path).active_in_hierarchy(); }
    bool shown_self(const std::string& path) { return object(path).active_self(); }

    // Taps the widget at its centre through the widget layer, as a finger would.
    void tap(const std::string& path) {
        ASSERT_TRUE(shown(path)) << path << " is not on screen";
        SceneObject* hit = engine().service<Ui>().click_at(centre_of(path));
        ASSERT_EQ(hit, &object(path))
            << "the tap on " << path << " reached " << (hit ? hit->path() : std::string("nothing"));
        step();
    }
    Vec2 centre_of(const std::string& path) { return component<UiRect>(path).rect().center(); }
    // Clicks heard since the scene started: one-shot voices of the sound manager's click clip.
    int clicks() {
        const auto& clip = PlaySound::instance->buttonClickSound.data();
        int n = 0;
        for (const auto& [id, voice] : audio().device().voices()) n += voice.clip == clip;
        return n;
    }
    int current_scene() { return scenes().current_build_index(); }
    // Steps until the scene of that build index is in (or a second of frames has gone by).
    bool reach_scene(int index) {
        for (int i = 0; i < 60 && current_scene() != index; ++i) step();
        return current_scene() == index;
    }
};

// Paths of the menu's pages.
inline const std::string canvas = "MenuCanvas/";
inline const std::string welcome = canvas + "ClaimPanel";
inline const std::string main_page = canvas + "MainMenu";
inline const std::string settings_page = canvas + "SettingsPanel";
inline const std::string quit_dialog = canvas + "QuitOptions";
inline const std::string hangar = canvas + "PlaneSelection";
inline const std::string level_page = canvas + "LevelSelection";
inline const std::string challenge_page = canvas + "ChallengePage";

}  // namespace rf::test
