/*
 * Gives mission objects their reactions to triggers, frames and timers. The landing is the one
 * linked flow: LandingTrigger takes the aircraft from its controller and physics and hands it to
 * PlaneMove, which flies it along the targets. Completion and failure pass through flags on
 * Game_Manager.
 */
#include "mission/ring_components.h"

#include "aircraft/heli_controller.h"
#include "mission/game_manager.h"
#include "platform/scene/scenes.h"

namespace rf {

void triggerEnterRing::on_start() {
    playsound = object().get_component<AudioSource>();
}

void triggerEnterRing::on_trigger_begin(Collider&) {
    playsound->play();
    engine().destroy(orangeLight.get());
}

void triggerEnterRing::bind(TypeBuilder<triggerEnterRing>& t) {
    RF_FIELDS(t, orangeLight, playsound);
}
RF_COMPONENT(triggerEnterRing)

void LandingTrigger::on_trigger_begin(Collider& other) {
    if (other.object().tag() != "Finish") return;
    SceneObject& plane = *planeObject;
    // Control and physics go first, so that neither competes with PlaneMove, which sets the
    // position directly.
    plane.get_component<HeliController>()->set_enabled(false);
    engine().destroy(plane.get_component<RigidBody>());
    engine().destroy(plane.get_component<BoxCollider>());
    PlaneMove* move = plane.get_component<PlaneMove>();
    // The path is set before enabling, because on_frame() does nothing while it is empty.
    move->target = targets;
    move->set_enabled(true);
    virtualCamera->set_active(true);
}

void LandingTrigger::bind(TypeBuilder<LandingTrigger>& t) {
    RF_FIELDS(t, planeObject, virtualCamera, targets);
}
RF_COMPONENT(LandingTrigger)

void PlaneMove::on_enable() {
    Game_Manager::Instance()->CameraOnComplete->set_active(false);
}

// Heads for the next point once within 5 units of the current one, so corners are cut. The index
// stops at the last target, which the aircraft then reaches exactly: with three targets it ends at
// 2.
void PlaneMove::on_frame() {
    if (target.empty()) return;
    const Vec3 goal = target.at(size_t(index))->transform().position();
    // Measured before this frame's step, so the test below uses the earlier position.
    distance = glm::length(goal - transform().position());
    transform().set_position(
        move_towards(transform().position(), goal, 4 * float(engine().clock().delta_time())));
    if (distance < 5 && index < int32_t(target.size()) - 1) ++index;
}

void PlaneMove::levelComplete() {
    Game_Manager::Instance()->isCompleteOnLand = true;
}

void PlaneMove::bind(TypeBuilder<PlaneMove>& t) {
    RF_FIELDS(t, target, index, distance);
    RF_METHODS(t, levelComplete);
}
RF_COMPONENT(PlaneMove)

void LevelCompleteInvoke::levelComplete() {
    Game_Manager::isComplete = true;
}

void LevelCompleteInvoke::bind(TypeBuilder<LevelCompleteInvoke>& t) {
    RF_METHODS(t, levelComplete);
}
RF_COMPONENT(LevelCompleteInvoke)

void animateArrow::on_start() {
    // The name must match the method bound below.
    call_repeating("animate_Arrow", 0.7, 0.7);
}

// Exactly one arrow is enabled after each call; as isActive starts true by default, the first call
// shows Arrow2.
void animateArrow::animate_Arrow() {
    isActive = !isActive;
    Arrow1->set_enabled(isActive);
    Arrow2->set_enabled(!isActive);
}

void animateArrow::bind(TypeBuilder<animateArrow>& t) {
    RF_FIELDS(t, Arrow1, Arrow2, isActive);
    RF_METHODS(t, animate_Arrow);
}
RF_COMPONENT(animateArrow)

void RotateProperller::on_frame() {
    // The menu is tested separately because isFailed is static and not tied to one scene's
    // lifetime.
    const bool menu = engine().service<Scenes>().current_build_index() == 1;
    transform().rotate(Vec3(0, 0, menu || !Game_Manager::isFailed ? speed : 0));
}

void RotateProperller::bind(TypeBuilder<RotateProperller>& t) {
    RF_FIELDS(t, speed);
}
RF_COMPONENT(RotateProperller)

}  // namespace rf
