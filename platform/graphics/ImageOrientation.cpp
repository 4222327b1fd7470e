/*
 * Reads a JPEG's orientation tag through libexif and tells which orientations exchange width and
 * height. A missing or malformed tag gives Up, so callers need no error path.
 */
#include "platform/graphics/ImageOrientation.h"

#include <libexif/exif-data.h>

#include <memory>

#include "platform/graphics/JpegCodec.h"

namespace platform {

bool SwapsDimensions(ImageOrientation orientation) {
    // Values 5 to 8 are the quarter turns, mirrored or not.
    return static_cast<int>(orientation) >= static_cast<int>(ImageOrientation::LeftMirrored);
}

ImageOrientation ReadExifOrientation(std::span<const std::uint8_t> bytes) {
    if (!JpegCodec::HasSignature(bytes) || bytes.size() > PictureLimits::MaxFileBytes)
        return ImageOrientation::Up;
    std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(
        exif_data_new_from_data(bytes.data(), static_cast<unsigned int>(bytes.size())), &exif_data_unref);
    if (!data) return ImageOrientation::Up;
    ExifEntry* entry = exif_data_get_entry(data.get(), EXIF_TAG_ORIENTATION);
    if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 ||
        entry->data == nullptr || entry->size < 2)
        return ImageOrientation::Up;
    // The EXIF data declares its own byte order: the bytes 00 06 mean 6 in big-endian data but
    // 1536 in little-endian.
    const ExifShort value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    if (value < 1 || value > 8) return ImageOrientation::Up;
    return static_cast<ImageOrientation>(value);
}

}  // namespace platform
