#include "platform/graphics/ImageDecoder.h"

#include <algorithm>

#include "platform/graphics/ImageFile.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PngCodec.h"

namespace platform {

std::shared_ptr<const CGImage> ImageDecoder::Decode(std::span<const std::uint8_t> bytes) {
    if (PngCodec::HasSignature(bytes)) return PngCodec::Decode(bytes);
    if (JpegCodec::HasSignature(bytes)) return JpegCodec::Decode(bytes);
    return nullptr;
}

std::shared_ptr<const CGImage> ImageDecoder::DecodeFile(const std::filesystem::path& path) {
    return DecodePictureFile(path).Bitmap;
}

ImageDecoder::Picture ImageDecoder::DecodePicture(std::span<const std::uint8_t> bytes) {
    Picture picture;
    picture.Bitmap = Decode(bytes);
    if (picture.Bitmap && JpegCodec::HasSignature(bytes)) picture.Orientation = ReadExifOrientation(bytes);
    return picture;
}

ImageDecoder::Picture ImageDecoder::DecodePictureFile(const std::filesystem::path& path) {
    const auto bytes = ReadImageFile(path, JpegCodec::MaxFileBytes);
    return bytes ? DecodePicture(*bytes) : Picture{};
}

}  // namespace platform
