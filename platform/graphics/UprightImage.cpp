/*
 * Turns a stored bitmap upright by walking the output row by row and copying, for each output
 * pixel, the one stored pixel that belongs there. Going from output to source fills the new buffer
 * front to back without gaps. The source bitmap is left as it is, and one that already stands
 * upright is handed back shared, not copied.
 */
#include "platform/graphics/UprightImage.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace platform {

std::shared_ptr<const CGImage> UprightImage(const std::shared_ptr<const CGImage>& image,
                                            ImageOrientation orientation) {
    if (!image) throw std::invalid_argument("no bitmap to turn upright");
    if (orientation == ImageOrientation::Up) return image;
    const int w = image->Width();
    const int h = image->Height();
    // A quarter turn swaps the sides, so a 3 by 2 bitmap comes out 2 by 3. The byte count stays
    // the same, which is why the output buffer can take the source's size.
    const bool turned = SwapsDimensions(orientation);
    const int outWidth = turned ? h : w;
    const int outHeight = turned ? w : h;
    const std::uint8_t* source = image->Rgba().data();
    std::vector<std::uint8_t> rgba(image->Rgba().size());
    std::uint8_t* out = rgba.data();
    // The stored pixel (u, v) that shows at (x, y) of the upright picture.
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x, out += 4) {
            int u = x, v = y;
            switch (orientation) {
                case ImageOrientation::UpMirrored:
                    u = w - 1 - x;
                    break;
                case ImageOrientation::Down:
                    u = w - 1 - x;
                    v = h - 1 - y;
                    break;
                case ImageOrientation::DownMirrored:
                    v = h - 1 - y;
                    break;
                case ImageOrientation::LeftMirrored:
                    u = y;
                    v = x;
                    break;
                // With w = 3 and h = 2, output (0, 0) takes stored (0, 1): the bottom left pixel
                // moves to the top left.
                case ImageOrientation::Right:
                    u = y;
                    v = h - 1 - x;
                    break;
                case ImageOrientation::RightMirrored:
                    u = w - 1 - y;
                    v = h - 1 - x;
                    break;
                case ImageOrientation::Left:
                    u = w - 1 - y;
                    v = x;
                    break;
                case ImageOrientation::Up:
                default:
                    break;
            }
            std::memcpy(out, source + (static_cast<std::size_t>(v) * w + u) * 4, 4);
        }
    }
    return std::make_shared<const CGImage>(outWidth, outHeight, std::move(rgba));
}

}  // namespace platform
