// Tilt calibration against the device's acceleration.
#include "aircraft/accelerometer_calibrator.h"
#include "game_fixture.h"
#include "platform/core/codec.h"

namespace rf {
namespace {

using test::expect_near;

struct Calibration : test::GameTest {
    // The device reports `g` from the next frame on.
    void hold(Vec3 g, double seconds = 1.0 / 60) {
        input().acceleration(g);
        run(seconds);
    }
};

TEST_F(Calibration, AStillDeviceReadsZeroAfterCalibrating) {
    // The pose is set before the load because the first reading the scene sees becomes the resting
    // pose.
    input().acceleration({0.1f, -0.6f, -0.8f});
    load("aircraft.json");
    run(0.5);
    expect_near(AccelerometerCalibrator::FirstInput, {0.1f, -0.6f, -0.8f});
    expect_near(AccelerometerCalibrator::CalliberatedInput, {0, 0, 0});
    hold({0.3f, -0.6f, -0.7f});
    // The result is the reading minus the resting pose, axis by axis: 0.3 - 0.1 = 0.2, -0.6 + 0.6
    // = 0 and -0.7 + 0.8 = 0.1.
    expect_near(AccelerometerCalibrator::CalliberatedInput, {0.2f, 0, 0.1f});
}

TEST_F(Calibration, OnlyTheLastOfTwoCalibrationsCounts) {
    load("aircraft.json");
    hold({0, 0, -1});
    hold({0.5f, 0, -0.8f});
    AccelerometerCalibrator::Calliberate();
    hold({0, -0.5f, -0.8f});
    // This replaces the resting pose (0.5, 0, -0.8) with (0, -0.5, -0.8). If the two added up, the
    // unchanged pose held next would not read zero.
    AccelerometerCalibrator::Calliberate();
    hold({0, -0.5f, -0.8f}, 0.5);
    expect_near(AccelerometerCalibrator::CalliberatedInput, {0, 0, 0});
    hold({0.1f, -0.5f, -0.8f});
    expect_near(AccelerometerCalibrator::CalliberatedInput, {0.1f, 0, 0});
}

TEST_F(Calibration, ADisabledCalibratorKeepsTheReadingUntilTheButtonEnablesAndCalibrates) {
    load("aircraft.json");
    auto& aircraft = component<AccelerometerCalibrator>("Aircraft");
    hold({0.2f, 0, -0.9f});
    aircraft.set_enabled(false);
    AccelerometerCalibrator::CalliberatedInput = {0, 0, 0};  // what the end-of-mission buttons do
    // Half a second of a clearly different tilt would overwrite the zero if the disabled component
    // still updated the static value.
    hold({0.7f, 0.1f, -0.5f}, 0.5);
    expect_near(AccelerometerCalibrator::CalliberatedInput, {0, 0, 0});

    // The calibration button: enable, then take the resting pose.
    aircraft.set_enabled(true);
    // The pose taken is the one still held, (0.7, 0.1, -0.5), so the next reading differs by 0.2 -
    // 0.1 = 0.1 in y alone.
    AccelerometerCalibrator::Calliberate();
    hold({0.7f, 0.2f, -0.5f});
    expect_near(AccelerometerCalibrator::CalliberatedInput, {0, 0.1f, 0});
}

TEST_F(Calibration, TheNextSceneTakesItsStartingPoseAsTheRestingPose) {
    load("aircraft.json");
    hold({0.4f, 0, -0.9f});
    AccelerometerCalibrator::CalliberatedInput = {0, 0, 0};
    // The new pose must be in place before the second load. The static resting pose still comes
    // from the first scene, and the check shows that the new scene replaces it.
    input().acceleration({-0.3f, 0.2f, -0.9f});
    load("aircraft.json");
    run(1.0 / 60);
    expect_near(AccelerometerCalibrator::FirstInput, {-0.3f, 0.2f, -0.9f});
    expect_near(AccelerometerCalibrator::CalliberatedInput, {0, 0, 0});
}

TEST_F(Calibration, CalibrateIsCallableByName) {
    load("aircraft.json");
    hold({0.25f, 0, -0.95f});
    // The call goes to the component on another object, yet the result shows in the static
    // FirstInput, which all calibrators share.
    ASSERT_TRUE(invoke_method(component<AccelerometerCalibrator>("Spare"), "Calliberate", Json::array()));
    expect_near(AccelerometerCalibrator::FirstInput, {0.25f, 0, -0.95f});
}

}  // namespace
}  // namespace rf
