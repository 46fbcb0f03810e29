// Many copies of one mesh drawn at once: trees, rocks, houses scattered over the ground.
#pragma once
#include <memory>
#include <vector>

#include "platform/render/render.h"

namespace rf {

// One copy, written [x, y, z, heading, scale] in scene files: local position, degrees about y, size.
struct Placement {
    Vec3 position{0};
    float heading = 0;
    float scale = 1;
    bool operator==(const Placement&) const = default;
};
RF_DECLARE_CODEC(Placement)

// Draws its mesh at every placement (local to its object) in one draw, while enabled on an active
// object. Looks only: nothing collides with the copies. At the low graphics quality only the first
// `low_share` of the placements are drawn, so whoever lists them puts an even spread first. The copies
// are drawn by cells of the ground, one instanced draw per cell in view. Copies beyond `far_distance`
// from the camera take `far_mesh` instead, when it is set.
class MeshInstances : public Component {
  public:
    MeshRef mesh;
    MeshRef far_mesh;
    float far_distance = 300;  // world units
    Color color;         // tint, multiplied with the texture
    TextureRef texture;  // empty: plain colour
    bool lit = true;
    int32_t layer = 0;  // 0..31, matched against a camera's culling mask
    float specular = 0;
    std::vector<Placement> placements;
    float low_share = 0.4f;  // 0..1

    void on_create() override;
    RenderMaterial material() const {
        return {color, texture.image(), lit, false, Surface::standard, specular};
    }
    // The copies at a graphics quality in square cells of the ground, each cell's transforms with a
    // sphere (local units) around its copies; made again only when the placements change.
    struct Cell {
        std::shared_ptr<const std::vector<Mat4>> transforms;
        Vec3 centre{0};
        float radius = 0;
    };
    const std::vector<Cell>& cells(int quality);
    static void bind(TypeBuilder<MeshInstances>& t);

  private:
    std::vector<Placement> made_from_;
    float share_made_ = -1;
    std::vector<Cell> all_, low_;
};

}  // namespace rf
