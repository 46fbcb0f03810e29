// Collects the waypoint loop in hierarchy order, depth first, the object itself first.
#include "view/waypoint_cam.h"

namespace rf {
namespace {

void collect_active(SceneObject& object, std::vector<Ref<SceneObject>>& out) {
    out.emplace_back(&object);
    for (auto& child : object.children())
        if (child->active_self()) collect_active(*child, out);
}

}  // namespace

void WaypointCam::on_create() {
    std::vector<Ref<SceneObject>> found;
    collect_active(object(), found);
    waypoints = std::move(found);
}

void WaypointCam::bind(TypeBuilder<WaypointCam>& t) {
    RF_STATICS(t, waypoints);
}

RF_COMPONENT(WaypointCam)

}  // namespace rf
