/*
 * Draws a synthetic grey camera picture pixel by pixel. Both public functions end in the same
 * renderer: one hands it a module matrix from the ZXing writer, the other hands it none, so a
 * blank frame gets the same background and noise. Nothing is kept between calls, and the result is
 * a shared, immutable image.
 */
#include "tests/support/QrFrame.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace testsupport {

namespace {

std::shared_ptr<const platform::CGImage> Render(const std::optional<ZXing::BitMatrix>& code,
                                                const QrFrameOptions& options) {
    const int w = options.width, h = options.height;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    std::mt19937 random(options.seed);
    std::uniform_int_distribution<int> noise(-options.noise, options.noise);
    const double turn = options.degrees * 3.141592653589793 / 180.0;
    const double c = std::cos(turn), s = std::sin(turn);
    const double cx = w / 2.0, cy = h / 2.0;
    // The matrix width already includes the quiet zone: 21 modules with a margin of four on both
    // sides make 29, or 203 pixels at 7 per module.
    const int side = code ? code->width() * options.modulePixels : 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Where this pixel falls on the unturned code, centred on the frame.
            const double dx = x - cx, dy = y - cy;
            // Turns the frame pixel back into the code's own axes, so each pixel gets exactly one
            // sample and the turn leaves no holes. Adding side / 2 moves the origin to the code's
            // corner: the frame's centre lands at u = v = side / 2.
            const double u = c * dx + s * dy + side / 2.0;
            const double v = -s * dx + c * dy + side / 2.0;
            int shade = 150;  // the table the code lies on
            if (code && u >= 0 && v >= 0 && u < side && v < side) {
                const int mx = static_cast<int>(u) / options.modulePixels;
                const int my = static_cast<int>(v) / options.modulePixels;
                shade = code->get(mx, my) ? 35 : 225;
            }
            // One draw per pixel, in row order and shared by the three channels, keeps the noise
            // grey and repeatable for a seed.
            const int value = std::clamp(shade + noise(random), 0, 255);
            auto* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(value);
            p[1] = static_cast<std::uint8_t>(value);
            p[2] = static_cast<std::uint8_t>(std::clamp(value + 6, 0, 255));
            p[3] = 255;
        }
    }
    return std::make_shared<const platform::CGImage>(w, h, std::move(rgba));
}

}  // namespace

std::shared_ptr<const platform::CGImage> RenderQrFrame(const std::string& text, QrFrameOptions options) {
    // The smallest symbol with a quiet zone of four modules, as printed codes have.
    auto code = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(text, 0, 0);
    return Render(std::move(code), options);
}

std::shared_ptr<const platform::CGImage> RenderBlankFrame(QrFrameOptions options) {
    return Render(std::nullopt, options);
}

}  // namespace testsupport
