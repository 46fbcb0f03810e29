// Instanced meshes: their placements' codec and the transforms handed to the frame.
#include "platform/render/mesh_instances.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "platform/core/codec.h"

namespace rf {
namespace {
// Reads and writes placements as five-number arrays and turns them into transforms grouped by
// ground cell. Decoding checks all five numbers before it touches the output, so a failure leaves
// the placement as it was. Once created, a component registers with the renderer; cells() then
// builds the full and the low-quality sets together and reuses them until the placements or the
// share change.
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

namespace {
constexpr float k_cell = 256;       // world units per side of a cell
constexpr float k_prop_reach = 16;  // how far a copy reaches from its position, at scale 1

// Groups placements by cell, in their listed order within each.
std::vector<MeshInstances::Cell> cells_of(const std::vector<Placement>& placements) {
    // Cells are keyed by floor, not truncation, so x = -10 falls in cell -1 instead of sharing
    // cell 0 with x = 10. The pointers refer into the caller's list, which must stay put until the
    // transforms are made.
    std::map<std::pair<int, int>, std::vector<const Placement*>> by_cell;
    for (const Placement& p : placements)
        by_cell[{int(std::floor(p.position.x / k_cell)), int(std::floor(p.position.z / k_cell))}].push_back(
            &p);
    std::vector<MeshInstances::Cell> out;
    for (const auto& [key, members] : by_cell) {
        auto transforms = std::make_shared<std::vector<Mat4>>();
        Vec3 low(1e30f), high(-1e30f);
        float reach = 0;
        for (const Placement* p : members) {
            // Built so that a copy is scaled first, then turned about y, then moved to its
            // position.
            Mat4 m = glm::translate(Mat4(1.0f), p->position);
            m = glm::rotate(m, glm::radians(p->heading), Vec3(0, 1, 0));
            transforms->push_back(glm::scale(m, Vec3(p->scale)));
            low = glm::min(low, p->position);
            high = glm::max(high, p->position);
            reach = std::max(reach, k_prop_reach * p->scale);
        }
        const Vec3 centre = (low + high) * 0.5f;
        // Half the diagonal of the positions' box plus the largest reach: copies at (0, 0, 0) and
        // (60, 0, 80) with scales 1 and 2 give 50 + 32 = 82.
        out.push_back({std::move(transforms), centre, glm::length(high - centre) + reach});
    }
    return out;
}
}  // namespace

const std::vector<MeshInstances::Cell>& MeshInstances::cells(int quality) {
    // Compares the whole list with a saved copy, so edits made directly to the public field are
    // noticed. The saved share starts at -1, which no share in 0..1 equals, so the first call
    // builds. A rebuild replaces the contents of the vectors returned earlier.
    if (placements != made_from_ || low_share != share_made_) {
        const size_t low =
            size_t(std::lround(double(std::clamp(low_share, 0.0f, 1.0f)) * double(placements.size())));
        all_ = cells_of(placements);
        low_ = cells_of({placements.begin(), placements.begin() + ptrdiff_t(low)});
        made_from_ = placements;
        share_made_ = low_share;
    }
    return quality == 0 ? low_ : all_;
}

void MeshInstances::bind(TypeBuilder<MeshInstances>& t) {
    RF_FIELDS(t, mesh, far_mesh, far_distance, color, texture, lit, layer, specular, placements, low_share);
}
RF_COMPONENT(MeshInstances)

}  // namespace rf
