// The blurred disc a turning propeller shows: a two-sided disc of radius 1 facing along z, and its
// see-through texture, denser towards the hub (where the blades cover more of each circle), with
// a paler ring where the tips pass.
#include <algorithm>
#include <cmath>

#include "content/mesh_builder.h"
#include "platform/scene/assets.h"

namespace rf {

namespace {

MeshData make_disc() {
    MeshBuilder b;
    for (bool front : {true, false}) {
        MeshBuilder side;
        side.disk({0, 0, 0}, 1, 24, true);
        // The up-facing disc turned to face +z, or -z for the back.
        b.append(side.take(),
                 MeshBuilder::place({0, 0, front ? 0.01f : -0.01f}, {front ? 90.0f : -90.0f, 0, 0}));
    }
    return b.take();
}

Image make_blur() {
    constexpr int k_size = 64;
    Image image;
    image.width = image.height = k_size;
    image.rgba.resize(size_t(k_size) * k_size * 4);
    const auto smooth = [](float e0, float e1, float x) {
        const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    };
    for (int y = 0; y < k_size; ++y) {
        for (int x = 0; x < k_size; ++x) {
            const float r = std::hypot(float(x) + 0.5f - 0.5f * k_size, float(y) + 0.5f - 0.5f * k_size) /
                            (0.5f * k_size);
            const float sweep = 0.12f + 0.16f * (1 - r);
            const float tip = smooth(0.8f, 0.88f, r) * (1 - smooth(0.9f, 0.97f, r));
            // Twice as dense as it shows: the material's alpha halves it, and 8 bits keep the steps fine.
            const float alpha =
                2 * (sweep + 0.22f * tip) * smooth(0.12f, 0.22f, r) * (1 - smooth(0.95f, 1.0f, r));
            const float shade = 0.2f + 0.5f * tip;
            uint8_t* p = &image.rgba[(size_t(y) * k_size + size_t(x)) * 4];
            p[0] = p[1] = p[2] = uint8_t(std::lround(shade * 255));
            p[3] = uint8_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
        }
    }
    return image;
}

const AssetRegistration k_disc{"propeller_disc", [] { return make_disc(); }};
const AssetRegistration k_blur{"propeller_blur", [] { return make_blur(); }};

}  // namespace

}  // namespace rf
