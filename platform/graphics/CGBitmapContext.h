#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/CGGeometry.h"
#include "platform/graphics/CGImage.h"
#include "platform/graphics/ImageOrientation.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// Where alpha sits in a pixel of a bitmap context and whether colours are premultiplied.
enum class CGImageAlphaInfo { PremultipliedFirst };

// A bitmap in memory of its own that pictures are drawn into with cairo: 8 bits per
// component, device RGB, alpha premultiplied and stored first in each 32-bit pixel. The
// origin is the top-left corner. Starts fully transparent. Main-thread use, like the
// toolkit's contexts; not shared between threads.
class CGBitmapContext {
  public:
    // Throws std::invalid_argument for a layout other than 8 bits per component with at least
    // 4 bytes per pixel in rows of a multiple of 4 bytes, or a size outside 1 to 16384.
    CGBitmapContext(int width, int height, int bitsPerComponent, std::size_t bytesPerRow,
                    CGImageAlphaInfo alphaInfo);
    ~CGBitmapContext();
    CGBitmapContext(const CGBitmapContext&) = delete;
    CGBitmapContext& operator=(const CGBitmapContext&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitsPerComponent() const { return 8; }
    std::size_t BytesPerRow() const { return bytesPerRow_; }
    CGImageAlphaInfo AlphaInfo() const { return CGImageAlphaInfo::PremultipliedFirst; }

    // Draws the whole picture scaled to fill the rectangle (the aspect ratio is not kept and
    // nothing is cropped), turned by the orientation first so that it shows upright. A picture
    // much larger than the rectangle is first reduced toward it (each pixel the mean of its
    // block): drawing costs about the drawn size, whatever the picture's.
    void DrawImage(const CGRect& rect, const CGImage& image,
                   ImageOrientation orientation = ImageOrientation::Up);

    // A copy of the bitmap as it is now (straight alpha).
    std::shared_ptr<const CGImage> ToImage() const;

  private:
    int width_;
    int height_;
    std::size_t bytesPerRow_;
    std::vector<std::uint8_t> memory_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cairo_ = nullptr;
};

}  // namespace platform
