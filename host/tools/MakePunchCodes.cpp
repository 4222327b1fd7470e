// Writes the demo's punch-code images: QR codes, made with zxing-cpp's writer, of the base-64
// texts the demo back office accepts and refuses. Usage: make_punch_codes FOLDER
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/backoffice/DemoAccounts.h"
#include "platform/core/Base64.h"
#include "platform/graphics/CGImage.h"
#include "platform/graphics/PngCodec.h"

namespace {

// Each module becomes a square of 8 x 8 pixels.
constexpr int ModulePixels = 8;

// Encodes the text in base-64 before it goes into the code. The folder must exist already; nothing
// here creates it.
void Write(const std::filesystem::path& file, std::string_view text) {
    const auto code = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                          .setMargin(4)
                          .encode(platform::Base64::Encode(text), 0, 0);
    // The writer, asked for size 0 x 0, gives one cell per module with the margin of 4 on each
    // side included: a code of 21 modules makes 29 cells, so 232 pixels.
    const int side = code.width() * ModulePixels;
    // Starts as opaque white, so the loop below only has to blacken the dark modules and leaves
    // alpha at 255.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4, 255);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (code.get(x / ModulePixels, y / ModulePixels)) {
                auto* p = &rgba[(static_cast<std::size_t>(y) * side + x) * 4];
                p[0] = p[1] = p[2] = 0;
            }
    const auto bytes = platform::PngCodec::Encode(platform::CGImage(side, side, std::move(rgba)));
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open ends up here too, since it leaves the stream failed and the write does
    // nothing.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_punch_codes FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        // Only the constant's file name is kept, so the image lands directly in the given folder.
        Write(folder / std::filesystem::path(host::DemoAcceptedCodeImage).filename(),
              host::DemoAcceptedScanText);
        Write(folder / std::filesystem::path(host::DemoRefusedCodeImage).filename(),
              host::DemoRefusedScanText);
    } catch (const std::exception& error) {
        std::cerr << "make_punch_codes: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
