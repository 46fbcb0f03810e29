#include "aircraft/collision_detect.h"

#include "aircraft/heli_controller.h"
#include "mission/game_manager.h"
#include "platform/services/input.h"
#include "platform/services/prefs_service.h"

namespace rf {
namespace {
// A solid contact names the object of the body the other collider moves with (the sea's surface
// belongs to the sea), or the collider's own object when it has no body.
const std::string& contact_tag(const Contact& contact) {
    const RigidBody* body = contact.other->attached_rigid_body();
    return body ? body->object().tag() : contact.other->object().tag();
}
}  // namespace

void collisionDetect::on_create() {
    instance = this;
}

void collisionDetect::on_start() {
    planeRgb = planeObj->get_component<RigidBody>();
}

void collisionDetect::on_trigger_begin(Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == "Speed") HeliController::Instance()->isSpeed = true;
    if (tag == "Direction") {
        textMessage->set_active(true);
        SoundManager->set_active(true);
        // The warning's delayed "Warning" step names no operation, so nothing hides it.
        call_later("Warning", 2);
    }
}

void collisionDetect::on_contact_begin(Contact& contact) {
    // A won run stays won: an aircraft that falls onto the ground after the clear does not fail it.
    if (!contact.other || Game_Manager::isComplete) return;
    const std::string& tag = contact_tag(contact);
    // The pad shakes once, on the contact that ends the run.
    if ((tag == "Environment" || tag == "Coll") && !Game_Manager::isFailed)
        engine().service<Input>().rumble(1, 0.5);
    if (tag == "Environment") {
        engine().service<Prefs>().set_int("Failed", 1);
        Game_Manager::isFailed = true;
        isWaterDetected = true;
        planeRgb->use_gravity = true;
    } else if (tag == "Coll") {
        engine().service<Prefs>().set_int("Failed", 1);
        Game_Manager::isFailed = true;
        isWaterDetected = false;
        planeRgb->use_gravity = true;
        const Vec3 force = transform().position();
        for (RigidBody* body : planeRgb->object().get_components_in_children<RigidBody>()) {
            body->use_gravity = true;
            body->add_force_at_position(force, Vec3(-5, 0, 0));
        }
    }
}

void collisionDetect::bind(TypeBuilder<collisionDetect>& t) {
    RF_STATICS(t, instance, isWaterDetected);
    RF_FIELDS(t, planeObj, SoundManager, textMessage, planeRgb);
}
RF_COMPONENT(collisionDetect)

void PlaneCrash::on_contact_begin(Contact& contact) {
    if (!contact.other) return;
    const std::string& tag = contact_tag(contact);
    if (tag != "Environment" && tag != "Coll") return;
    if (auto* box = planeObj->get_component_in_children<BoxCollider>()) {
        box->set_enabled(true);
        box->is_trigger = true;
    }
}

void PlaneCrash::bind(TypeBuilder<PlaneCrash>& t) {
    RF_FIELDS(t, planeObj);
}
RF_COMPONENT(PlaneCrash)

}  // namespace rf
