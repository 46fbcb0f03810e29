// The islands for the menu's backdrop: the missions' very heightfield, meshed at every other sample.
// Seen from afar under a veil it looks the same, for a quarter of the vertices in the menu's memory.
#include "content/terrain.h"
#include "platform/scene/assets.h"

namespace rf {

namespace {

HeightfieldData every_other_sample(const HeightfieldData& full) {
    HeightfieldData half;
    half.columns = (full.columns + 1) / 2;
    half.rows = (full.rows + 1) / 2;
    half.cell_size = full.cell_size * 2;
    half.heights.reserve(size_t(half.columns) * size_t(half.rows));
    for (int r = 0; r < half.rows; ++r)
        for (int c = 0; c < half.columns; ++c)
            half.heights.push_back(
                full.at(std::min(2 * c, full.columns - 1), std::min(2 * r, full.rows - 1)));
    return half;
}

const AssetRegistration k_island_backdrop{
    "island_backdrop",
    [] { return heightfield_mesh(every_other_sample(*Assets::instance().heightfield("island"))); }};

}  // namespace

}  // namespace rf
