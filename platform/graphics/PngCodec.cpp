#include "platform/graphics/PngCodec.h"

#include <png.h>
#include <stdio.h>  // fopencookie

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/graphics/ImageFile.h"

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
bool DataCanHoldThePicture(std::span<const std::uint8_t> bytes, png_const_structrp png,
                           png_const_inforp info) {
    constexpr std::uint64_t MaxInflateRatio = 1032;
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(png_get_image_width(png, info)) *
                                   png_get_bit_depth(png, info) * png_get_channels(png, info) / 8;
    return rowBytes * png_get_image_height(png, info) <= CompressedImageBytes(bytes) * MaxInflateRatio;
}

struct Input {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

void ReadInput(png_structp png, png_bytep out, std::size_t length) {
    auto* input = static_cast<Input*>(png_get_io_ptr(png));
    if (input->bytes.size() - input->at < length) png_error(png, "the file ends early");
    std::memcpy(out, input->bytes.data() + input->at, length);
    input->at += length;
}

// Nothing goes to standard error, which is not ours to write.
[[noreturn]] void StopReading(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

// Chunks whose content nothing here uses, text above all: libpng would keep each (inflated
// up to megabytes) for the whole read.
constexpr png_byte IgnoredChunks[] = {'t', 'E', 'X', 't', 0, 'z', 'T', 'X', 't', 0, 'i', 'T', 'X', 't', 0,
                                      'e', 'X', 'I', 'f', 0, 's', 'P', 'L', 'T', 0, 'h', 'I', 'S', 'T', 0};

enum class Outcome { Read, Refused, DataProven };

// Reads the picture's rows with libpng into `rows`, turned into 8-bit RGBA. The rows of a
// picture read in one pass take memory one at a time as they decode. An interlaced picture's
// first pass reaches its last row with a sixty-fourth of its data, so without `dataProven`
// its rows are read through a single scratch row and DataProven says they were all there,
// for a second read that keeps them. No object with a destructor lives in this frame, so the
// long jump back from a libpng error skips nothing.
Outcome ReadRows(std::span<const std::uint8_t> bytes, bool dataProven, PixelRows& rows) {
    Input input{bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, StopReading, IgnoreWarning);
    if (png == nullptr) return Outcome::Refused;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Outcome::Refused;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Outcome::Refused;
    }
    png_set_read_fn(png, &input, ReadInput);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, IgnoredChunks, sizeof IgnoredChunks / 5);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    if (w > static_cast<png_uint_32>(PictureLimits::MaxDimension) ||
        h > static_cast<png_uint_32>(PictureLimits::MaxDimension) ||
        static_cast<std::uint64_t>(w) * h > PictureLimits::MaxPixels) {
        rows.TooLarge = true;
        png_destroy_read_struct(&png, &info, nullptr);
        return Outcome::Refused;
    }
    if (!DataCanHoldThePicture(bytes, png, info)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Outcome::Refused;
    }
    png_set_expand(png);  // palette to RGB, grey to 8 bits, transparency to alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // sRGB out; a file that names no colour space counts as sRGB, 16-bit ones too (libpng
    // would take their samples for linear light and brighten them).
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    if (png_get_rowbytes(png, info) != stride) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Outcome::Refused;
    }
    rows.Width = static_cast<int>(w);
    rows.Height = static_cast<int>(h);
    auto& pixels = rows.Rgba;
    pixels.clear();
    if (passes > 1 && !dataProven) {
        pixels.resize(stride);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, pixels.data(), nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        return Outcome::DataProven;
    }
    if (passes > 1) {
        pixels.resize(stride * h);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, pixels.data() + stride * y, nullptr);
    } else {
        // Room for the whole picture is reserved, but its memory is only written (and so only
        // taken) row by row as the data proves the rows exist.
        pixels.reserve(stride * h);
        for (png_uint_32 y = 0; y < h; ++y) {
            pixels.resize(stride * (y + 1));
            png_read_row(png, pixels.data() + stride * y, nullptr);
        }
    }
    // The chunks after the image data are not read: a file without its end chunk reads.
    png_destroy_read_struct(&png, &info, nullptr);
    return Outcome::Read;
}

// A stdio stream that appends to a byte buffer, failing a write that would pass its limit.
struct Sink {
    std::vector<std::uint8_t>& bytes;
    std::size_t maxBytes;
    bool over = false;
};

ssize_t WriteToSink(void* cookie, const char* data, std::size_t size) {
    auto& sink = *static_cast<Sink*>(cookie);
    if (size > sink.maxBytes - sink.bytes.size()) {
        sink.over = true;
        return 0;
    }
    sink.bytes.insert(sink.bytes.end(), data, data + size);
    return static_cast<ssize_t>(size);
}

}  // namespace

bool PngCodec::HasSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

BitmapRead PngCodec::Read(std::span<const std::uint8_t> bytes) {
    if (!HasSignature(bytes)) return {};
    PixelRows rows;
    auto outcome = ReadRows(bytes, false, rows);
    if (outcome == Outcome::DataProven) outcome = ReadRows(bytes, true, rows);
    return BitmapRead::Of(outcome == Outcome::Read, std::move(rows));
}

std::shared_ptr<const CGImage> PngCodec::DecodeFile(const std::filesystem::path& path) {
    const auto bytes = ReadImageFile(path);
    return bytes ? Decode(*bytes) : nullptr;
}

std::vector<std::uint8_t> PngCodec::Encode(const CGImage& image) {
    return *Encode(image, std::numeric_limits<std::size_t>::max());
}

std::optional<std::vector<std::uint8_t>> PngCodec::Encode(const CGImage& source, std::size_t maxBytes) {
    if (source.Width() == 0 || source.Height() == 0)
        throw std::runtime_error("cannot encode an empty bitmap");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(source.Width());
    image.height = static_cast<png_uint_32>(source.Height());
    image.format = PNG_FORMAT_RGBA;
    // Room for the most the PNG can take (the rows stored, a filter byte each, deflate's few
    // bytes per block, the chunks) is reserved, but its memory is only taken as it is written.
    const std::size_t mostBytes = source.Rgba().size() + static_cast<std::size_t>(source.Height()) +
                                  source.Rgba().size() / 1000 + 64 * 1024;
    std::vector<std::uint8_t> out;
    out.reserve(std::min(mostBytes, maxBytes));
    Sink sink{out, maxBytes};
    FILE* file = fopencookie(&sink, "w", cookie_io_functions_t{nullptr, WriteToSink, nullptr, nullptr});
    if (file == nullptr) throw std::runtime_error("PNG encoding failed: no stream to write to");
    const int written = png_image_write_to_stdio(&image, file, 0, source.Rgba().data(), 0, nullptr);
    const int closed = std::fclose(file);
    if (sink.over) return std::nullopt;
    if (written == 0 || closed != 0)
        throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
    return out;
}

}  // namespace platform
