/*
 * Copies the aircraft's visible meshes into a separate object tree and moves that tree along
 * recorded poses. Calling show builds the parts once in the aircraft's own frame, so place only
 * has to move their root. The root handle and the pose list are filled and cleared as a pair, and
 * place relies on this: a live root means at least one pose.
 */
#include "replay/ghost.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/render.h"

namespace rf {
namespace {
constexpr Color k_ghost_tint{0.75f, 0.9f, 1.0f, 0.38f};
}

void Ghost::show(Engine& engine, SceneObject& aircraft, std::vector<ReplayPose> poses) {
    remove(engine);
    if (poses.empty()) return;
    poses_ = std::move(poses);
    SceneObject* root = engine.create_object("Ghost");
    engine.keep_alive(root);
    const Transform& base = aircraft.transform();
    const Quat inverse = glm::inverse(base.rotation());
    std::vector<SceneObject*> stack{&aircraft};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Skips the whole subtree, since children are pushed only after this check.
        if (!o->active_in_hierarchy()) continue;
        for (auto& child : o->children()) stack.push_back(child.get());
        auto* looks = o->get_component<MeshRenderer>();
        if (!looks || !looks->enabled()) continue;
        SceneObject* part = engine.create_object(o->name(), root);
        // The parts hang flat under the root, so each takes its world pose relative to the
        // aircraft and its full world scale.
        part->transform().set_local_position(inverse * (o->transform().position() - base.position()));
        part->transform().set_local_rotation(inverse * o->transform().rotation());
        part->transform().set_local_scale(o->transform().lossy_scale());
        auto* copy = part->add_component<MeshRenderer>();
        copy->mesh = looks->mesh;
        copy->layer = looks->layer;
        copy->lit = true;
        copy->transparent = true;
        copy->color = k_ghost_tint;
    }
    root_ = root;
    place(0);
}

void Ghost::place(double seconds) {
    SceneObject* root = root_.get();
    if (!root) return;
    // After its last pose the best run's aircraft stays where it ended.
    const double at = std::clamp(seconds / ReplayRun::pose_interval, 0.0, double(poses_.size() - 1));
    // At 2.5 intervals this blends poses 2 and 3 half and half; on the last pose j equals i, so no
    // index runs past the end.
    const auto i = size_t(std::floor(at));
    const size_t j = std::min(i + 1, poses_.size() - 1);
    const auto t = float(at - double(i));
    root->transform().set_position(glm::mix(poses_[i].position, poses_[j].position, t));
    root->transform().set_rotation(glm::slerp(poses_[i].rotation, poses_[j].rotation, t));
}

void Ghost::remove(Engine& engine) {
    if (SceneObject* root = root_.get()) engine.destroy(root);
    root_.reset();
    poses_.clear();
}

}  // namespace rf
