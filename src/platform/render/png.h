// Writes an Image as a PNG file (texture dumps, screenshots).
#pragma once
#include <string>

#include "platform/scene/asset_data.h"

namespace rf {

// Throws std::runtime_error naming the path when the image is malformed or the file cannot be written.
void write_png(const std::string& path, const Image& image);

}  // namespace rf
