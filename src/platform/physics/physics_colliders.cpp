// Collider components: their scene fields and their shapes in world units.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"
#include "platform/scene/assets.h"

namespace rf {
namespace {

float max_abs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

}  // namespace

void Collider::bind(TypeBuilder<Collider>& t) {
    RF_FIELDS(t, is_trigger);
    RF_FIELDS(t, center);
}
RF_COMPONENT(Collider)

void Collider::on_enable() {
    // Without a Physics service the collider simply stays out: physics_ remains null and
    // on_disable() has nothing to leave.
    if (Physics* physics = engine().find_service<Physics>()) physics->join(*this);
}

void Collider::on_disable() {
    if (physics_) physics_->leave(*this);
}

void BoxCollider::bind(TypeBuilder<BoxCollider>& t) {
    t.inherit<Collider>();
    RF_FIELDS(t, size);
}
RF_COMPONENT(BoxCollider)

Result<ShapeSpec> BoxCollider::shape(Vec3 scale) const {
    // A mirrored object has a negative scale; the absolute value keeps that from turning the size
    // negative.
    return ShapeSpec{.kind = ShapeKind::box, .size = size * glm::abs(scale)};
}

void SphereCollider::bind(TypeBuilder<SphereCollider>& t) {
    t.inherit<Collider>();
    RF_FIELDS(t, radius);
}
RF_COMPONENT(SphereCollider)

Result<ShapeSpec> SphereCollider::shape(Vec3 scale) const {
    // A sphere cannot stretch, so the largest axis scale counts: radius 0.5 at scale (1, -3, 2)
    // becomes 1.5.
    return ShapeSpec{.kind = ShapeKind::sphere,
                     .radius = radius * std::max(max_abs(scale.x, scale.y), std::abs(scale.z))};
}

void CapsuleCollider::bind(TypeBuilder<CapsuleCollider>& t) {
    t.inherit<Collider>();
    RF_FIELDS(t, radius);
    RF_FIELDS(t, height);
    RF_FIELDS(t, direction);
}
RF_COMPONENT(CapsuleCollider)

Result<ShapeSpec> CapsuleCollider::shape(Vec3 scale) const {
    ShapeSpec s{.kind = ShapeKind::capsule, .radius = radius, .height = height, .axis = direction};
    // Any other direction would index outside the scale. Such a capsule passes on unscaled, its
    // axis unchanged, and Physics puts it through check_shape() before use.
    if (direction >= 0 && direction <= 2) {
        // The height follows the scale along the axis, the radius the larger of the two across it.
        // For direction 1 at scale (2, 3, 1), radius 0.5 and height 2 become 1 and 6.
        int across = (direction + 1) % 3, other = (direction + 2) % 3;
        s.radius = radius * max_abs(scale[across], scale[other]);
        s.height = height * std::abs(scale[direction]);
    }
    return s;
}

void MeshCollider::bind(TypeBuilder<MeshCollider>& t) {
    t.inherit<Collider>();
    RF_FIELDS(t, mesh);
}
RF_COMPONENT(MeshCollider)

namespace {
// Data set in code wins; otherwise the named asset.
template <class Data, class Load>
Result<std::shared_ptr<const Data>> data_or_asset(const std::shared_ptr<const Data>& given,
                                                  const std::string& name, const char* what, AssetKind kind,
                                                  Load load) {
    // Given data skips the name altogether, so a wrong asset name does no harm then.
    if (given) return given;
    if (name.empty()) return bad(str(what, ": none given"));
    Result<AssetId> id = Assets::instance().resolve(name);
    if (!id) return bad(str(what, ": ", id.error().message));
    // Checked before loading, so a name of the wrong kind is reported as such and `load` only sees
    // names of its own kind.
    if (id->kind != kind) return bad(str(what, ": \"", name, "\" is not a ", asset_kind_name(kind)));
    return load(id->name);
}
}  // namespace

Result<ShapeSpec> MeshCollider::shape(Vec3 scale) const {
    auto data = data_or_asset(mesh_data, mesh, "mesh collider", AssetKind::mesh,
                              [](const std::string& n) { return Assets::instance().mesh(n); });
    if (!data) return data.take_error();
    // The scale travels beside the mesh instead of being applied to it, so the shared data stays
    // untouched and objects of different scale can use it.
    return ShapeSpec{.kind = ShapeKind::mesh, .mesh = *data, .scale = scale};
}

void TerrainCollider::bind(TypeBuilder<TerrainCollider>& t) {
    t.inherit<Collider>();
    RF_FIELDS(t, terrain);
}
RF_COMPONENT(TerrainCollider)

Result<ShapeSpec> TerrainCollider::shape(Vec3 scale) const {
    auto data = data_or_asset(heightfield, terrain, "terrain collider", AssetKind::terrain,
                              [](const std::string& n) { return Assets::instance().heightfield(n); });
    if (!data) return data.take_error();
    return ShapeSpec{.kind = ShapeKind::heightfield, .heightfield = *data, .scale = scale};
}

}  // namespace rf
