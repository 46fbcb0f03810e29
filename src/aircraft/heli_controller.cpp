/*
 * Turns throttle and stick input into the aircraft's speed, attitude and movement, and runs
 * pickups, pad stops and tutorial prompts around that. Delayed calls from on_start look up the
 * body, the calibrator and later the main camera. Each frame on_frame updates the latches and
 * prompts, then calls fly only at normal time scale with the mission neither failed nor paused.
 * There, commands change the throttle first, speed eases after it, and the stick eases joyPos,
 * which in turn eases rot. Trigger callbacks set flags such as lands, which on_frame acts on.
 */
#include "aircraft/heli_controller.h"

#include <cmath>

#include "aircraft/aircraft_handle.h"
#include "aircraft/aircraft_handling.h"
#include "aircraft/collision_detect.h"
#include "aircraft/control_input.h"
#include "aircraft/ray_cast.h"
#include "audio/play_sound.h"
#include "mission/game_manager.h"
#include "platform/services/prefs_service.h"
#include "platform/ui/canvas.h"

namespace rf {
namespace {
void show(const Ref<SceneObject>& o) {
    o->set_active(true);
}
void hide(const Ref<SceneObject>& o) {
    o->set_active(false);
}
HeliController* controller_of(const Ref<SceneObject>& o) {
    return o->get_component<HeliController>();
}
}  // namespace

void HeliController::on_create() {
    // The controller created last takes over the shared reference that Instance() hands to other
    // components.
    instance = this;
}

void HeliController::on_start() {
    // This flag is static, so without the reset it would carry over from an earlier controller.
    isNotGrounded = false;
    isThrotleanim = true;
    engine().clock().set_target_frame_rate(60);
    isBoost = false;
    // fly writes the whole rotation from rot, so rot starts from the placed attitude; otherwise
    // the aircraft would turn away from it.
    rot = transform().local_euler();
    call_later("getComponent", 0.1);
    call_repeating("calculateHeight", 0.1, 0.1);
    call_later("startSound", 0.3);
    engine().service<Prefs>().set_int("Failed", 0);
    call_later("getMainCamera", 5);
    Game_Manager::score = 0;
    Prefs& prefs = engine().service<Prefs>();
    // The settings have to be loaded before getComponent runs at 0.1 s, because it reads the tilt
    // setting to decide on calibration.
    controls_ = ControlSettings::load(prefs);
    if (controls_.aircraft_handling) handling_ = handling_of(prefs.get_int("SelectedVehicle"));
    if (controls_.stick_left) mirror_hud();
}

void HeliController::on_frame() {
    const float dt = float(engine().clock().delta_time());
    // Negative joyPos.y is a climb. Once it passes -0.15 the flag stays set, and the engine stop
    // in fly depends on it.
    if (joyPos.y < -0.15f) isNotGrounded = true;
    // With one coin left, the tutorial turns this controller off for two seconds to show the stick
    // prompt. StartOnAnim turns it back on, and isAnimationOnce keeps this from running again.
    if (engine().count_with_tag("coin") == 1 && isTutoriallevel && isAnimationOnce) {
        hide(collisionDetect::Instance()->SoundManager);
        hide(ring_anim);
        hide(ring_anim1);
        controller_of(aircraft_obj)->set_enabled(false);
        show(joystickright_anim);
        call_later("StartOnAnim", 2);
        isAnimationOnce = false;
    }
    if (isSpeed) {
        show(ring_anim);
        show(ring_anim1);
    }
    if (isTutoriallevel && isThrotleanim && Throttle->value() > 0.1f) {
        hide(throtle_anim);
        call_later("joystick", 1.5);
        isThrotleanim = false;
    }
    if (speed > 0.01f) {
        // Records that the aircraft has moved at least once, so that standing at the start with no
        // speed does not count as an engine stop.
        if (isCheckOnce) isSpeedCheck = true;
        isCheckOnce = false;
    }
    if (lands) rig->freeze_all = true;
    // Read outside fly so that the help can also be toggled while the game is paused.
    if (ControlInput::frame(engine()).help) help_shown_ = !help_shown_;
    if (engine().clock().time_scale() == 1 && !Game_Manager::isFailed && !Game_Manager::isPause) {
        fly(dt);
    } else {
        flyAudio->mute = true;
    }
}

void HeliController::fly(float dt) {
    // Commands come first so that a throttle or boost key already counts in this frame's speed.
    take_commands(dt);
    if (!Game_Manager::isComplete) flyAudio->mute = false;
    speed = lerp(speed, Throttle->value() * speedBoost * handling_.top_speed, dt * handling_.acceleration);
    if (speed > 0.001f && speed < 0.1f) Game_Manager::isThrotle = true;
    // Without boost, speed 1 gives a pitch of 0.8 + 0.2 = 1; with boost, speed 1.4 gives 1 + 0.125
    // = 1.125.
    speedForSound = isBoost ? 1 + speed / 11.2f : 0.8f + speed / 5;
    flyAudio->pitch = lerp(flyAudio->pitch, speedForSound, dt);

    Vec3 p = transform().position();
    // Too low over land, the aircraft is put back just above zero, unless the engine has stopped
    // and it is meant to fall. p is corrected too, so the height tests below use the new value.
    if (p.y <= -100 && !isGravity && !rayCast::isWater) {
        p.y = 0.01f;
        transform().set_position(p);
    } else if (p.y >= 350) {
        p.y = 349.99f;
        transform().set_position(p);
    }
    const Vec2 stick = steering();
    // At or below height 1 this adds to the easing in the next block, so pitch input answers
    // almost twice as fast: with dt 0.02, about 4% of the gap closes in a frame instead of 2%.
    if (speed > 0.01f && p.y <= 1) joyPos.y = lerp(joyPos.y, stick.y, dt);
    if (speed > 0.01f) {
        joyPos.y = lerp(joyPos.y, stick.y, dt);
        // Full stick eases joyPos.x towards 1 / 1.8, about 0.56. Over land at -10 or lower it
        // keeps its last value.
        if (rayCast::isWater || p.y > -10) joyPos.x = lerp(joyPos.x, stick.x / 1.8f, dt);
    }
    // Engine stop: an aircraft that has moved and climbed but has lost its speed above -9 gets
    // gravity and its second model. isGravity then keeps the low-altitude reset from lifting it
    // back.
    if (speed <= 0.01f && p.y > -9 && isSpeedCheck && isNotGrounded) {
        rig->use_gravity = true;
        hide(planeModel);
        show(planeModel1);
        call_later("ActiveGravity", 0);
        isGravity = true;
    }
    // Full stick tends towards 36 degrees of pitch; positive is nose down.
    rot.x = lerp_angle(rot.x, joyPos.y * 36, dt);
    transform().translate(Vec3(0, 0, 1) * (speed * dt * (speed < 0.01f ? 25.0f : 30.0f)));
    rot.z = lerp_angle(rot.z, joyPos.x * -30, 2 * dt);
    // The target moves along with the present heading, so a held stick keeps turning. At joyPos.x
    // 0.56 the target is about 14 degrees ahead, and easing at 2 * dt gives about 28 degrees per
    // second.
    rot.y = lerp_angle(rot.y, rot.y + joyPos.x * 25, 2 * dt);
    transform().set_local_euler(rot);
    speedo();
    if (buttonHold) {
        // A zero boost makes the target speed zero whatever the throttle says. After release the
        // boost eases back to 1, or to 1.4 when the x1 button is hidden, which is how boost shows
        // here.
        speedBoost = 0;
        show(btnHold);
    } else {
        speedBoost = lerp(speedBoost, x1Btn->active_in_hierarchy() ? 1.0f : 1.4f, dt * 0.8f);
        hide(btnHold);
    }
}

// The stick as the settings shape it, with the device's tilt added when tilt steers.
Vec2 HeliController::steering() const {
    Vec2 raw = Aircraft_Handle::position;
    if (controls_.tilt) {
        // Half a g of tilt from the rest pose is full deflection.
        const Vec3 tilt = AccelerometerCalibrator::CalliberatedInput;
        raw = glm::clamp(raw + Vec2(tilt.x, tilt.y) * 2.0f, Vec2(-1), Vec2(1));
    }
    Vec2 out = controls_.shape(raw);
    // The handling factor comes after the shaping and is not clamped, so x can go beyond the rate.
    out.x *= handling_.turn;
    return out;
}

// Left-handed layout: the throttle, boost, hold, tilt and camera buttons move to the right; the stick goes
// left itself.
void HeliController::mirror_hud() {
    SceneObject* hud = Throttle->object().parent();
    if (!hud) return;
    for (const char* name : {"Throttle", "ThrottleCaption", "Boost", "Hold", "Calibrate", "Camera"}) {
        SceneObject* o = hud->child(name);
        UiRect* r = o ? o->get_component<UiRect>() : nullptr;
        if (!r) continue;
        // Both anchors are copied first because each new one is derived from the opposite old one:
        // 0.1 to 0.3 becomes 0.7 to 0.9. Names not found under the throttle's parent are skipped.
        const Vec2 lo = r->anchor_min, hi = r->anchor_max;
        r->anchor_min.x = 1 - hi.x;
        r->anchor_max.x = 1 - lo.x;
        r->pivot.x = 1 - r->pivot.x;
        r->anchored_position.x = -r->anchored_position.x;
    }
}

// The keys do what the HUD's throttle, boost and hold controls do.
void HeliController::take_commands(float dt) {
    const FlightCommands& c = ControlInput::frame(engine());
    if (c.throttle != 0) {
        Throttle->set_value(Throttle->value() + c.throttle * ControlInput::throttle_rate * dt);
    }
    if (c.boost) boostButton();
    // Acts only when the key changes, so an idle key does not cancel a hold made with the HUD
    // button.
    if (c.hold_changed) c.hold ? pressed() : notpressed();
    // calibrate uses accCal without a check, so it is tested here; getComponent fills it shortly
    // after the start.
    if (c.recentre && controls_.tilt && accCal) calibrate();
}

void HeliController::on_trigger_begin(Collider& other) {
    SceneObject& o = other.object();
    const std::string& tag = o.tag();
    if (tag == "coin") {
        Game_Manager::score += 1;
        // The coin stays for half a second after pickup, so on_frame's coin count drops late.
        engine().destroy(&o, 0.5);
        PlaySound::instance->PlayCollectSound();
        show(checkPointCleared);
        call_later("disapleCheckPoint", 1.4);
    }
    if (tag == "land") engine().destroy(&o);
    if (tag == "landstay") lands = true;
    // The order matters: the index of a tag also picks its score slot and its banner in
    // baloon_cleared, which needs three entries.
    static const char* const balloons[] = {"baloonG", "baloonB", "baloonR"};
    for (size_t i = 0; i < 3; ++i) {
        if (tag != balloons[i]) continue;
        engine().destroy(&o);
        Game_Manager::baloon_score[i] += 1;
        call_later("disapleCheckPoint", 1.4);
        PlaySound::instance->PlayBaloonGainSound();
        show(baloon_cleared.at(i));
    }
    if (tag == "fuel") {
        refill = true;
        PlaySound::instance->PlayFuelGainSound();
        engine().destroy(&o);
    }
}

void HeliController::on_contact_begin(Contact& contact) {
    if (contact.other && contact.other->object().tag() == "landstay") lands = true;
}

void HeliController::on_trigger_stay(Collider& other) {
    if (other.object().tag() != "landstay") return;
    // The scene lookups are done once, at the first stay on a pad.
    if (enableText) {
        enableText = false;
        countDown = engine().find("countDown")->get_component<Text>();
        countDown->set_enabled(true);
        SceneObject* crowd = engine().find("crowd_cam");
        cam_on_Stay = crowd->get_component<Camera>();
        anim_on_Comp = crowd->get_component<Animator>();
        uiCamera = engine().find("UICamera");
    }
    if (speed >= 0.01f) return;  // still rolling
    const double now = engine().clock().time();
    // The countdown starts on the first call with the aircraft almost at rest, not on entering the
    // pad.
    if (currentTime) {
        currentTime = false;
        initialTime = float(now);
    }
    float elapsed = float(now) - initialTime;
    if (elapsed >= stayTime) {
        countDown->text = "Fly Now";
        cam_on_Stay->set_enabled(false);
        anim_on_Comp->set_enabled(false);
        mCameraObj->set_enabled(true);
        engine().destroy(&other.object());
        call_later("disapleText", 1.5);
        call_later("enableUiCam", 0.1);
        CamFalse();
        return;
    }
    // Rounding up shows whole seconds left: with a stayTime of 13, 0.5 s elapsed shows 13 and 12.4
    // s shows 1.
    float remaining = std::ceil(stayTime - elapsed);
    countDown->text = std::to_string(int(remaining));
    // True throughout the first second, while the rounded value still equals stayTime, so the
    // throttle is held at zero for that long. It can only match when stayTime is a whole number.
    if (remaining == stayTime) {
        Throttle->set_value(0);
        mCameraObj->set_enabled(false);
        cam_on_Stay->set_enabled(true);
        anim_on_Comp->set_enabled(true);
        uiCamera->set_active(false);
    }
}

void HeliController::on_trigger_end(Collider&) {
    // Runs on leaving any trigger volume, so the checks cover a run in which no pad stop has
    // looked these objects up.
    if (countDown) countDown->set_enabled(false);
    if (uiCamera) uiCamera->set_active(true);
    // Leaving the pad before "Fly Now" gives the flying view back with the HUD; the stop's camera would
    // otherwise stay on for the rest of the run.
    if (cam_on_Stay && cam_on_Stay->enabled()) {
        cam_on_Stay->set_enabled(false);
        if (anim_on_Comp) anim_on_Comp->set_enabled(false);
        if (mCameraObj) mCameraObj->set_enabled(true);
    }
}

void HeliController::getComponent() {
    accCal = aircraft_obj->get_component<AccelerometerCalibrator>();
    rig = aircraft_obj->get_component<RigidBody>();
    if (controls_.tilt) calibrate();  // tilt steers from the pose the device is held in now
}

void HeliController::startSound() {
    flyAudio->mute = false;
}

void HeliController::getMainCamera() {
    mCameraObj = engine().find_with_tag("MainCamera")->get_component<Camera>();
    // The camera's own far clip is kept as the base, so calculateHeight does not add to its
    // earlier results.
    clippingVal = mCameraObj->far_clip;
}

void HeliController::calculateHeight() {
    heightVal = transform().position().y;
    // At time scale 1 the far clip goes straight to its target, for example 1000 + 2 * 100 = 1200
    // at height 100; at scale 0 it stays put.
    if (mCameraObj)
        mCameraObj->far_clip =
            lerp(mCameraObj->far_clip, clippingVal + 2 * heightVal, float(engine().clock().time_scale()));
    engine().clock().set_target_frame_rate(60);
}

void HeliController::joystick() {
    controller_of(aircraft_obj)->set_enabled(false);
    show(joystick_anim);
    call_later("StartOnAnim", 2);
    Aircraft_Handle::Instance()->isjoystickanionce = true;
}

void HeliController::StartOnAnim() {
    controller_of(aircraft_obj)->set_enabled(true);
    hide(joystickright_anim);
}

void HeliController::ActiveGravity() {
    // Child bodies are included, so separate parts of the aircraft fall with it.
    for (RigidBody* body : aircraft_obj->get_components_in_children<RigidBody>()) body->use_gravity = true;
}

void HeliController::disapleCheckPoint() {
    if (is_baloon)
        for (size_t i = 0; i < 3; ++i) hide(baloon_cleared.at(i));
    hide(checkPointCleared);
}

void HeliController::disapleText() {
    countDown->set_enabled(false);
    if (SceneObject* characters = engine().find("characters")) characters->set_active(false);
}

void HeliController::enableUiCam() {
    show(uiCamera);
    engine().find("ChamferBox")->get_component<MeshRenderer>()->set_enabled(true);
}

void HeliController::CamFalse() {
    cam_on_Stay = engine().find("crowd_cam")->get_component<Camera>();
    cam_on_Stay->set_enabled(false);
}

void HeliController::speedo() {
    // The needle turns 200 degrees per unit of speed, so 1.4 puts it at -280.
    displayV = speed * 200;
    Quat q = uiNeedle->transform().rotation();
    uiNeedle->transform().set_euler(Vec3(q.x, q.y, -displayV));
}

void HeliController::boostButton() {
    isBoost = !isBoost;
    if (isBoost) {
        // Set at once rather than eased, though fly puts it back to zero while hold is down.
        speedBoost = 1.4f;
        hide(x1Btn);
        show(xxBtn);
    } else {
        speedBoost = 1;
        show(x1Btn);
        hide(xxBtn);
    }
}

void HeliController::pressed() {
    buttonHold = true;
}
void HeliController::notpressed() {
    buttonHold = false;
}

void HeliController::calibrate() {
    accCal->set_enabled(true);
    AccelerometerCalibrator::Calliberate();
}

void HeliController::bind(TypeBuilder<HeliController>& t) {
    RF_STATICS(t, instance, is_baloon, refill, isNotGrounded);
    RF_FIELDS(t, aircraft_obj, throtle_anim, joystick_anim, ring_anim, ring_anim1, joystickright_anim,
              planeModel, planeModel1, mCameraObj, clippingVal, rot, speed, Throttle, accCal, flyAudio, rig,
              heightVal, x1Btn, xxBtn, btnHold, isBoost, speedBoost, displayV, uiNeedle, buttonHold,
              speedForSound, joyPos, isGravity, checkPointCleared, baloon_cleared, stayTime, currentTime,
              initialTime, countDown, enableText, anim_on_Comp, cam_on_Stay, uiCamera, isThrotleanim, lands,
              isSpeedCheck, isCheckOnce, isTutoriallevel, isSpeed, isAnimationOnce);
    RF_METHODS(t, boostButton, pressed, notpressed, calibrate, joystick, StartOnAnim, getComponent,
               startSound, getMainCamera, calculateHeight, ActiveGravity, disapleCheckPoint, disapleText,
               enableUiCam, CamFalse, speedo);
}
RF_COMPONENT(HeliController)

}  // namespace rf
