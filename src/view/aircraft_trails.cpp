// Trails switched by the flight: the controller's boost and the aircraft's bank and speed.
#include "view/aircraft_trails.h"

#include <cmath>
#include <optional>

#include "aircraft/heli_controller.h"
#include "platform/render/render.h"

namespace rf {
namespace {

const SceneObject* child_named(const SceneObject& parent, std::string_view name) {
    for (const auto& child : parent.children())
        if (child->name() == name) return child.get();
    return nullptr;
}

// The point of a part's mesh that lies farthest along `direction`, in the frame of `frame`.
std::optional<Vec3> extreme(const SceneObject* part, const SceneObject& frame, Vec3 direction) {
    const MeshRenderer* renderer = part ? part->get_component<MeshRenderer>() : nullptr;
    const MeshData* mesh = renderer ? renderer->mesh.mesh().get() : nullptr;
    if (!mesh || mesh->positions.empty()) return std::nullopt;
    std::optional<Vec3> best;
    for (Vec3 p : mesh->positions) {
        // Goes through world space, so the part's own placement, rotation and scale under the
        // model are counted in the result.
        const Vec3 here = frame.transform().inverse_transform_point(part->transform().transform_point(p));
        if (!best || glm::dot(here, direction) > glm::dot(*best, direction)) best = here;
    }
    return best;
}

}  // namespace

void AircraftTrails::on_start() {
    // Without this the first frame would measure its speed from the origin and could switch the
    // trails on for an aircraft standing still.
    last_position_ = transform().position();
    controller_ = object().get_component<HeliController>();
}

void AircraftTrails::fit_to(const SceneObject& model) {
    // Noted before the parts are looked up, so a model that lacks them is not searched again each
    // frame; its trails keep the places they had.
    fitted_ = &model;
    const char* wings[] = {"WingL", "WingR"};
    for (size_t i = 0; i < wingtips.size() && i < 2; ++i)
        if (wingtips[i])
            if (auto tip = extreme(child_named(model, wings[i]), object(), Vec3(i == 0 ? -1 : 1, 0, 0)))
                wingtips[i]->transform().set_local_position(*tip);
    // Just behind the end of the body, on its axis.
    if (boostSmoke)
        if (auto tail = extreme(child_named(model, "Fuselage"), object(), Vec3(0, 0, -1)))
            boostSmoke->transform().set_local_position(Vec3(0, tail->y, tail->z - 0.3f));
}

void AircraftTrails::on_late_frame() {
    // Comes before the pause check, so a model swapped while time stands still is fitted at once.
    if (models)
        for (const auto& model : models->children())
            if (model->active_self() && model.get() != fitted_) fit_to(*model);
    const float dt = float(engine().clock().delta_time());
    if (dt <= 0) return;  // paused: the trails hold still
    const Vec3 here = transform().position();
    // Speed comes from the distance covered since the last frame: 0.5 units in 0.02 s is 25 units
    // per second, above the default 12. The early return above also keeps this division away from
    // zero.
    const bool moving = glm::length(here - last_position_) / dt >= minSpeed;
    last_position_ = here;
    if (boostSmoke) boostSmoke->emitting = moving && controller_ && controller_->isBoost;
    float bank = transform().euler().z;
    // Brings a bank given as 0 to 360 degrees to a signed one: 350 becomes -10, whose size of 10
    // passes the default hardBank of 9, where a slight -5 does not.
    if (bank > 180) bank -= 360;
    for (const Ref<TrailRenderer>& tip : wingtips)
        if (tip) tip->emitting = moving && std::abs(bank) >= hardBank;
}

void AircraftTrails::bind(TypeBuilder<AircraftTrails>& t) {
    RF_FIELDS(t, boostSmoke, wingtips, models, hardBank, minSpeed);
}
RF_COMPONENT(AircraftTrails)

}  // namespace rf
