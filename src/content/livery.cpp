// Palette textures and per-triangle paint.
#include "content/livery.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/check.h"

namespace rf {

namespace {
// Colours sit in a small grid of swatches, and a mesh is coloured by pointing its uvs at them.
// palette_image and swatch_uv number the slots alike, row by row, so a change to one layout needs
// the same change in the other. paint asks its callback for a slot per triangle, then replaces the
// mesh with a rebuilt one whose old uvs are gone.
constexpr int k_swatch_pixels = 4;
}  // namespace

Image palette_image(const std::vector<Color>& colours) {
    RF_CHECK(colours.size() <= size_t(k_palette_side * k_palette_side), "a palette holds 16 colours");
    Image image;
    image.width = image.height = k_palette_side * k_swatch_pixels;
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    // Clamping comes first because 1.2 would otherwise round to 306 and wrap in a byte.
    const auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Both divisions must truncate before the row is multiplied: pixel (9, 5) gives 1 * 4
            // + 2, slot 6.
            const size_t slot = size_t((y / k_swatch_pixels) * k_palette_side + x / k_swatch_pixels);
            const Color c = slot < colours.size() ? colours[slot] : Color{0, 0, 0, 1};
            uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = byte(c.a);
        }
    }
    return image;
}

Vec2 swatch_uv(int slot) {
    RF_CHECK(slot >= 0 && slot < k_palette_side * k_palette_side, "no swatch ", slot);
    return {(float(slot % k_palette_side) + 0.5f) / float(k_palette_side),
            (float(slot / k_palette_side) + 0.5f) / float(k_palette_side)};
}

void paint(MeshData& mesh, const Paint& slot_of) {
    MeshData out;
    // Keyed by old vertex and slot, so neighbours of one colour still share a vertex while a
    // corner between two colours gets a copy for each.
    std::map<std::pair<uint32_t, int>, uint32_t> copies;
    const auto copy = [&](uint32_t v, int slot) {
        const auto [it, fresh] = copies.try_emplace({v, slot}, uint32_t(out.positions.size()));
        if (fresh) {
            out.positions.push_back(mesh.positions[v]);
            out.normals.push_back(mesh.normals[v]);
            out.uvs.push_back(swatch_uv(slot));
        }
        return it->second;
    };
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const Vec3 pa = mesh.positions[a], pb = mesh.positions[b], pc = mesh.positions[c];
        const Vec3 face = glm::cross(pb - pa, pc - pa);
        const float length = glm::length(face);
        // A triangle without area has no direction; the callback then gets a zero normal instead
        // of the result of dividing by zero.
        const int slot = slot_of((pa + pb + pc) / 3.0f, length > 0 ? face / length : Vec3(0));
        out.indices.insert(out.indices.end(), {copy(a, slot), copy(b, slot), copy(c, slot)});
    }
    mesh = std::move(out);
}

}  // namespace rf
