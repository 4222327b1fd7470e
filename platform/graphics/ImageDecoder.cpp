/*
 * Picks a codec by the picture's leading bytes and hands back its bitmap. The calls that take a
 * path load the file first and then join the in-memory route, so both pass the same limit and
 * signature checks. Orientation is reported beside the bitmap, whose pixels stay as stored.
 */
#include "platform/graphics/ImageDecoder.h"

#include "platform/graphics/ImageFile.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PngCodec.h"

namespace platform {
namespace {

// Every picture's bytes pass here: the byte limit holds for all, whatever their format.
BitmapRead Read(std::span<const std::uint8_t> bytes, int drawnSide) {
    if (bytes.size() > PictureLimits::MaxFileBytes) {
        // Nothing is decoded here: the signature alone tells a picture that is too large from
        // bytes of an unknown kind.
        PixelRows none;
        none.TooLarge = PngCodec::HasSignature(bytes) || JpegCodec::HasSignature(bytes);
        return BitmapRead::Of(false, std::move(none));
    }
    if (PngCodec::HasSignature(bytes)) return PngCodec::Read(bytes);
    if (JpegCodec::HasSignature(bytes)) return JpegCodec::Read(bytes, drawnSide);
    return {};
}

}  // namespace

std::shared_ptr<const CGImage> ImageDecoder::Decode(std::span<const std::uint8_t> bytes, int drawnSide) {
    return Read(bytes, drawnSide).Bitmap;
}

std::shared_ptr<const CGImage> ImageDecoder::DecodeFile(const std::filesystem::path& path, int drawnSide) {
    return DecodePictureFile(path, drawnSide).Bitmap;
}

ImageDecoder::Picture ImageDecoder::DecodePicture(std::span<const std::uint8_t> bytes, int drawnSide) {
    auto read = Read(bytes, drawnSide);
    Picture picture;
    picture.Bitmap = std::move(read.Bitmap);
    picture.TooLarge = read.TooLarge;
    // Only a JPEG that gave a bitmap is searched for the tag; a PNG keeps the default, Up.
    if (picture.Bitmap && JpegCodec::HasSignature(bytes)) picture.Orientation = ReadExifOrientation(bytes);
    return picture;
}

ImageDecoder::Picture ImageDecoder::DecodePictureFile(const std::filesystem::path& path, int drawnSide) {
    bool tooLarge = false;
    const auto bytes = ReadImageFile(path, &tooLarge);
    if (!bytes) {
        Picture none;
        none.TooLarge = tooLarge;
        return none;
    }
    return DecodePicture(*bytes, drawnSide);
}

}  // namespace platform
