// The arcade flight model of the player's aircraft: speed from the throttle and boost, stick to
// pitch, bank and heading, altitude limits, engine stop in the air, pickups through its trigger
// volume, the landing-pad stop, the tutorial prompts and the HUD speed needle.
#pragma once
#include <vector>

#include "aircraft/accelerometer_calibrator.h"
#include "aircraft/aircraft_handling.h"
#include "aircraft/control_settings.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/animator.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace rf {

class HeliController : public Component {
  public:
    static inline Ref<HeliController> instance;
    static HeliController* Instance() { return instance.get(); }
    static inline bool is_baloon = false;
    static inline bool refill = false;
    static inline bool isNotGrounded = false;

    Ref<SceneObject> aircraft_obj, throtle_anim, joystick_anim, ring_anim, ring_anim1, joystickright_anim,
        planeModel, planeModel1;
    Ref<Camera> mCameraObj;
    float clippingVal = 0;
    Vec3 rot{0};
    float speed = 0;
    Ref<Slider> Throttle;
    Ref<AccelerometerCalibrator> accCal;
    Ref<AudioSource> flyAudio;
    Ref<RigidBody> rig;
    float heightVal = 0;
    Ref<SceneObject> x1Btn, xxBtn, btnHold;
    bool isBoost = false;
    float speedBoost = 1;
    float displayV = 0;
    Ref<SceneObject> uiNeedle;
    bool buttonHold = false;
    float speedForSound = 0;
    Vec2 joyPos{0};
    bool isGravity = false;
    Ref<SceneObject> checkPointCleared;
    std::vector<Ref<SceneObject>> baloon_cleared;
    float stayTime = 13;
    bool currentTime = true;
    float initialTime = 0;
    Ref<Text> countDown;
    bool enableText = true;
    Ref<Animator> anim_on_Comp;
    Ref<Camera> cam_on_Stay;
    Ref<SceneObject> uiCamera;
    bool isThrotleanim = false;
    bool lands = false;
    bool isSpeedCheck = false;
    bool isCheckOnce = true;
    bool isTutoriallevel = false;
    bool isSpeed = false;
    bool isAnimationOnce = true;

    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_trigger_begin(Collider& other) override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_end(Collider& other) override;
    void on_contact_begin(Contact& contact) override;
    void on_gui() override;

    void boostButton();
    void pressed();
    void notpressed();
    void calibrate();
    void joystick();
    void StartOnAnim();
    void getComponent();
    void startSound();
    void getMainCamera();
    void calculateHeight();
    void ActiveGravity();
    void disapleCheckPoint();
    void disapleText();
    void enableUiCam();
    void CamFalse();
    void speedo();

    static void bind(TypeBuilder<HeliController>& t);

    // The player's settings, read when the controller starts.
    const ControlSettings& controls() const { return controls_; }
    // The key help (F1) is showing.
    bool help_shown() const { return help_shown_; }
    // The stick as the settings shape it, with the device's tilt added when tilt steers.
    Vec2 steering() const;

  private:
    void fly(float dt);
    void take_commands(float dt);
    void mirror_hud();
    ControlSettings controls_;
    AircraftHandling handling_;
    bool help_shown_ = false;
};

}  // namespace rf
