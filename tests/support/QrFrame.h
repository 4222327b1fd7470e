#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/CGImage.h"

namespace testsupport {

// A camera frame holding a QR code, as a phone held in front of a printed code would see it:
// the code made by zxing-cpp's writer, scaled, turned a little, on a grey background with
// noise. Drawn by nearest-neighbour sampling.
struct QrFrameOptions {
    int width = 1280;
    int height = 720;
    int modulePixels = 7;     // size of one module
    double degrees = 4;       // turn around the frame's centre
    int noise = 24;           // +/- per pixel
    std::uint32_t seed = 11;  // the noise repeats per seed
};

std::shared_ptr<const platform::CGImage> RenderQrFrame(const std::string& text, QrFrameOptions options = {});
// A frame of the same kind with no code on it.
std::shared_ptr<const platform::CGImage> RenderBlankFrame(QrFrameOptions options = {});

}  // namespace testsupport
