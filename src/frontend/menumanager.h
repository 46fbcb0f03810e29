// The main-menu scene's one component: first-run defaults, the welcome bonus, the sound and music
// switches, the quit dialog and back key, share/rate/privacy, the tutorial start, the hangar
// (browsing, buying, confirming) and the level selection with its lock icons.
#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace rf {

class menumanager : public Component {
  public:
    // Class-level flags, shared with the mission scenes for the whole run of the app.
    static inline Ref<menumanager> Instance;
    static inline bool isTutorial = false;
    static inline bool isLevelSelection = false;
    static inline bool next = false;
    static inline bool main = false;

    // Values of the "Sound" and "Music" switches.
    static constexpr int32_t ON = 0;
    static constexpr int32_t OFF = 1;

    // Pages and dialogs.
    Ref<SceneObject> mainmenu;
    Ref<SceneObject> planeSelection;
    Ref<SceneObject> planemodel;
    Ref<SceneObject> levelSelection;
    Ref<SceneObject> SettingsPanel;
    Ref<SceneObject> QuitOptions;
    Ref<SceneObject> claimPanel;
    Ref<SceneObject> claimSound;
    Ref<SceneObject> Loading;
    Ref<AudioSource> musicSource;
    // Element 0 shown while on, element 1 while off.
    std::vector<Ref<SceneObject>> soundOnOff;
    std::vector<Ref<SceneObject>> musicOnOff;

    // Hangar.
    int32_t vehicleCounter = 0;
    std::vector<Ref<SceneObject>> planes;
    // Plain decimal integers, in step with planes.
    std::vector<std::string> vehiclePrices;
    Ref<SceneObject> buyButton;
    Ref<SceneObject> buyPriceBg;
    Ref<SceneObject> displayMessageText;
    Ref<Text> messageText;
    Ref<Text> vehiclePricePlaceHolder;
    Ref<Text> cashPlaceHolder;
    Ref<UiImage> Speed;
    Ref<UiImage> Handling;
    Ref<UiImage> Acceleration;
    // Element i covers the card of mission i + 2.
    std::vector<Ref<SceneObject>> LockLevels;

    void on_create() override;
    void on_start() override;
    void on_frame() override;

    // Main page, settings and dialogs.
    void Play();
    void Setting();
    void BackSettings();
    void switchSoundStatus();
    void switchMusicStatus();
    void Exit();
    void Yes();
    void No();
    void claim_cash();
    void Share();
    void Rateus();
    void privicypolicy();
    void tutorial_level();

    // Hangar and level selection.
    void planeselection(int32_t option);
    void buyVehicle();
    void levelselection(int32_t levels);
    void BackLevel();
    void UnLockingLevels();
    void disappearMessage();
    void LessCashMsg();
    void updateVehicleStats(int32_t veh);
    void updateCashOptions(int32_t veh);
    void ShowBuyBtn();
    void HideBuyBtn();

    static void bind(TypeBuilder<menumanager>& t);

  private:
    void Disappear_claimpanel();
    void show_message(const char* text);
    void show_plane(int32_t old_index);
};

}  // namespace rf
