// The main menu: start-up, pages, switches, dialogs, hangar and level selection.
#include "frontend/menumanager.h"

#include <charconv>

#include "ads/ad_manager.h"
#include "aircraft/aircraft_handling.h"
#include "audio/play_sound.h"
#include "frontend/display_settings.h"
#include "frontend/scene_entry.h"
#include "mission/game_manager.h"
#include "platform/core/result.h"
#include "platform/scene/scenes.h"
#include "platform/services/app_service.h"
#include "platform/services/input.h"
#include "platform/services/prefs_service.h"

namespace rf {
namespace {

constexpr const char* no_cash_message =
    "You do not have enough money to buy this plane.Play the game and try to earn some cash.";

void click() {
    PlaySound::Instance().PlayButtonSound();
}

// Ownership key of a plane: index 2 gives "Vehicle 2". buyVehicle stores 1 there once the plane is
// paid for, and the hangar reads it to decide between confirming and buying.
std::string vehicle_key(int32_t index) {
    return "Vehicle " + std::to_string(index);
}

// Lists must cover every index the menu reaches; a short one is a scene mistake, named with the index.
template <class T>
const T* element(const std::vector<T>& list, int32_t index, const char* field) {
    // With three elements, indexes 0 to 2 pass, while 3 or -1 is logged and gives null, so callers
    // test the result. The pointer leads into the list itself and holds only while the list is not
    // resized.
    if (index >= 0 && size_t(index) < list.size()) return &list[size_t(index)];
    log_error(BadData{
        {}, {}, str("menumanager.", field), str("no element ", index, " (the scene gives ", list.size(), ")")}
                  .text());
    return nullptr;
}

// An index outside the list is logged by element() and changes nothing. An entry inside the list
// is used without a further test, so the scene must fill each one.
void set_shown(const std::vector<Ref<SceneObject>>& list, int32_t index, bool shown, const char* field) {
    if (const Ref<SceneObject>* o = element(list, index, field)) (*o)->set_active(shown);
}

}  // namespace

void menumanager::on_create() {
    Instance = this;
}

void menumanager::on_start() {
    apply_display_settings(engine());  // the player's frame cap from the first frame on
    Prefs& prefs = engine().service<Prefs>();
    AdManager::Instance->Google_Hide_Banner();
    // claim_cash() stores this 1 on the first claim, so a player who already has the bonus skips
    // the claim panel and lands on the main page.
    if (prefs.get_int("claimcash") == 1) {
        claimPanel->set_active(false);
        mainmenu->set_active(true);
    }
    isTutorial = false;
    engine().service<Audio>().set_paused(false);
    // The very first start finds no "FirstTime" key and only writes the defaults. Later starts act
    // on a switch that is OFF and touch nothing for one that is ON, so the scene itself must begin
    // with element 0 of each pair shown and the music source enabled.
    if (prefs.has_key("FirstTime")) {
        // The master volume is left alone here: the sound switch sets it when pressed.
        if (prefs.get_int("Music") == OFF) {
            musicSource->set_enabled(false);
            set_shown(musicOnOff, 1, true, "musicOnOff");
            set_shown(musicOnOff, 0, false, "musicOnOff");
        }
        if (prefs.get_int("Sound") == OFF) {
            set_shown(soundOnOff, 1, true, "soundOnOff");
            set_shown(soundOnOff, 0, false, "soundOnOff");
        }
    } else {
        prefs.set_int("FirstTime", 1);
        prefs.set_int("Sound", ON);
        prefs.set_int("Music", ON);
    }
    // The flag is static and so outlives a scene change: set before the menu opens, it leads
    // straight to the hangar. Play() clears it, so the next start shows the main page again.
    if (isLevelSelection) Play();
    UnLockingLevels();
    engine().clock().set_time_scale(1);
    Loading->set_active(false);
}

// The back key counts only while the main page is in view. The static flags next and main are
// requests to change page, each served once and then cleared. If both are set in one frame, main
// is handled second and its page is the one left showing.
void menumanager::on_frame() {
    if (engine().service<Input>().back_pressed() && mainmenu->active_in_hierarchy()) {
        mainmenu->set_active(false);
        QuitOptions->set_active(true);
    }
    if (next) {
        planeSelection->set_active(true);
        planemodel->set_active(true);
        mainmenu->set_active(false);
        levelSelection->set_active(false);
        updateVehicleStats(vehicleCounter);
        updateCashOptions(vehicleCounter);
        next = false;
    }
    if (main) {
        planeSelection->set_active(false);
        planemodel->set_active(false);
        mainmenu->set_active(true);
        levelSelection->set_active(false);
        updateVehicleStats(vehicleCounter);
        updateCashOptions(vehicleCounter);
        main = false;
    }
}

// Also runs from on_start(), where the button sound plays without a tap. The stats, price and cash
// are filled in here because the hangar may not have been drawn for the current plane yet.
void menumanager::Play() {
    click();
    mainmenu->set_active(false);
    planeSelection->set_active(true);
    planemodel->set_active(true);
    updateVehicleStats(vehicleCounter);
    updateCashOptions(vehicleCounter);
    isLevelSelection = false;
}

void menumanager::Setting() {
    click();
    mainmenu->set_active(false);
    SettingsPanel->set_active(true);
}

void menumanager::BackSettings() {
    click();
    SettingsPanel->set_active(false);
    mainmenu->set_active(true);
}

void menumanager::switchSoundStatus() {
    click();
    Prefs& prefs = engine().service<Prefs>();
    Audio& audio = engine().service<Audio>();
    // ON is 0 and OFF is 1, the reverse of a usual flag, so compare with the names and not with
    // true or false. A stored value other than ON counts as off here, and a tap turns the sound
    // on.
    if (prefs.get_int("Sound") != ON) {
        audio.set_master_volume(1);
        prefs.set_int("Sound", ON);
        set_shown(soundOnOff, 1, false, "soundOnOff");
        set_shown(soundOnOff, 0, true, "soundOnOff");
    } else {
        // The master volume covers the music too, so switching the sound off silences everything,
        // while the music switch only disables its own source.
        audio.set_master_volume(0);
        prefs.set_int("Sound", OFF);
        set_shown(soundOnOff, 1, true, "soundOnOff");
        set_shown(soundOnOff, 0, false, "soundOnOff");
    }
}

void menumanager::switchMusicStatus() {
    click();
    Prefs& prefs = engine().service<Prefs>();
    if (prefs.get_int("Music") == ON) {
        prefs.set_int("Music", OFF);
        set_shown(musicOnOff, 1, true, "musicOnOff");
        set_shown(musicOnOff, 0, false, "musicOnOff");
        musicSource->set_enabled(false);
    } else {
        prefs.set_int("Music", ON);
        set_shown(musicOnOff, 1, false, "musicOnOff");
        set_shown(musicOnOff, 0, true, "musicOnOff");
        musicSource->set_enabled(true);
    }
}

// Only opens the quit dialog; Yes() ends the app and No() returns to the main page.
void menumanager::Exit() {
    click();
    QuitOptions->set_active(true);
    mainmenu->set_active(false);
}

void menumanager::Yes() {
    click();
    engine().service<App>().quit();
}

void menumanager::No() {
    click();
    QuitOptions->set_active(false);
    mainmenu->set_active(true);
}

void menumanager::claim_cash() {
    Prefs& prefs = engine().service<Prefs>();
    // The key's presence is what limits the bonus to one payment. A second tap pays nothing but
    // still schedules the panel to close. Cash is set to 200, not raised by 200.
    if (!prefs.has_key("claimcash")) {
        prefs.set_int("claimcash", 1);
        prefs.set_int("get_claim", 1);
        prefs.set_int("Cash", 200);
        claimSound->set_active(true);
    }
    // The method is found by its name as a string, so this text must match the name listed in
    // bind().
    call_later("Disappear_claimpanel", 1);
}

void menumanager::Disappear_claimpanel() {
    claimPanel->set_active(false);
    mainmenu->set_active(true);
}

void menumanager::Share() {
    App& app = engine().service<App>();
    app.share_sheet().share(app.product_name(), app.config().links.store_page);
}

void menumanager::Rateus() {
    engine().service<App>().open_store_page();
}

void menumanager::privicypolicy() {
    engine().service<App>().open_privacy_policy();
}

void menumanager::tutorial_level() {
    AdManager::Instance->Google_Show_Intrestitial();
    Loading->set_active(true);
    // Comes before the load because it sets isTutorial and the level-start flag, which the
    // tutorial scene runs by.
    enter_scene_from_menu(3);
    // The overlay stays up until the tutorial scene replaces this one.
    engine().service<Scenes>().load_async(3);
}

// Callers move vehicleCounter first and pass the index it had before. Hiding comes before showing
// so that with a single plane, where both indexes are 0, the plane ends up visible.
void menumanager::show_plane(int32_t old_index) {
    set_shown(planes, old_index, false, "planes");
    set_shown(planes, vehicleCounter, true, "planes");
    updateVehicleStats(vehicleCounter);
    updateCashOptions(vehicleCounter);
}

// Handler for the hangar's buttons, told apart by option: 0 steps back, 1 steps forward, 2
// confirms the plane and goes on to the level selection, 3 returns to the main page. Other values
// only play the click.
void menumanager::planeselection(int32_t option) {
    click();
    const int32_t last = int32_t(planes.size()) - 1;
    switch (option) {
        case 0: {
            displayMessageText->set_active(false);
            planemodel->set_active(true);
            const int32_t old = vehicleCounter;
            // Browsing wraps round: with five planes, stepping back from 0 gives 4, and in the
            // case below stepping forward from 4 gives 0.
            vehicleCounter = old == 0 ? last : old - 1;
            show_plane(old);
            break;
        }
        case 1: {
            displayMessageText->set_active(false);
            planemodel->set_active(true);
            const int32_t old = vehicleCounter;
            vehicleCounter = old == last ? 0 : old + 1;
            show_plane(old);
            break;
        }
        case 2: {
            Prefs& prefs = engine().service<Prefs>();
            // Plane 0 needs no purchase, so it passes whatever its key holds. For an unowned plane
            // the early return keeps the hangar open and leaves "SelectedVehicle" as it was.
            if (prefs.get_int(vehicle_key(vehicleCounter)) != 1 && vehicleCounter != 0) {
                show_message("Buy Plane First");
                return;
            }
            planeSelection->set_active(false);
            planemodel->set_active(false);
            levelSelection->set_active(true);
            prefs.set_int("SelectedVehicle", vehicleCounter);
            break;
        }
        case 3:
            displayMessageText->set_active(false);
            planeSelection->set_active(false);
            planemodel->set_active(false);
            mainmenu->set_active(true);
            updateVehicleStats(vehicleCounter);
            updateCashOptions(vehicleCounter);
            break;
        default:
            break;
    }
}

// The text is set before the box is shown, and disappearMessage() is scheduled by name to take it
// away again.
void menumanager::show_message(const char* text) {
    messageText->text = text;
    displayMessageText->set_active(true);
    call_later("disappearMessage", 3);
}

void menumanager::buyVehicle() {
    const std::string* written = element(vehiclePrices, vehicleCounter, "vehiclePrices");
    if (!written) return;
    int32_t price = 0;
    const char* end = written->data() + written->size();
    // The whole text must be a number that fits 32 bits. "1500" passes, "1,500" stops at the comma
    // and is refused, and an empty or too large value sets failure. Nothing has been charged or
    // stored at that point.
    auto [stop, failure] = std::from_chars(written->data(), end, price);
    if (failure != std::errc() || stop != end) {
        log_error(BadData{{},
                          {},
                          str("menumanager.vehiclePrices[", vehicleCounter, "]"),
                          str("\"", *written, "\" is not a plain decimal integer")}
                      .text());
        return;
    }
    Prefs& prefs = engine().service<Prefs>();
    // Cash equal to the price is enough: 500 buys a plane for 500 and leaves 0.
    if (prefs.get_int("Cash") < price) {
        show_message(no_cash_message);
        return;
    }
    // Plane 0 keeps 0 in its key even here; the other checks treat it as owned by its index, not
    // by this value.
    prefs.set_int(vehicle_key(vehicleCounter), vehicleCounter != 0 ? 1 : 0);
    prefs.set_int("Cash", prefs.get_int("Cash") - price);
    // Reads the preferences just written, so the cash label drops by the price and the buy button
    // disappears at once.
    updateCashOptions(vehicleCounter);
    updateVehicleStats(vehicleCounter);
}

void menumanager::levelselection(int32_t levels) {
    AdManager::Instance->Intrestitial_Facebook_First();
    Loading->set_active(true);
    click();
    // Cards count from 0 and missions from 1: card 0 stores mission 1, card 9 stores mission 10. A
    // value outside that range leaves the stored mission unchanged, and the scene still loads.
    if (levels >= 0 && levels <= 9) engine().service<Prefs>().set_int("LevelLoad", levels + 1);
    levelSelection->set_active(false);
    // Every mission opens the same scene; "LevelLoad" tells it which one to run, so it has to be
    // stored before this call.
    engine().service<Scenes>().load_async(2);
}

void menumanager::BackLevel() {
    click();
    levelSelection->set_active(false);
    planeSelection->set_active(true);
    planemodel->set_active(true);
    updateVehicleStats(vehicleCounter);
    updateCashOptions(vehicleCounter);
}

void menumanager::UnLockingLevels() {
    // All nine icons are shown first and the open ones then hidden, so the result does not depend
    // on the earlier state. A stored "LockLevel" of 3 hides icons 0 to 2, which opens missions 2,
    // 3 and 4; mission 1 has no icon.
    for (int32_t i = 0; i < 9; ++i) set_shown(LockLevels, i, true, "LockLevels");
    const int32_t unlocked = engine().service<Prefs>().get_int("LockLevel");
    // The list's size bounds the loop as well, since the stored count may be larger than the
    // number of icons.
    for (int32_t i = 0; i < unlocked && size_t(i) < LockLevels.size(); ++i)
        LockLevels[size_t(i)]->set_active(false);
}

void menumanager::disappearMessage() {
    displayMessageText->set_active(false);
    planemodel->set_active(true);
}

void menumanager::LessCashMsg() {
    displayMessageText->set_active(false);
    if (Text* label = displayMessageText->get_component_in_children<Text>()) label->text.clear();
}

void menumanager::updateVehicleStats(int32_t veh) {
    // A plane without performance figures leaves the bars as they were, showing the plane before
    // it.
    const PerformanceBars* bars = performance_bars(veh);
    if (!bars) return;
    Speed->set_fill_amount(bars->speed);
    Handling->set_fill_amount(bars->handling);
    Acceleration->set_fill_amount(bars->acceleration);
}

void menumanager::updateCashOptions(int32_t veh) {
    Prefs& prefs = engine().service<Prefs>();
    // If the scene gives no price for this index, the mistake is logged and the label keeps its
    // former text.
    if (const std::string* price = element(vehiclePrices, veh, "vehiclePrices"))
        vehiclePricePlaceHolder->text = *price;
    cashPlaceHolder->text = "$ " + std::to_string(prefs.get_int("Cash"));
    // A stored 0 means not bought. Plane 0 is excluded through vehicleCounter, not veh, so pass
    // the current plane's index, as the calls in this class do.
    if (prefs.get_int(vehicle_key(veh)) == 0 && vehicleCounter != 0)
        ShowBuyBtn();
    else
        HideBuyBtn();
}

void menumanager::ShowBuyBtn() {
    buyButton->set_active(true);
    buyPriceBg->set_active(true);
}

void menumanager::HideBuyBtn() {
    buyButton->set_active(false);
    buyPriceBg->set_active(false);
}

void menumanager::bind(TypeBuilder<menumanager>& t) {
    RF_STATICS(t, Instance, isTutorial, isLevelSelection, next, main);
    RF_FIELDS(t, mainmenu, planeSelection, planemodel, levelSelection, SettingsPanel, QuitOptions, claimPanel,
              claimSound, Loading, musicSource, soundOnOff, musicOnOff, vehicleCounter, planes, vehiclePrices,
              buyButton, buyPriceBg, displayMessageText, messageText, vehiclePricePlaceHolder,
              cashPlaceHolder, Speed, Handling, Acceleration, LockLevels);
    // These names are how scene buttons and call_later reach the methods. Disappear_claimpanel and
    // disappearMessage are scheduled as strings above, so a rename has to be made in both places.
    RF_METHODS(t, Play, Setting, BackSettings, switchSoundStatus, switchMusicStatus, Exit, Yes, No,
               claim_cash, Disappear_claimpanel, Share, Rateus, privicypolicy, tutorial_level, planeselection,
               buyVehicle, levelselection, BackLevel, UnLockingLevels, disappearMessage, LessCashMsg,
               updateVehicleStats, updateCashOptions, ShowBuyBtn, HideBuyBtn);
}
RF_COMPONENT(menumanager)

}  // namespace rf
