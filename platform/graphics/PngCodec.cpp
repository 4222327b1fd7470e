#include "platform/graphics/PngCodec.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace platform {

bool PngCodec::HasSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

std::shared_ptr<const CGImage> PngCodec::Decode(std::span<const std::uint8_t> bytes) {
    if (!HasSignature(bytes)) return nullptr;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return nullptr;
    if (image.width == 0 || image.height == 0 || image.width > MaxDimension || image.height > MaxDimension ||
        static_cast<std::uint64_t>(image.width) * image.height > MaxPixels) {
        png_image_free(&image);
        return nullptr;
    }
    // Without a gAMA or sRGB chunk libpng would take 16-bit samples for linear light and
    // brighten them; files in the wild hold sRGB.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return nullptr;
    }
    return std::make_shared<const CGImage>(static_cast<int>(image.width), static_cast<int>(image.height),
                                           std::move(pixels));
}

std::shared_ptr<const CGImage> PngCodec::DecodeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes);
}

std::vector<std::uint8_t> PngCodec::Encode(const CGImage& source) {
    if (source.Width() == 0 || source.Height() == 0)
        throw std::runtime_error("cannot encode an empty bitmap");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(source.Width());
    image.height = static_cast<png_uint_32>(source.Height());
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (png_image_write_get_memory_size(image, size, 0, source.Rgba().data(), 0, nullptr) == 0)
        throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
    std::vector<std::uint8_t> out(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, source.Rgba().data(), 0, nullptr) == 0)
        throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
    out.resize(size);
    return out;
}

}  // namespace platform
