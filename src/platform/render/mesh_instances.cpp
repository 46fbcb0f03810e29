// Instanced meshes: their placements' codec and the transforms handed to the frame.
#include "platform/render/mesh_instances.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/codec.h"

namespace rf {
namespace {
Result<void> decode_placement(const Json& j, Placement& v, const CodecContext&) {
    if (!j.is_array() || j.size() != 5) return bad("expected [x, y, z, heading, scale]");
    float f[5];
    for (size_t i = 0; i < 5; ++i)
        if (!detail::finite_float(j[i], f[i])) return bad(str("[", i, "]: expected a number of float range"));
    if (f[4] <= 0) return bad(str("[4]: the scale must be above 0, not ", f[4]));
    v = {{f[0], f[1], f[2]}, f[3], f[4]};
    return {};
}

Json encode_placement(const Placement& v, const CodecContext&) {
    return Json::array({v.position.x, v.position.y, v.position.z, v.heading, v.scale});
}
}  // namespace

RF_DEFINE_CODEC(Placement, "placement", decode_placement, encode_placement)

void MeshInstances::on_create() {
    engine().service<Renderer>().add(*this);
}

std::shared_ptr<const std::vector<Mat4>> MeshInstances::transforms(int quality) {
    if (!all_ || placements != made_from_ || low_share != share_made_) {
        auto all = std::make_shared<std::vector<Mat4>>();
        all->reserve(placements.size());
        for (const Placement& p : placements) {
            Mat4 m = glm::translate(Mat4(1.0f), p.position);
            m = glm::rotate(m, glm::radians(p.heading), Vec3(0, 1, 0));
            all->push_back(glm::scale(m, Vec3(p.scale)));
        }
        const size_t low =
            size_t(std::lround(double(std::clamp(low_share, 0.0f, 1.0f)) * double(all->size())));
        low_ = std::make_shared<const std::vector<Mat4>>(all->begin(), all->begin() + ptrdiff_t(low));
        all_ = std::move(all);
        made_from_ = placements;
        share_made_ = low_share;
    }
    return quality == 0 ? low_ : all_;
}

void MeshInstances::bind(TypeBuilder<MeshInstances>& t) {
    RF_FIELDS(t, mesh, color, texture, lit, layer, specular, placements, low_share);
}
RF_COMPONENT(MeshInstances)

}  // namespace rf
