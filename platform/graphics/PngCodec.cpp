#include "platform/graphics/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace platform {
namespace {

std::uint32_t BigEndian32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}

// The bytes of compressed image data (the IDAT chunks) the file holds, counting only what is
// there: a chunk may claim more than the file has.
std::uint64_t CompressedImageBytes(std::span<const std::uint8_t> bytes) {
    std::uint64_t total = 0;
    for (std::size_t at = 8; bytes.size() - at >= 8;) {
        const std::uint64_t length = BigEndian32(&bytes[at]);
        const std::size_t left = bytes.size() - at - 8;
        if (std::memcmp(&bytes[at + 4], "IDAT", 4) == 0) total += std::min<std::uint64_t>(length, left);
        if (left < length + 4) break;
        at += 12 + static_cast<std::size_t>(length);
    }
    return total;
}

// True when the compressed data could inflate to the picture's rows. Deflate codes at most
// 258 bytes in two bits, so a few bytes that claim a large picture are refused before room
// for it is taken. The rows are counted without their filter bytes and padding: never more
// than they take.
bool DataCanHoldThePicture(std::span<const std::uint8_t> bytes, const png_image& image) {
    constexpr std::uint64_t MaxInflateRatio = 1032;
    const unsigned depth = bytes[24];  // the header chunk, which libpng has checked comes first
    unsigned channels = 1;
    switch (bytes[25]) {
        case PNG_COLOR_TYPE_RGB:
            channels = 3;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            channels = 2;
            break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            channels = 4;
            break;
        default:
            break;
    }
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(image.width) * depth * channels / 8;
    return rowBytes * image.height <= CompressedImageBytes(bytes) * MaxInflateRatio;
}

}  // namespace

bool PngCodec::HasSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

std::shared_ptr<const CGImage> PngCodec::Decode(std::span<const std::uint8_t> bytes) {
    if (!HasSignature(bytes)) return nullptr;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return nullptr;
    if (image.width == 0 || image.height == 0 || image.width > PictureLimits::MaxDimension ||
        image.height > PictureLimits::MaxDimension ||
        static_cast<std::uint64_t>(image.width) * image.height > PictureLimits::MaxPixels ||
        !DataCanHoldThePicture(bytes, image)) {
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
