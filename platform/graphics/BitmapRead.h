#pragma once

#include <memory>

#include "platform/graphics/CGImage.h"

namespace platform {

// What reading a picture's bytes gave: the bitmap, or none. Without one, `TooLarge` tells a
// picture refused only for its size (a side, a PNG's area or the bytes over PictureLimits)
// from bytes that hold no picture, a broken one or one that claims more than its data holds.
struct BitmapRead {
    std::shared_ptr<const CGImage> Bitmap;
    bool TooLarge = false;

    static BitmapRead Refused(bool tooLarge) {
        BitmapRead read;
        read.TooLarge = tooLarge;
        return read;
    }
};

}  // namespace platform
