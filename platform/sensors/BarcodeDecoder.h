#pragma once

#include <optional>
#include <string>

#include "platform/graphics/CGImage.h"

namespace platform {

// What a scan read: the code's text (UTF-8) and its format's name ("QRCode", "EAN13" ...).
struct BarcodeResult {
    std::string Text;
    std::string Format;
};

// Reads one camera frame with zxing-cpp: QR codes and the common linear formats, the RGBA
// pixels handed over as they are. Any thread.
class BarcodeDecoder {
  public:
    // Nullopt when the frame holds no readable code.
    static std::optional<BarcodeResult> Decode(const CGImage& frame);
};

}  // namespace platform
