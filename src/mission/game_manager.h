// The mission manager: runs one mission of the gameplay (or tutorial) scene — its table, clock,
// time-up offer, refuelling, back key, completion and failure, fuel gauge — and the end-of-mission
// dialogs and buttons.
#pragma once
#include <vector>

#include "mission/game_manager_outcome.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/ui/animator.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace rf {

class AdManager;

class Game_Manager : public Component, public GameManagerOutcome {
  public:
    static inline Ref<Game_Manager> instance;
    static Game_Manager* Instance() { return instance.get(); }

    // Mission-run flags, shared with every in-level component.
    static inline bool isPause = false;
    static inline bool isComplete = false;
    static inline bool isFailed = false;
    static inline bool islevelstart = false;
    static inline bool isThrotle = false;
    static inline int32_t score = 0;
    static inline std::vector<int32_t> baloon_score = {0, 0, 0};
    static inline int32_t levelcount = 0;

    Ref<SceneObject> planefly, planecrash, levelfail, pilotAnim, smashSound, levelc0mplete_sound,
        aircraft_obj, StartCutScene;
    bool isCompleteOnce = false;
    bool isFailedOnce = true;
    bool onFailedCallOnce = true;
    int32_t menuLevelNumber = 1;
    int32_t currentLevelNumber = 0;
    bool isCompleteOnLand = false;
    bool isBaloon_used = false;
    Ref<SceneObject> gamePlay, rate_panel, loadingbar, pauseDialogue, completeDialogue;
    std::vector<Ref<SceneObject>> stars_reward;
    Ref<Text> earnedScore;
    Ref<SceneObject> failedDialogue, radarCamera, mainCamera, CameraOnComplete, scoreObj;
    Ref<Text> scoreText;
    Ref<Text> T_rings;
    Ref<Text> timer;
    float timercontrol = 0;
    Ref<SceneObject> singleJoystick;
    int32_t currentScore = 0;
    Ref<SceneObject> explosionPrefab, splashPrefab;
    std::vector<Ref<SceneObject>> fuel;
    std::vector<Ref<SceneObject>> levels;
    std::vector<Ref<SceneObject>> planes;
    bool isTimeBased = false;
    float counter = 60;
    Ref<SceneObject> fuelSlider_obj;
    Ref<Slider> fuelSlider;
    Ref<UiImage> colorImg;
    Ref<SceneObject> fuelText;
    Ref<RigidBody> rigid;
    Ref<Animator> fuelAnimation;
    Ref<AudioSource> fuelSound;
    bool isConsumeFuel = false;
    bool isActiveOnce = true;
    bool islevelfail = false;
    Ref<SceneObject> levelCompleteDisableImg, rewardedAdPanel, rewardedAdBG;
    bool isadshow = false;
    bool one = false;

    void on_create() override;
    void on_start() override;
    void on_frame() override;

    // Mission flow.
    void skip();
    void aircraftRig();
    void countScore();
    void LandingDone();
    void activeComplete();
    void changeFuelImage();
    void refill_fuel();
    void fuelEnd();
    // The ad adapters report a rewarded video's outcome here (through game_manager_outcome.h).
    void RewardPlayer() override;
    void OnAdskiped() override;

    // Outcome and in-level menus.
    void missionCompleted();
    Sequence levelCompleteAd();
    void L_unlock();
    void onMissionComplete(int32_t thisLevel);
    void timeScaleZero();
    void levelfailed();
    void PilotAnimation();
    void failedsound();
    void failedSoundEffect();
    void onPauseClick();
    void onResumeClick();
    void onRestartClick();
    void onMenuClick();
    void onNextClick();
    void rateus();
    void disappear_rateus();
    void notnow();
    void rate();
    void fbShare();

    static void bind(TypeBuilder<Game_Manager>& t);

  private:
    // 1 to 9: the first of levels[0..8] that is active; 0 when none is (mission 10).
    int active_layout() const;
    // The run is won or lost: nothing may offer, rescue or fail it any more.
    bool decided() const;
    // The time-up offer panel is up.
    bool on_offer() const;
    void sink_past_the_sea();
    void record_completion_scene();
    void leave_scene(void (AdManager::*interstitial)(), bool* menu_flag, int build_index);
};

}  // namespace rf
