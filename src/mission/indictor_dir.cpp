// Direction indicator of the level layouts.
#include "mission/indictor_dir.h"

namespace rf {

void indictorDir::on_frame() {
    player = player_obj->transform().position();
    for (const Ref<SceneObject>& target : targets) {
        angleVal = angle_between(player, target->transform().forward());
        // The first two angles take the rotation's quaternion components as they are; for an
        // indicator that only turns about z both are 0.
        Quat q = transform().rotation();
        transform().set_euler({q.x, q.y, angleVal - 90});
    }
}

void indictorDir::bind(TypeBuilder<indictorDir>& t) {
    RF_FIELDS(t, targets, player_obj, player, angleVal);
}

RF_COMPONENT(indictorDir)

}  // namespace rf
