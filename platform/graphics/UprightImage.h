#pragma once

#include <memory>

#include "platform/graphics/CGImage.h"
#include "platform/graphics/ImageOrientation.h"

namespace platform {

// The bitmap turned by the orientation so that it stands upright, pixel for pixel: the same
// bitmap when it already does, else one new bitmap of its size (no drawing surface, no
// filtering). For what is written out without an orientation of its own, such as a PNG.
std::shared_ptr<const CGImage> UprightImage(const std::shared_ptr<const CGImage>& image,
                                            ImageOrientation orientation);

}  // namespace platform
