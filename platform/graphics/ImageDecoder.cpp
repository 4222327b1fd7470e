#include "platform/graphics/ImageDecoder.h"

#include "platform/graphics/ImageFile.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PngCodec.h"

namespace platform {

std::shared_ptr<const CGImage> ImageDecoder::Decode(std::span<const std::uint8_t> bytes, int drawnSide) {
    if (PngCodec::HasSignature(bytes)) return PngCodec::Decode(bytes);
    if (JpegCodec::HasSignature(bytes)) return JpegCodec::Decode(bytes, drawnSide);
    return nullptr;
}

std::shared_ptr<const CGImage> ImageDecoder::DecodeFile(const std::filesystem::path& path, int drawnSide) {
    return DecodePictureFile(path, drawnSide).Bitmap;
}

ImageDecoder::Picture ImageDecoder::DecodePicture(std::span<const std::uint8_t> bytes, int drawnSide) {
    Picture picture;
    picture.Bitmap = Decode(bytes, drawnSide);
    if (picture.Bitmap && JpegCodec::HasSignature(bytes)) picture.Orientation = ReadExifOrientation(bytes);
    return picture;
}

ImageDecoder::Picture ImageDecoder::DecodePictureFile(const std::filesystem::path& path, int drawnSide) {
    const auto bytes = ReadImageFile(path, JpegCodec::MaxFileBytes);
    return bytes ? DecodePicture(*bytes, drawnSide) : Picture{};
}

}  // namespace platform
