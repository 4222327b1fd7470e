// The text of a scanned punch code: any text reads as two codes or none, never fails, and
// what it yields is valid UTF-8 (malformed bytes replaced).
#include <cstddef>
#include <cstdint>
#include <string>

#include "device/ScanTextReader.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto codes = hr::ScanTextReader::ReadCodes(text)) {
        FUZZ_CHECK(hr::ScanTextReader::ReadUtf8(codes->First) == codes->First);
        FUZZ_CHECK(hr::ScanTextReader::ReadUtf8(codes->Second) == codes->Second);
    }
    const auto utf8 = hr::ScanTextReader::ReadUtf8(text);
    FUZZ_CHECK(hr::ScanTextReader::ReadUtf8(utf8) == utf8);
    return 0;
}
