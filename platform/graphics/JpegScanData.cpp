#include "platform/graphics/JpegScanData.h"

namespace platform {
namespace {

constexpr std::uint8_t StartOfScan = 0xDA;
constexpr std::uint8_t EndOfImage = 0xD9;

bool IsRestart(std::uint8_t code) {
    return code >= 0xD0 && code <= 0xD7;
}

// Markers that stand alone, without a length: the start of image, restarts and TEM.
bool HasNoLength(std::uint8_t code) {
    return code == 0xD8 || IsRestart(code) || code == 0x01;
}

}  // namespace

std::size_t JpegScanDataBytes(std::span<const std::uint8_t> bytes) {
    const std::size_t size = bytes.size();
    std::size_t total = 0;
    std::size_t at = 2;  // past the start of image
    while (at < size) {
        // As libjpeg looks for the next marker: bytes before an 0xFF are skipped, so are fill
        // bytes, and so is a stuffed zero outside a scan.
        if (bytes[at] != 0xFF) {
            ++at;
            continue;
        }
        while (at < size && bytes[at] == 0xFF) ++at;
        if (at >= size) break;
        const std::uint8_t code = bytes[at++];
        if (code == 0x00 || HasNoLength(code)) continue;
        if (code == EndOfImage || at + 2 > size) break;
        const std::size_t length = (static_cast<std::size_t>(bytes[at]) << 8) | bytes[at + 1];
        if (length < 2) break;  // libjpeg stops at such a segment
        at += length;
        if (code != StartOfScan) continue;
        // The scan's data, as the decoder reads it: 0xFF then zero is one data byte, 0xFF then
        // a restart marker is no data, 0xFF then anything else ends it.
        while (at < size) {
            if (bytes[at] != 0xFF) {
                ++total;
                ++at;
                continue;
            }
            std::size_t next = at;
            while (next < size && bytes[next] == 0xFF) ++next;
            if (next >= size) {
                at = next;
                break;
            }
            if (bytes[next] == 0x00) {
                ++total;
                at = next + 1;
            } else if (IsRestart(bytes[next])) {
                at = next + 1;
            } else {
                break;  // the marker after the scan, read by the loop above
            }
        }
    }
    return total;
}

}  // namespace platform
