// The objective-mode controller's state machine, timer, dialogs, payment and loading bar.
#include "objective/game_controller_script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "aircraft/control_input.h"
#include "frontend/display_settings.h"
#include "frontend/menumanager.h"
#include "frontend/slider_mgr.h"
#include "objective/objective_stick.h"
#include "platform/core/result.h"
#include "platform/render/gui.h"
#include "platform/services/input.h"
#include "platform/services/prefs_service.h"

namespace rf {
namespace {

// First-clear markers of missions 2 to 10; 6 to 10 carry "Objective" so that they never meet the
// mission manager's own markers ("eightFirstTime" is its mission 8).
constexpr const char* first_clear_markers[] = {
    "twoFirstTime",          "threeFirstTime",          "fourFirstTime",           "fiveFirstTime",
    "sixObjectiveFirstTime", "sevenObjectiveFirstTime", "eightObjectiveFirstTime", "nineObjectiveFirstTime",
    "tenObjectiveFirstTime"};

// A scene value this component cannot use: one line naming its object and field.
std::string scene_mistake(const Component& self, const char* field, std::string message) {
    // The source part of BadData stays empty, since the mistake lies in the scene; the object's
    // path and, for example, "GameControllerScript.instPoint" locate it instead.
    return BadData{{}, self.object().path(), str("GameControllerScript.", field), std::move(message)}.text();
}

// An unset or dead reference is skipped, so a scene may leave out a panel without stopping the
// state change that wanted to show it.
void set_shown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.get()) o->set_active(shown);
}

void set_text(const Ref<Text>& label, std::string text) {
    if (Text* t = label.get()) t->text = std::move(text);
}

}  // namespace

// The sign is written apart from the digits because "%02d" counts it in the width: -5 gives "-05"
// here, not "-5". 2 and 5 give "02:05".
std::string format_level_time(int32_t mins, int32_t secs) {
    auto two = [](int32_t v) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%s%02d", v < 0 ? "-" : "", std::abs(v));
        return std::string(buffer);
    };
    return two(mins) + ":" + two(secs);
}

int GameControllerScript::build_index() const {
    return engine().service<Scenes>().current_build_index();
}

// The vehicle is placed here, before on_start. Without a tagged object, instPoint keeps the value
// the scene gave it.
void GameControllerScript::on_create() {
    if (SceneObject* point = engine().find_with_tag("Instantiation_Point")) instPoint = point;
    instPlayer(engine().service<Prefs>().get_int("SelectedVehicle"));
}

// Both checks log and return before anything changes, so on failure playerRef stays as it was and
// the camera is not switched on. ObjectiveChase and ObjectivePointer find the vehicle through
// playerRef and do nothing while it is null.
void GameControllerScript::instPlayer(int32_t index) {
    SceneObject* point = instPoint.get();
    if (!point) {
        log_error(scene_mistake(*this, "instPoint",
                                "no object tagged \"Instantiation_Point\" to place the vehicle at"));
        return;
    }
    // The negative test must come first: cast to size_t, -1 would become a huge index.
    if (index < 0 || size_t(index) >= planearray.size() || !planearray[size_t(index)]) {
        log_error(
            scene_mistake(*this, "planearray", str("no vehicle ", index, " (saved \"SelectedVehicle\")")));
        return;
    }
    SceneObject* vehicle = engine().spawn(*planearray[size_t(index)], point->transform().position(),
                                          point->transform().rotation());
    vehicle->set_active(true);
    playerRef = vehicle;
    set_shown(cameraObj, true);
}

void GameControllerScript::on_start() {
    apply_display_settings(engine());  // the player's frame cap from the first frame on
    auto& prefs = engine().service<Prefs>();
    auto& audio = engine().service<Audio>();
    // Score starts from the saved Cash, so it is a running balance rather than points for this
    // level; gameOver writes it back to Cash.
    prefs.set_int("Score", prefs.get_int("Cash"));
    // Shown from the intro on: the caption would otherwise stand empty until the first second of play.
    set_text(gameScoreDisplay, std::to_string(prefs.get_int("Score")));
    // Ticks begin at once, but UpdateTime ignores them until the state is isGamePlay, so the intro
    // costs no level time.
    call_repeating("UpdateTime", 0, 1);
    // pauseGame sets the scale to 0, and restarting or leaving from the pause dialog does not
    // restore it, so each level start does.
    engine().clock().set_time_scale(1);
    call_later("controlSelectionFunction", 15);
    currentState = isObjective;
    prefs.set_int("Pause", 0);
    prefs.set_int("GameOver", 0);
    prefs.set_int("LevelClear", 0);
    audio.set_master_volume(prefs.get_int("Sound") == 1 ? 0.0f : 1.0f);
    // A "Sound" value of 0 means sound is on. The level's own music is kept in tempClip while the
    // spoken or played instructions take its place; PlayMusic puts it back when the intro ends.
    if (prefs.get_int("Sound") == 0) {
        if (AudioSource* music = bgMusic.get()) {
            tempClip = music->clip;
            music->clip = instructions;
            music->loop = false;
            music->play();
        }
    }
    const int32_t mode = prefs.get_int("mode");
    if (mode == 0 || mode == 1) {
        // With the default table, build index 3 gives entry 3 (360 s) in mode 0 and entry 15 (240
        // s) in mode 1. The bounds check matters because a scene can replace the table.
        const int entry = build_index() + (mode == 1 ? 12 : 0);
        if (entry >= 0 && size_t(entry) < gameTimer.size())
            presentLevelTimer = float(gameTimer[size_t(entry)]);
        else
            log_error(scene_mistake(
                *this, "gameTimer",
                str("no entry ", entry, " for build index ", build_index(), " in mode ", mode)));
    } else if (mode == 2) {
        // Mode 2 has the same 20 minutes on every level. A mode outside 0 to 2 keeps the timer
        // value the component already had.
        presentLevelTimer = 1200;
    }
}

void GameControllerScript::on_frame() {
    // With 125 seconds left this gives 2 and 5, the text "02:05" and a gameScore of 1250. The
    // dialogs and clearScreen read these stored results instead of working them out again.
    mins = int32_t(presentLevelTimer / 60);
    secs = int32_t(std::fmod(presentLevelTimer, 60.0f));
    levelTime = format_level_time(mins, secs);
    gameScore = std::floor(presentLevelTimer * 10);
    const Input& input = engine().service<Input>();
    // The same press pauses and resumes; in other states it does nothing. Losing focus only
    // pauses, so it can never resume a paused game.
    if (input.back_pressed() || ControlInput::frame(engine()).pause) {
        if (currentState == isGamePlay)
            pauseGame();
        else if (currentState == isPause)
            pauseElements(2);
    } else if (input.focus_lost() && currentState == isGamePlay) {
        pauseGame();  // a window left while playing: the player comes back to the pause dialog
    }
}

void GameControllerScript::controlSelectionFunction() {
    // The start button and the 15-second call both end here. Whichever comes second finds another
    // state and must not restart the music or force play.
    if (currentState != isObjective) return;
    set_shown(objectivePanel, false);
    currentState = isGamePlay;
    PlayMusic();
}

void GameControllerScript::UpdateTime() {
    if (currentState != isGamePlay) return;
    set_text(gameScoreDisplay, std::to_string(engine().service<Prefs>().get_int("Score")));
    set_text(gameTime, levelTime);
    // Each tick in play takes one whole second, so a 300-second level is lost on the 300th tick.
    // The captions above are set first and show the time from the latest on_frame.
    presentLevelTimer -= 1;
    if (presentLevelTimer <= 0) {
        currentState = isGameOver;
        gameOver();
        set_shown(gameOverDialogue, true);
        set_controls_active(false);
    }
}

void GameControllerScript::set_controls_active(bool active, bool except_engine) {
    for (const Ref<SceneObject>& control : controls) {
        SceneObject* o = control.get();
        if (!o) continue;
        // The switch is found by its exact object name, so renaming it in the scene ends the
        // exception. It is left as it is, neither shown nor hidden.
        if (except_engine && o->name() == "Engine ON/OFF") continue;
        o->set_active(active);
    }
}

// Volume goes to 0 whatever the sound setting; pauseElements raises it again only if sound is on.
// The dialog copies levelTime as on_frame last wrote it.
void GameControllerScript::pauseGame() {
    if (currentState == isWaitForStart) return;
    set_shown(pauseDialogue, true);
    currentState = isPause;
    set_controls_active(false);
    engine().clock().set_time_scale(0);
    engine().service<Audio>().set_master_volume(0);
    set_text(pauseGameTime, levelTime);
    set_text(pauseScore, std::to_string(engine().service<Prefs>().get_int("Score")));
}

// The dialog's buttons pass 2 to resume, 1 to restart the level and 0 to leave for the menu.
// Restarting needs no volume change because on_start sets it for the new level.
void GameControllerScript::pauseElements(int32_t action) {
    const bool sound_on = engine().service<Prefs>().get_int("Sound") == 0;
    switch (action) {
        case 2:
            engine().clock().set_time_scale(1);
            currentState = isGamePlay;
            set_shown(pauseDialogue, false);
            // The engine switch stays hidden, unless the engine is off: then it is the only way on.
            set_controls_active(true, ObjectiveStick::engineOn);
            if (sound_on) engine().service<Audio>().set_master_volume(1);
            break;
        case 1:
            load_scene(build_index());
            break;
        case 0:
            leave_to_menu();
            if (sound_on) engine().service<Audio>().set_master_volume(1);
            break;
        default:
            break;
    }
}

// Both 2 and 0 load the menu scene; 2 first sets the static isLevelSelection flag, which outlives
// this scene's objects. 1 replays the level.
void GameControllerScript::levelClearMenu(int32_t action) {
    switch (action) {
        case 2:
            menumanager::isLevelSelection = true;
            leave_to_menu();
            break;
        case 1:
            load_scene(build_index());
            break;
        case 0:
            leave_to_menu();
            break;
        default:
            break;
    }
}

void GameControllerScript::gameOverMenu(int32_t action) {
    if (action == 1)
        load_scene(build_index());
    else if (action == 0)
        leave_to_menu();
}

// The first scene's loader loads whatever index the carousel set last (this very level): point it
// at the main menu first, or leaving would bring the player straight back here.
void GameControllerScript::leave_to_menu() {
    sliderMgr::levelIndex = 1;
    load_scene(0);
}

// isLoading stops the countdown and lets on_gui draw the bar. The load handle must be stored
// before the sequence starts, because showProgress polls it.
void GameControllerScript::load_scene(int index) {
    currentState = isLoading;
    loadingProgress = engine().service<Scenes>().load_async(index);
    start_sequence(showProgress());
}

// The bar is an estimate, not the loader's real progress. It climbs by frame: about 120 frames to
// 60, 400 more to 80 and 2000 more to 100, slowing so that a long load still seems to move. When
// the load is done it jumps to 100.
Sequence GameControllerScript::showProgress() {
    set_shown(loadingBG, true);
    for (;;) {
        if (loadingProgress && loadingProgress->done()) {
            counter = 100;
            co_return;
        }
        if (counter < 60)
            counter += 0.5f;
        else if (counter < 80)
            counter += 0.05f;
        else if (counter < 100)
            counter += 0.01f;
        co_await next_frame();
    }
}

// The bar fills the bottom tenth of the screen. At counter 50 on a 1000-pixel-wide screen, the
// blue part is 500 wide and the truck is drawn from 500 to 600, just ahead of it.
void GameControllerScript::on_gui() {
    if (currentState != isLoading) return;
    const float w = float(gui::screen_width());
    const float h = float(gui::screen_height());
    const float f = counter / 100;
    gui::draw_texture({0, 0.9f * h, w, 0.1f * h}, blackBG);
    gui::draw_texture({f * w, 0.9f * h, 0.1f * w, 0.1f * h}, truck);
    gui::draw_texture({0, 0.9f * h, f * w, 0.1f * h}, blueBG);
}

// Called by UpdateTime when time runs out and by ObjectiveHazard on a hit. Leaving isGamePlay
// makes both ignore later ticks and contacts, so the loss is handled once.
void GameControllerScript::gameOver() {
    auto& prefs = engine().service<Prefs>();
    currentState = isGameOver;
    AudioSource* music = bgMusic.get();
    if (music) {
        music->stop();
        music->clip = {};
    }
    set_controls_active(false);
    set_shown(gameOverDialogue, true);
    set_text(gameOverTime, levelTime);
    prefs.set_int("Cash", prefs.get_int("Score"));
    set_text(gameOverScore, std::to_string(prefs.get_int("Score")));
    if (prefs.get_int("Music") == 0 && music) {
        music->clip = gameoversound;
        music->loop = false;
        music->play();
    }
}

// ObjectiveGoal calls this in play. Changing the state freezes the timer, so the time and bonus
// that clearScreen uses six seconds later are those of the moment of clearing.
void GameControllerScript::LevelClear() {
    auto& prefs = engine().service<Prefs>();
    currentState = isLevelClear;
    unlockingLevels();
    if (prefs.get_int("Music") == 0) {
        if (AudioSource* music = bgMusic.get()) {
            music->clip = winningSound;
            music->loop = false;
            music->play();
        }
    }
    set_shown(winningText, true);
    const int32_t mode = prefs.get_int("mode");
    const char* counter_key = mode == 0 ? "LevelsClearedAmature" : mode == 1 ? "LevelsClearedPro" : nullptr;
    if (counter_key) {
        // Clearing build index 3 stores 4. Replaying index 2 would give 3 and leaves the 4 alone,
        // so the stored count never falls here. Modes other than 0 and 1 keep no count.
        const int32_t cleared = build_index() + 1;
        if (prefs.get_int(counter_key) <= cleared) prefs.set_int(counter_key, cleared);
    }
    call_later("clearScreen", 6);
    set_controls_active(false);
}

void GameControllerScript::clearScreen() {
    auto& prefs = engine().service<Prefs>();
    set_shown(winningText, false);
    set_shown(levelClearDialogue, true);
    set_text(levelClearTime, levelTime);
    // The pay is 100 per build index, ten per second left and a flat 100. Build index 3 with 125
    // seconds left adds 300 + 1250 + 100 = 1650.
    prefs.set_int("Cash", prefs.get_int("Cash") + 100 * build_index() + int32_t(std::floor(gameScore)) + 100);
    set_text(levelClearScore, std::to_string(prefs.get_int("Cash")));
}

void GameControllerScript::unlockingLevels() {
    auto& prefs = engine().service<Prefs>();
    for (int32_t mission = 2; mission <= 10; ++mission) {
        const char* marker = first_clear_markers[mission - 2];
        // The marker's presence is tested, not its value, so "LockLevel" is written only on a
        // mission's first clear. Mission 6 uses entry 4, "sixObjectiveFirstTime".
        if (prefs.get_int("LevelLoad") == mission && !prefs.has_key(marker)) {
            prefs.set_int(marker, 1);
            prefs.set_int("LockLevel", mission);
        }
    }
}

void GameControllerScript::PlayMusic() {
    // on_start fills tempClip only under this same condition, so with sound off there may be no
    // saved clip to restore.
    if (engine().service<Prefs>().get_int("Sound") != 0) return;
    AudioSource* music = bgMusic.get();
    if (!music) return;
    music->clip = tempClip;
    music->play();
    music->loop = true;
}

void GameControllerScript::bind(TypeBuilder<GameControllerScript>& t) {
    RF_FIELDS(t, gameTimer, presentLevelTimer, mins, secs, levelTime, gameScore, currentState, playerRef,
              planearray, instPoint, cameraObj, controls, pauseDialogue, levelClearDialogue, gameOverDialogue,
              gameTime, gameScoreDisplay, pauseGameTime, levelClearTime, gameOverTime, pauseScore,
              levelClearScore, gameOverScore, winningText, typeOfControl, bgMusic, winningSound,
              gameoversound, instructions, tempClip, loadingBG, truck, blackBG, blueBG, counter,
              objectivePanel);
    // UpdateTime, controlSelectionFunction and clearScreen are also called by name through
    // strings, which the compiler cannot check; a rename must change those too.
    RF_METHODS(t, pauseGame, pauseElements, levelClearMenu, gameOverMenu, LevelClear, gameOver, PlayMusic,
               controlSelectionFunction, instPlayer, unlockingLevels, clearScreen, UpdateTime);
}

RF_COMPONENT(GameControllerScript)

}  // namespace rf
