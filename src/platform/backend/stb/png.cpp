// PNG output through stb_image_write (the implementation lives in libstb).
#include "platform/render/png.h"

#include <stb_image_write.h>

#include <stdexcept>

#include "platform/core/log.h"

namespace rf {

// Writes an RGBA image to a PNG file, throwing std::runtime_error if the size and buffer disagree
// or the write fails.
void write_png(const std::string& path, const Image& image) {
    const size_t expected = size_t(image.width) * size_t(image.height) * 4;
    // The sign test is needed besides the byte count: -1 by -1 wraps to an expected size of 4
    // bytes.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        throw std::runtime_error(str("png: cannot write ", path, ": the image is ", image.width, "x",
                                     image.height, " but holds ", image.rgba.size(), " bytes instead of ",
                                     expected));
    }
    // The last argument is the row stride in bytes, with no padding between rows.
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
        throw std::runtime_error(str("png: cannot write ", path));
    }
}

}  // namespace rf
