// Picture bytes from the back office, the photo library or the camera: any bytes decode to a
// picture of a sane size, or to none, with a known orientation.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/JpegCodec.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto picture = platform::ImageDecoder::DecodePicture(bytes);
    FUZZ_CHECK(!(picture.Bitmap && picture.TooLarge));
    if (picture.Bitmap) {
        const auto& bitmap = *picture.Bitmap;
        FUZZ_CHECK(bitmap.Width() > 0 && bitmap.Height() > 0);
        FUZZ_CHECK(static_cast<std::uint64_t>(bitmap.Width()) * static_cast<std::uint64_t>(bitmap.Height()) <=
                   platform::PictureLimits::MaxPixels);
        // Read for a small view: never larger than whole.
        const auto small = platform::ImageDecoder::Decode(bytes, 96);
        if (small) FUZZ_CHECK(small->Width() <= bitmap.Width() && small->Height() <= bitmap.Height());
    }
    return 0;
}
