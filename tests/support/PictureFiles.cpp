#include "tests/support/PictureFiles.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <libexif/exif-data.h>

#include <cstdlib>
#include <stdexcept>

namespace testsupport {

platform::CGImage TwoColourPicture(int width, int height, platform::CGImage::Pixel left,
                                   platform::CGImage::Pixel right) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto& p = x < width / 2 ? left : right;
            rgba.insert(rgba.end(), {p.R, p.G, p.B, 255});
        }
    return platform::CGImage(width, height, std::move(rgba));
}

std::vector<std::uint8_t> EncodeJpeg(const platform::CGImage& image,
                                     std::optional<platform::ImageOrientation> orientation, int quality) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.Width());
    info.image_height = static_cast<JDIMENSION>(image.Height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (orientation) {
        ExifData* exif = exif_data_new();
        exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
        ExifEntry* entry = exif_entry_new();
        exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
        exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
        exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(*orientation));
        exif_entry_unref(entry);
        unsigned char* exifBytes = nullptr;
        unsigned int exifSize = 0;
        exif_data_save_data(exif, &exifBytes, &exifSize);
        jpeg_write_marker(&info, JPEG_APP0 + 1, exifBytes, exifSize);
        std::free(exifBytes);
        exif_data_unref(exif);
    }
    const std::size_t stride = static_cast<std::size_t>(image.Width()) * 4;
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPLE*>(image.Rgba().data() + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

bool NearColour(platform::CGImage::Pixel actual, platform::CGImage::Pixel expected, int tolerance) {
    auto near = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    return near(actual.R, expected.R) && near(actual.G, expected.G) && near(actual.B, expected.B) &&
           near(actual.A, expected.A);
}

}  // namespace testsupport
