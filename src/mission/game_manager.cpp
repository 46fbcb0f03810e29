/*
 * Runs one mission from the intro to its result dialog. on_start() sets the clock and HUD from the
 * active layout's row and schedules countScore(), which looks once a second for a win; on_frame()
 * runs the clock, the rescue offer and pausing. The static flags isComplete and isFailed may be
 * raised at several points, and on_frame() turns each into a single ending sequence that delayed
 * calls carry on. decided() tells the other paths that the run is over, and the leave buttons end
 * in leave_scene().
 */
#include "mission/game_manager.h"

#include <cmath>

#include "ads/ad_manager.h"
#include "ads/video_net_ads.h"
#include "aircraft/accelerometer_calibrator.h"
#include "aircraft/collision_detect.h"
#include "aircraft/control_input.h"
#include "aircraft/heli_controller.h"
#include "aircraft/ray_cast.h"
#include "audio/play_sound.h"
#include "frontend/display_settings.h"
#include "frontend/menumanager.h"
#include "frontend/slider_mgr.h"
#include "platform/render/render.h"
#include "platform/scene/scenes.h"
#include "platform/services/app_service.h"
#include "platform/services/input.h"
#include "platform/services/prefs_service.h"

namespace rf {
namespace {
void show(const Ref<SceneObject>& o) {
    o->set_active(true);
}
void hide(const Ref<SceneObject>& o) {
    o->set_active(false);
}

// Starting values of one mission. The ring total is fixed text for the HUD, not a count of the
// scene's coins, so a layout with more or fewer rings needs its row changed too.
struct MissionRow {
    const char* rings;
    float clock;
    float skip_after;  // 0: no skip is scheduled
};
// Missions 1 to 9 by layout, then mission 10 (no layout active).
constexpr MissionRow k_missions[] = {
    {"/ 01", 30, 15}, {"/ 03", 60, 15}, {"/ 03", 70, 15}, {"/ 05", 80, 10}, {"/ 05", 100, 10},
    {"/ 06", 100, 0}, {"/ 09", 120, 6}, {"/ 10", 120, 6}, {"/ 07", 100, 6}, {"/ 10", 150, 6},
};
// Indexed by mission number minus 1, with no entry for mission 10. These are keys of stored
// preferences: respelling one would make a mission already cleared count as a first clear again.
const char* const k_first_clear_keys[] = {"oneFirstTime",     "secondFirstTime", "thirdFirstTime",
                                          "forthFirstTime",   "fifthFirstTime",  "sixthFirstTime",
                                          "seventhFirstTime", "eightFirstTime",  "ninthFirstTime"};
}  // namespace

// Gives the first active layout counted from 1, or 0 when none is active. The limit of 9 keeps the
// result inside both tables above.
int Game_Manager::active_layout() const {
    for (size_t i = 0; i < levels.size() && i < 9; ++i)
        if (levels[i]->active_in_hierarchy()) return int(i) + 1;
    return 0;
}

void Game_Manager::on_create() {
    instance = this;
    game_manager::publish(*this, *this);
}

void Game_Manager::on_start() {
    apply_display_settings(engine());  // the player's frame cap from the first frame on
    AdManager::Instance->Google_Hide_Banner();
    isadshow = true;
    islevelstart = false;
    Prefs& prefs = engine().service<Prefs>();
    prefs.set_int("Score", prefs.get_int("Cash"));
    int music = prefs.get_int("Music");
    // A stored 1 pauses the audio and 0 lets it play; another value leaves it as it is.
    if (music == 1) engine().service<Audio>().set_paused(true);
    if (music == 0) engine().service<Audio>().set_paused(false);

    int layout = active_layout();
    // The tutorial has no intro to wait for: its clock runs from the first frame and no skip is
    // scheduled.
    if (layout == 1 && menumanager::isTutorial) {
        T_rings->text = "/ 02";
        timercontrol = 60;
        islevelstart = true;
    } else {
        // Layout 3 reads row 2, and 0 reads the last row, row 9. Where skip_after is 0, as for
        // layout 6, the clock stands still until something else calls skip().
        const MissionRow& row = k_missions[layout == 0 ? 9 : layout - 1];
        T_rings->text = row.rings;
        timercontrol = row.clock;
        if (row.skip_after > 0) call_later("skip", row.skip_after);
    }
    show(planes.at(size_t(prefs.get_int("SelectedVehicle"))));
    engine().clock().set_time_scale(1);
    isPause = isThrotle = isFailed = isComplete = false;
    // These work the other way round from the flags above: true means the step has still to
    // happen.
    isFailedOnce = isCompleteOnce = onFailedCallOnce = true;
    if (isBaloon_used) {
        HeliController::is_baloon = true;
        baloon_score = {0, 0, 0};
    }
    hide(pauseDialogue);
    hide(completeDialogue);
    hide(failedDialogue);
    if (isTimeBased) show(fuel.at(0));
    // Both calls come due after 1 s, and countScore() writes to the scoreText that aircraftRig()
    // looks up, so keep this one ahead.
    call_later("aircraftRig", 1);
    call_repeating("countScore", 1, 1);
    fuelSlider = fuelSlider_obj->get_component<Slider>();
    // The gauge's maximum is a full tank; changeFuelImage() divides by the same counter to get the
    // share left.
    fuelSlider->set_max_value(counter);
}

void Game_Manager::skip() {
    // The intro is over: a scheduled end of it must not bring the HUD back later (over a dialog).
    cancel_calls("skip");
    PlaySound::instance->PlayButtonSound();
    hide(StartCutScene);
    show(gamePlay);
    show(singleJoystick);
    // From here on_frame() counts the clock down, and a lost window focus pauses the game.
    islevelstart = true;
}

void Game_Manager::aircraftRig() {
    rigid = aircraft_obj->get_component<RigidBody>();
    scoreText = scoreObj->get_component<Text>();
}

void Game_Manager::on_frame() {
    Clock& clock = engine().clock();
    const float dt = float(clock.delta_time());
    if (islevelstart) {
        timercontrol -= dt;
        // Halves round to the even number by default: 12.5 shows as 12, and 11.5 as 12 too.
        timer->text = " " + std::to_string(long(std::nearbyint(timercontrol)));
    }
    // A decided run (won, lost, or in its landing ending) has nothing left to time out.
    if (dt >= timercontrol && !one && !decided() && !isCompleteOnLand && engine().find_with_tag("coin")) {
        one = true;
        if (VideoNetAds::Instance->isloadedRewardedVideoAd) {
            clock.set_time_scale(0);
            hide(gamePlay);
            show(rewardedAdPanel);
        } else {
            isFailed = true;
        }
    }
    // The offer lasts only while the run is open: its countdown ending (or a crash, or a completion)
    // takes it away, so the dialog that follows is the top layer and the game runs on to it.
    if (on_offer() && decided()) {
        hide(rewardedAdPanel);
        clock.set_time_scale(1);
    }
    if (!decided()) sink_past_the_sea();
    if (HeliController::refill) {
        refill_fuel();
        // Cleared once served, or the tank would be filled again every frame.
        HeliController::refill = false;
    }
    const Input& input = engine().service<Input>();
    const bool back = input.back_pressed() || ControlInput::frame(engine()).pause;
    // On the failure dialog the back key leaves as its MENU button does; the offer answers itself.
    if (back && failedDialogue->active_self() && !isPause) {
        onMenuClick();
        return;
    }
    // A window left while flying pauses as the back key does, so the player comes back to the dialog.
    const bool left_window = input.focus_lost() && islevelstart && !isPause;
    // The back key toggles the pause, while a lost focus can only start it, as left_window needs
    // isPause to be false. On an open offer neither does anything.
    if ((back || left_window) && !isComplete && !isFailed && !on_offer()) {
        isPause = !isPause;
        if (isPause) {
            clock.set_time_scale(0);
            show(pauseDialogue);
            hide(gamePlay);
            hide(completeDialogue);
            hide(failedDialogue);
            hide(singleJoystick);
            hide(radarCamera);
        } else {
            clock.set_time_scale(1);
            hide(pauseDialogue);
            show(gamePlay);
            hide(completeDialogue);
            hide(failedDialogue);
            show(singleJoystick);
            show(radarCamera);
        }
    }
    if (isComplete && isCompleteOnce) {
        isCompleteOnce = false;
        // Detached from its parent, the completion camera no longer moves along with it while the
        // run ends.
        CameraOnComplete->set_parent(nullptr, true);
        mainCamera->get_component<Camera>()->set_enabled(false);
        CameraOnComplete->get_component<Camera>()->set_enabled(true);
        hide(gamePlay);
        hide(singleJoystick);
        hide(radarCamera);
        fuelSound->mute = true;
        call_later("missionCompleted", 1.4);
    }
    // A failure raised during a pause waits here until the game resumes. levelfailed() clears
    // isFailedOnce, so the block runs once; fuelEnd() clears it beforehand to keep the block from
    // running at all.
    if (isFailed && !isPause && isFailedOnce && !isComplete) {
        show(pilotAnim);
        levelfailed();
        if (onFailedCallOnce) {
            onFailedCallOnce = false;
            // Points at one of the two prefab members, so that the spawn below serves both.
            // isWaterDetected has to be set before this point to get the splash.
            const Ref<SceneObject>* effect = &explosionPrefab;
            if (collisionDetect::isWaterDetected) {
                PlaySound::instance->PlaysplashSound();
                effect = &splashPrefab;
            } else {
                PlaySound::instance->PlayCrashSound();
                show(planecrash);
            }
            SceneObject* copy = engine().spawn(**effect, aircraft_obj->transform().position() + Vec3(0, 1, 0),
                                               transform().rotation());
            // Switched on explicitly, so the effect shows even if its prefab is kept inactive.
            copy->set_active(true);
            // Starts the failure chain, counted from here: PilotAnimation at 1 s, failedsound at
            // 1.7 s, and failedSoundEffect with the dialog at 4.5 s.
            call_later("PilotAnimation", 1);
        }
    }
}

void Game_Manager::record_completion_scene() {
    Prefs& prefs = engine().service<Prefs>();
    int index = engine().service<Scenes>().current_build_index();
    // The stored value only rises: finishing scene 3 again with 5 stored leaves 5.
    if (prefs.get_int("levelUnlock") < index) prefs.set_int("levelUnlock", index);
}

void Game_Manager::countScore() {
    if (engine().service<Scenes>().current_build_index() != 6 && currentScore != score) {
        scoreText->text = std::to_string(score);
        currentScore = score;
    }
    // Without isCompleteOnLand, the last coin's disappearance wins at once. With it, the run waits
    // until no object tagged land is found, then completes 0.2 s later. This call repeats each
    // second, so LandingDone() may run again; it then sets the same values.
    if (!engine().find_with_tag("coin") || isCompleteOnLand) {
        if (!isCompleteOnLand) {
            isComplete = true;
            record_completion_scene();
        } else if (!engine().find_with_tag("land")) {
            call_later("LandingDone", 0.2);
        }
        return;
    }
    if (isBaloon_used) {
        // Balloon missions can also be won on points with coins left. Counts of 5, 3 and 2 with a
        // score of 4 give 2500 + 2100 + 1800 + 720 = 7120, enough; a score of 3 gives 6940, not
        // enough.
        int points = 500 * baloon_score[0] + 700 * baloon_score[1] + 900 * baloon_score[2] + 180 * score;
        if (points >= 7000) {
            isComplete = true;
            record_completion_scene();
        }
    }
}

void Game_Manager::LandingDone() {
    isComplete = true;
    record_completion_scene();
}

void Game_Manager::activeComplete() {
    if (!isActiveOnce) return;
    // Spent before the search, so if no object is tagged land now, later calls will not look
    // again.
    isActiveOnce = false;
    SceneObject* land = engine().find_with_tag("land");
    if (!land) return;
    if (auto* box = land->get_component<BoxCollider>()) box->set_enabled(true);
    if (auto* mesh = land->get_component<MeshRenderer>()) mesh->set_enabled(true);
}

void Game_Manager::changeFuelImage() {
    // The first throttle sets isConsumeFuel for good: from then on fuel burns with the throttle
    // released too.
    if (isThrotle)
        isConsumeFuel = true;
    else if (!isConsumeFuel)
        return;  // no fuel is used before the first throttle
    if (isComplete || isFailed) return;
    Slider& gauge = *fuelSlider;
    // The burn is per call, not per second, so the caller's rate sets how long a tank lasts. With
    // counter at 50, about 500 calls empty it, and the red warning starts once the gauge is below
    // 15.
    gauge.set_value(gauge.value() - 0.1f);
    float ratio = gauge.value() / counter;
    if (ratio > 0 && ratio < 0.3f) {
        show(fuelText);
        colorImg->color = Color{1, 0, 0, 1};
        fuelSound->mute = false;
        fuelAnimation->set_enabled(true);
        return;
    }
    if (ratio <= 0) {
        // An empty tank loses the run at once if isLandDistance is set. Otherwise gravity takes
        // the aircraft down, and each later call tests again, so fuelEnd() can still follow during
        // the fall.
        if (rayCast::isLandDistance)
            fuelEnd();
        else
            rigid->use_gravity = true;
    }
}

void Game_Manager::refill_fuel() {
    fuelSlider->set_value(counter);
    // Channels above 1 are kept; the display saturates them.
    colorImg->color = Color{0, 255, 2, 1};
    fuelAnimation->set_enabled(false);
    hide(fuelText);
    fuelSound->mute = true;
}

void Game_Manager::fuelEnd() {
    // The run is lost without its crash sequence: the flag stops the aircraft (it is moved by code,
    // so freezing the body alone would not) and takes the back key and the clock out of play.
    isFailed = true;
    // on_frame() needs this flag for the explosion and the pilot animation; with it cleared, the
    // dialog shown below is the whole ending.
    isFailedOnce = false;
    islevelfail = true;
    hide(gamePlay);
    show(failedDialogue);
    hide(singleJoystick);
    hide(radarCamera);
    rigid->freeze_all = true;
    fuelSound->mute = true;
}

void Game_Manager::RewardPlayer() {
    if (!on_offer() || decided()) return;  // only a run still on offer can be rescued
    engine().clock().set_time_scale(1);
    // A rescue gives 60 s whatever the mission's own clock was. Clearing `one` lets the time run
    // out again, which can bring another offer.
    timercontrol = 60;
    one = false;
    show(gamePlay);
    hide(rewardedAdPanel);
}

// A video that was not watched to the end loses the run, with the whole failure sequence.
void Game_Manager::OnAdskiped() {
    if (!on_offer() || decided()) return;
    engine().clock().set_time_scale(1);
    hide(rewardedAdPanel);
    // `one` stays true, and the failure block of on_frame() picks the flag up from here.
    isFailed = true;
}

bool Game_Manager::decided() const {
    return isComplete || isFailed || islevelfail;
}

bool Game_Manager::on_offer() const {
    // The panel's visibility is the only record of an offer: hiding the panel ends it, and
    // RewardPlayer() then does nothing.
    return rewardedAdPanel->active_self();
}

// Beyond the sea's edge nothing is left to hit: an aircraft falling this far under the surface, with
// water under it at the last probe, has gone into the sea.
void Game_Manager::sink_past_the_sea() {
    constexpr float k_under_the_sea = -10;
    // rigid is empty until aircraftRig() has run. Gravity on marks a falling aircraft: at a height
    // of -10.5 over water it is lost, at -9 it keeps falling.
    if (!rigid || !rigid->use_gravity || !rayCast::isWater ||
        aircraft_obj->transform().position().y > k_under_the_sea)
        return;
    engine().service<Prefs>().set_int("Failed", 1);
    isFailed = true;
    // Set ahead of the failure block in on_frame(), which then picks the splash instead of the
    // explosion.
    collisionDetect::isWaterDetected = true;
}

void Game_Manager::missionCompleted() {
    if (islevelfail) return;  // a failed run is not paid
    show(levelCompleteDisableImg);
    // The sequence waits on its own; the pay and the dialog below do not wait for it.
    start_sequence(levelCompleteAd());
    Prefs& prefs = engine().service<Prefs>();
    // The pay is flat: 1200 becomes 1700 whatever the score. It is flushed right after so that it
    // does not depend on a later write.
    prefs.set_int("Cash", prefs.get_int("Cash") + 500);
    prefs.flush();
    show(levelc0mplete_sound);
    ++levelcount;
    hide(planefly);
    show(completeDialogue);
    // levelcount is static and carries over from mission to mission, so the 2nd, 4th and 6th
    // completions ask for a rating until rate() stores NoDisplay.
    if (levelcount % 2 == 0 && prefs.get_int("NoDisplay") != 1) call_later("rateus", 2);
    L_unlock();
}

Sequence Game_Manager::levelCompleteAd() {
    co_await wait_real_seconds(2);
    AdManager::Instance->Intrestitial_VideoNet_First();
    AdManager::Instance->Google_Show_Banner();
    // missionCompleted() showed this image; it goes away last, once the ads have been asked for.
    hide(levelCompleteDisableImg);
}

void Game_Manager::L_unlock() {
    if (islevelfail) return;
    int mission = active_layout();
    if (mission == 0) return;  // mission 10 has no marker
    Prefs& prefs = engine().service<Prefs>();
    const char* marker = k_first_clear_keys[mission - 1];
    // Only the first clear of the mission chosen in LevelLoad moves LockLevel. Once a marker
    // exists, clearing mission 2 again cannot set LockLevel back from 5 to 2.
    if (prefs.get_int("LevelLoad") == mission && !prefs.has_key(marker)) {
        prefs.set_int(marker, 1);
        prefs.set_int("LockLevel", mission);
    }
}

void Game_Manager::onMissionComplete(int32_t thisLevel) {
    // The result of find() is used directly, so an object named CashEarned must exist when this is
    // called. For any thisLevel but 0 the text and stars stay as they are.
    earnedScore = engine().find("CashEarned")->get_component<Text>();
    fuelSound->mute = true;
    if (thisLevel == 0) {
        earnedScore->text = "400";
        show(stars_reward.at(2));
    }
}

void Game_Manager::timeScaleZero() {
    engine().clock().set_time_scale(0);
}

void Game_Manager::levelfailed() {
    isFailedOnce = false;
    islevelfail = true;
    show(planecrash);
    hide(gamePlay);
    hide(singleJoystick);
    hide(radarCamera);
    fuelSound->mute = true;
    log_info("levelfailed");
}

void Game_Manager::PilotAnimation() {
    show(pilotAnim);
    call_later("failedsound", 0.7);
    call_later("failedSoundEffect", 3.5);
}

void Game_Manager::failedsound() {
    show(smashSound);
}

void Game_Manager::failedSoundEffect() {
    // The ads are asked for once per scene, as on_start() alone sets this flag again.
    if (isadshow) {
        AdManager::Instance->Intrestitial_VideoNet_First();
        AdManager::Instance->Google_Show_Banner();
        isadshow = false;
    }
    hide(pilotAnim);
    // The flag is static: left set, it would give the next crash on land a splash.
    collisionDetect::isWaterDetected = false;
    show(failedDialogue);
    show(levelfail);
}

void Game_Manager::onPauseClick() {
    isPause = !isPause;
    if (!isPause) return;
    // This route asks for ads; the pause made in on_frame() by the back key does not.
    AdManager::Instance->Google_Show_Intrestitial();
    AdManager::Instance->Google_Show_Banner();
    PlaySound::instance->PlayButtonSound();
    show(pauseDialogue);
    hide(gamePlay);
    hide(completeDialogue);
    hide(failedDialogue);
    hide(singleJoystick);
    hide(radarCamera);
    engine().clock().set_time_scale(0);
}

void Game_Manager::onResumeClick() {
    AdManager::Instance->Google_Hide_Banner();
    // Undoes a pause from either route, since both stop the clock and hide the same HUD parts.
    engine().clock().set_time_scale(1);
    PlaySound::instance->PlayButtonSound();
    isPause = false;
    hide(pauseDialogue);
    show(gamePlay);
    hide(completeDialogue);
    show(singleJoystick);
    show(radarCamera);
    hide(failedDialogue);
}

// The three leave buttons share one pattern; they differ in the interstitial asked for, the menu
// flag raised and the scene loaded.
void Game_Manager::leave_scene(void (AdManager::*interstitial)(), bool* menu_flag, int build_index) {
    (*AdManager::Instance.*interstitial)();
    AdManager::Instance->Google_Hide_Banner();
    hide(pauseDialogue);
    hide(completeDialogue);
    hide(failedDialogue);
    show(loadingbar);
    PlaySound::instance->PlayButtonSound();
    // A pause leaves the time scale at 0, which would otherwise carry over into the next scene.
    engine().clock().set_time_scale(1);
    // Null for a restart, which goes back to the same scene and needs no menu page chosen.
    if (menu_flag) *menu_flag = true;
    AccelerometerCalibrator::CalliberatedInput = Vec3(0);
    engine().find("SliderMgr")->get_component<sliderMgr>()->enableSlider(build_index);
}

void Game_Manager::onRestartClick() {
    currentLevelNumber = engine().service<Scenes>().current_build_index();
    leave_scene(&AdManager::Intrestitial_Google_First, nullptr, currentLevelNumber);
}

void Game_Manager::onMenuClick() {
    leave_scene(&AdManager::Intrestitial_Facebook_First, &menumanager::main, menuLevelNumber);
}

void Game_Manager::onNextClick() {
    leave_scene(&AdManager::Intrestitial_Facebook_First, &menumanager::next, menuLevelNumber);
}

void Game_Manager::rateus() {
    show(rate_panel);
}
void Game_Manager::disappear_rateus() {
    hide(rate_panel);
}

void Game_Manager::notnow() {
    PlaySound::instance->PlayButtonSound();
    hide(rate_panel);
}

void Game_Manager::rate() {
    engine().service<App>().open_store_page();
    Prefs& prefs = engine().service<Prefs>();
    // The store page opens on every call, but the lines below run once, as the stored firsttime
    // key outlives the session. NoDisplay stops the prompt in missionCompleted().
    if (prefs.has_key("firsttime")) return;
    prefs.set_int("firsttime", 1);
    prefs.set_int("NoDisplay", 1);
    PlaySound::instance->PlayButtonSound();
    log_info("rate");
    call_later("disappear_rateus", 1);
}

void Game_Manager::fbShare() {
    PlaySound::instance->PlayButtonSound();
}

void Game_Manager::bind(TypeBuilder<Game_Manager>& t) {
    RF_STATICS(t, instance, isPause, isComplete, isFailed, islevelstart, isThrotle, score, baloon_score,
               levelcount);
    RF_FIELDS(t, planefly, planecrash, levelfail, pilotAnim, smashSound, levelc0mplete_sound, aircraft_obj,
              StartCutScene, isCompleteOnce, isFailedOnce, onFailedCallOnce, menuLevelNumber,
              currentLevelNumber, isCompleteOnLand, isBaloon_used, gamePlay, rate_panel, loadingbar,
              pauseDialogue, completeDialogue, stars_reward, earnedScore, failedDialogue, radarCamera,
              mainCamera, CameraOnComplete, scoreObj, scoreText, T_rings, timer, timercontrol, singleJoystick,
              currentScore, explosionPrefab, splashPrefab, fuel, levels, planes, isTimeBased, counter,
              fuelSlider_obj, fuelSlider, colorImg, fuelText, rigid, fuelAnimation, fuelSound, isConsumeFuel,
              isActiveOnce, islevelfail, levelCompleteDisableImg, rewardedAdPanel, rewardedAdBG, isadshow,
              one);
    // The delayed calls name their methods by text, so a method used with call_later or
    // call_repeating has to be listed here under the same spelling. levelCompleteAd() is started
    // directly and needs no entry.
    RF_METHODS(t, skip, aircraftRig, countScore, LandingDone, activeComplete, changeFuelImage, refill_fuel,
               fuelEnd, RewardPlayer, OnAdskiped, missionCompleted, L_unlock, onMissionComplete,
               timeScaleZero, levelfailed, PilotAnimation, failedsound, failedSoundEffect, onPauseClick,
               onResumeClick, onRestartClick, onMenuClick, onNextClick, rateus, disappear_rateus, notnow,
               rate, fbShare);
}
RF_COMPONENT(Game_Manager)

}  // namespace rf
