#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/CGImage.h"

namespace platform {

// What a codec's reader fills in: the picture's rows (RGBA) and size, or, when it refuses the
// picture, whether only for its size.
struct PixelRows {
    std::vector<std::uint8_t> Rgba;
    int Width = 0;
    int Height = 0;
    bool TooLarge = false;
};

// What reading a picture's bytes gave: the bitmap, or none. Without one, `TooLarge` tells a
// picture refused only for its size (a side, a PNG's area or the bytes over PictureLimits)
// from bytes that hold no picture, a broken one or one that claims more than its data holds.
struct BitmapRead {
    std::shared_ptr<const CGImage> Bitmap;
    bool TooLarge = false;

    // The bitmap of the rows read, or the refusal.
    static BitmapRead Of(bool read, PixelRows rows) {
        BitmapRead result;
        if (read)
            result.Bitmap = std::make_shared<const CGImage>(rows.Width, rows.Height, std::move(rows.Rgba));
        else
            result.TooLarge = rows.TooLarge;
        return result;
    }
};

}  // namespace platform
