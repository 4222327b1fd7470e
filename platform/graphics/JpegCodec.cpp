#include "platform/graphics/JpegCodec.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <vector>

#include "platform/graphics/ImageFile.h"

namespace platform {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

// Corrupt-data warnings would go to standard error, which is not ours to write.
void SilentMessage(j_common_ptr) {}

// Decodes into `pixels`; false on any libjpeg error. No object with a destructor lives in
// this frame, so the long jump back from an error skips nothing.
bool DecodeInto(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& pixels, int& width,
                int& height) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.output_message = SilentMessage;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
        info.image_width > static_cast<JDIMENSION>(JpegCodec::MaxDimension) ||
        info.image_height > static_cast<JDIMENSION>(JpegCodec::MaxDimension) ||
        info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    pixels.assign(stride * static_cast<std::size_t>(height), 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool JpegCodec::HasSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::shared_ptr<const CGImage> JpegCodec::Decode(std::span<const std::uint8_t> bytes) {
    if (!HasSignature(bytes) || bytes.size() > MaxFileBytes) return nullptr;
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    if (!DecodeInto(bytes, pixels, width, height)) return nullptr;
    return std::make_shared<const CGImage>(width, height, std::move(pixels));
}

std::shared_ptr<const CGImage> JpegCodec::DecodeFile(const std::filesystem::path& path) {
    const auto bytes = ReadImageFile(path, MaxFileBytes);
    return bytes ? Decode(*bytes) : nullptr;
}

}  // namespace platform
