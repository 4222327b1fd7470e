/*
 * Hands a frame's pixels to ZXing under one fixed set of hints and turns a valid result into its
 * text and format name.
 */
#include "platform/sensors/BarcodeDecoder.h"

#include <ZXing/ReadBarcode.h>

namespace platform {

namespace {

// Built once, on the first decode; C++ makes that initialisation thread-safe, so concurrent
// decodes can share the hints.
const ZXing::DecodeHints& Hints() {
    static const ZXing::DecodeHints hints = [] {
        ZXing::DecodeHints h;
        h.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::EAN13 |
                     ZXing::BarcodeFormat::UPCA | ZXing::BarcodeFormat::UPCE | ZXing::BarcodeFormat::Code39 |
                     ZXing::BarcodeFormat::Code93 | ZXing::BarcodeFormat::Code128 |
                     ZXing::BarcodeFormat::ITF | ZXing::BarcodeFormat::Codabar);
        h.setTryHarder(true);
        h.setTryRotate(true);
        return h;
    }();
    return hints;
}

}  // namespace

std::optional<BarcodeResult> BarcodeDecoder::Decode(const CGImage& frame) {
    if (frame.Width() <= 0 || frame.Height() <= 0) return std::nullopt;
    // The view borrows the pixels without copying them, so the frame must stay alive through the
    // read. RGBX makes ZXing ignore the alpha byte, and passing the row stride allows for padded
    // rows.
    const ZXing::ImageView view(frame.Rgba().data(), frame.Width(), frame.Height(), ZXing::ImageFormat::RGBX,
                                static_cast<int>(frame.BytesPerRow()));
    const auto result = ZXing::ReadBarcode(view, Hints());
    if (!result.isValid()) return std::nullopt;
    return BarcodeResult{result.text(), ZXing::ToString(result.format())};
}

}  // namespace platform
