// Paint for aircraft: a palette texture of colour swatches, and meshes whose triangles each take
// the uv of one swatch. One mesh and one texture so carry a whole livery, in a single draw.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/asset_data.h"

namespace rf {

// Swatches per side of the palette texture: 16 colours at most.
inline constexpr int k_palette_side = 4;

// The colours in swatches of 4 x 4 pixels, row by row; unused swatches are black.
Image palette_image(const std::vector<Color>& colours);
// The middle of a swatch. A triangle with one uv at all its corners samples no other colour, at
// any distance: its uv does not change across it, so the sampler stays on the full-size image.
Vec2 swatch_uv(int slot);

// Picks a swatch for a triangle from its centre and its face normal.
using Paint = std::function<int(Vec3 centre, Vec3 normal)>;
// Gives every triangle the uv of its swatch; vertices shared across swatches are split.
void paint(MeshData& mesh, const Paint& slot_of);

}  // namespace rf
