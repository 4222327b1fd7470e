#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Immutable bitmap: 8-bit RGBA pixels, straight (not premultiplied) alpha, rows top to bottom.
class CGImage {
  public:
    struct Pixel {
        std::uint8_t R = 0, G = 0, B = 0, A = 0;
        bool operator==(const Pixel&) const = default;
    };

    // Throws std::invalid_argument when the pixel buffer does not hold width x height pixels.
    CGImage(int width, int height, std::vector<std::uint8_t> rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::size_t BytesPerRow() const { return static_cast<std::size_t>(width_) * 4; }
    const std::vector<std::uint8_t>& Rgba() const { return rgba_; }
    // Throws std::out_of_range outside the bitmap.
    Pixel PixelAt(int x, int y) const;

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace platform
