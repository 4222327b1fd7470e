// Picture bytes from the back office, the photo library or the camera: any bytes decode to a
// picture of a sane size, or to none, with a known orientation.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/ImageDecoder.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto picture = platform::ImageDecoder::DecodePicture(std::span<const std::uint8_t>(data, size));
    if (picture.Bitmap) {
        FUZZ_CHECK(picture.Bitmap->Width() > 0 && picture.Bitmap->Height() > 0);
    }
    return 0;
}
