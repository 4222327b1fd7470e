/*
 * Checks a pixel buffer against its claimed size once, at construction, so a later lookup only has
 * to check its coordinates.
 */
#include "platform/graphics/CGImage.h"

#include <stdexcept>

namespace platform {

CGImage::CGImage(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {
    if (width < 0 || height < 0) throw std::invalid_argument("negative bitmap size");
    if (rgba_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw std::invalid_argument("pixel buffer does not match the bitmap size");
}

CGImage::Pixel CGImage::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside the bitmap");
    // Rows come first, four bytes a pixel: in a bitmap 10 wide, (3, 2) starts at byte (2 * 10 + 3)
    // * 4 = 92.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4;
    return {rgba_[at], rgba_[at + 1], rgba_[at + 2], rgba_[at + 3]};
}

}  // namespace platform
