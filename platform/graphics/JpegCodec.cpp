#include "platform/graphics/JpegCodec.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>  // the message codes
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <limits>
#include <vector>

#include "platform/graphics/ImageFile.h"
#include "platform/graphics/JpegScanData.h"

namespace platform {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool bytesEnded;  // the file's bytes ran out (JWRN_JPEG_EOF)
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

// Nothing goes to standard error, which is not ours to write.
void SilentMessage(j_common_ptr) {}

// libjpeg warns and goes on where the data is corrupt or ends early, filling in what is
// missing with grey. Those warnings end the read, as an error does: a picture whose data ends
// before it does is refused, and a file that claims a huge picture in a few bytes stops as
// soon as they run out. So does a scan that repeats or undoes what earlier scans coded: a few
// bytes each, they would make the read pass over the picture again and again. Warnings about
// the file's form (an unknown JFIF revision or Adobe transform, odd scan parameters of a
// sequential file, stray bytes between segments) leave the picture's data whole and are
// ignored.
void WarningsOnDataEndTheRead(j_common_ptr info, int level) {
    if (level >= 0) return;  // trace messages
    switch (info->err->msg_code) {
        case JWRN_JPEG_EOF:
            // The bytes ran out, which costs nothing when the picture's data was all there
            // (a file without its end marker). Huffman-coded data says itself when bits were
            // missing (JWRN_HIT_MARKER); arithmetic-coded data reads on as zeros without a
            // word, so for it the end is the fault.
            if (reinterpret_cast<j_decompress_ptr>(info)->arith_code) ErrorExit(info);
            reinterpret_cast<ErrorManager*>(info->err)->bytesEnded = true;
            return;
        case JWRN_HIT_MARKER:     // a scan's data ends before the picture does
        case JWRN_MUST_RESYNC:    // a restart marker is missing: data between was lost
        case JWRN_HUFF_BAD_CODE:  // the data is corrupt
        case JWRN_ARITH_BAD_CODE:
        case JWRN_BOGUS_PROGRESSION:  // a scan repeats or skips a step of the progression
            ErrorExit(info);
        default:
            return;
    }
}

// What is watched while the scans are read in: their number, and the components they coded.
struct ScanWatch {
    jpeg_progress_mgr base;
    unsigned componentsScanned;  // a bit for each component index
};

// Called before each pass over the data while the scans are read in, the first of a scan's
// passes after its header was read.
void WatchTheScans(j_common_ptr common) {
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number > JpegCodec::MaxScans) ErrorExit(common);
    auto* watch = reinterpret_cast<ScanWatch*>(info->progress);
    for (int i = 0; i < info->comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i)
        if (info->cur_comp_info[i] != nullptr)
            watch->componentsScanned |= 1u << info->cur_comp_info[i]->component_index;
}

// A picture read in several scans whose scans were there. Every component must have been in a
// scan (for a progressive one, a scan of its means, the DC coefficients): else it would come
// out grey at the cost of its whole buffer for no byte. A progressive one whose bytes ran out
// must have come to the last bit of every coefficient: it was cut, not ended.
bool ScansComplete(const jpeg_decompress_struct& info, unsigned componentsScanned, bool bytesEnded) {
    if (info.progressive_mode) {
        if (info.coef_bits == nullptr) return false;
        for (int c = 0; c < info.num_components; ++c) {
            if (info.coef_bits[c][0] < 0) return false;  // in no DC scan
            for (int k = 0; bytesEnded && k < DCTSIZE2; ++k)
                if (info.coef_bits[c][k] != 0) return false;
        }
        return true;
    }
    for (int c = 0; c < info.num_components; ++c)
        if ((componentsScanned & (1u << info.comp_info[c].component_index)) == 0) return false;
    return true;
}

// The most libjpeg may take for the picture's buffers (JpegCodec::BufferFloorBytes and on),
// from the bytes of its entropy-coded data.
long BufferLimit(const jpeg_decompress_struct& info, std::size_t scanDataBytes) {
    const std::uint64_t limit =
        info.arith_code ? JpegCodec::ArithmeticBufferBytes
                        : JpegCodec::BufferFloorBytes + JpegCodec::BufferBytesPerByte * scanDataBytes;
    return static_cast<long>(std::min<std::uint64_t>(limit, std::numeric_limits<long>::max()));
}

// The scale to read a picture at, in eighths (1, 2, 4 or 8: the scales libjpeg-turbo reads
// fast): the smallest that keeps each side at least the drawn side (or its whole length),
// then smaller while the area is over the limit. Zero when no scale fits. Sets the scale on
// `info`.
unsigned ChooseScale(jpeg_decompress_struct& info, int drawnSide) {
    const auto reaches = [&](JDIMENSION output, JDIMENSION whole) {
        return output >= std::min<JDIMENSION>(whole, static_cast<JDIMENSION>(drawnSide));
    };
    const auto scaleTo = [&](unsigned eighths) {
        info.scale_num = eighths;
        info.scale_denom = 8;
        jpeg_calc_output_dimensions(&info);
    };
    unsigned eighths = 8;
    for (unsigned smaller = 1; drawnSide > 0 && smaller < 8; smaller *= 2) {
        scaleTo(smaller);
        if (reaches(info.output_width, info.image_width) && reaches(info.output_height, info.image_height)) {
            eighths = smaller;
            break;
        }
    }
    for (; eighths > 0; eighths /= 2) {
        scaleTo(eighths);
        const auto area = static_cast<std::uint64_t>(info.output_width) * info.output_height;
        if (area <= PictureLimits::MaxPixels) return eighths;
    }
    return 0;
}

// CMYK as libjpeg gives it, in place to opaque RGB. Adobe's files (the ones with its marker,
// which YCCK always has) store the inks inverted.
void CmykToRgba(std::uint8_t* row, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, row += 4) {
        unsigned c = row[0], m = row[1], y = row[2], k = row[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        row[0] = static_cast<std::uint8_t>((c * k + 127) / 255);
        row[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        row[2] = static_cast<std::uint8_t>((y * k + 127) / 255);
        row[3] = 255;
    }
}

// Decodes into `rows`; false on any libjpeg error. No object with a destructor lives in this
// frame, so the long jump back from an error skips nothing.
bool DecodeInto(std::span<const std::uint8_t> bytes, int drawnSide, PixelRows& rows) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    ScanWatch progress{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.output_message = SilentMessage;
    errors.base.emit_message = WarningsOnDataEndTheRead;
    progress.base.progress_monitor = WatchTheScans;
    if (setjmp(errors.jump) != 0) {
        // Only the buffer limit of an arithmetic-coded file stops a picture for its size.
        rows.TooLarge = info.arith_code && errors.base.msg_code == JERR_NO_BACKING_STORE;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress.base;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (info.image_width > static_cast<JDIMENSION>(PictureLimits::MaxDimension) ||
        info.image_height > static_cast<JDIMENSION>(PictureLimits::MaxDimension)) {
        rows.TooLarge = true;
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Without a backing store, libjpeg fails when its buffers would pass this limit: a
    // multi-scan picture takes them whole before any of its data is read.
    info.mem->max_memory_to_use = BufferLimit(info, JpegScanDataBytes(bytes));
    const bool multiScan = jpeg_has_multiple_scans(&info) != 0;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    if (ChooseScale(info, drawnSide) == 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // A multi-scan picture is read in whole here, and read on only when its scans were there.
    jpeg_start_decompress(&info);
    if (multiScan && !ScansComplete(info, progress.componentsScanned, errors.bytesEnded)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    rows.Width = static_cast<int>(info.output_width);
    rows.Height = static_cast<int>(info.output_height);
    const std::size_t stride = static_cast<std::size_t>(rows.Width) * 4;
    // Room for the whole picture is reserved, but its memory is only written (and so only
    // taken) row by row as the data proves the rows exist.
    auto& pixels = rows.Rgba;
    pixels.clear();
    pixels.reserve(stride * static_cast<std::size_t>(rows.Height));
    while (info.output_scanline < info.output_height) {
        pixels.resize(stride * (info.output_scanline + 1));
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) == 1 && cmyk)
            CmykToRgba(row, info.output_width, info.saw_Adobe_marker != 0);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool JpegCodec::HasSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

BitmapRead JpegCodec::Read(std::span<const std::uint8_t> bytes, int drawnSide) {
    if (!HasSignature(bytes)) return {};
    PixelRows rows;
    const bool read = DecodeInto(bytes, drawnSide, rows);
    return BitmapRead::Of(read, std::move(rows));
}

std::shared_ptr<const CGImage> JpegCodec::DecodeFile(const std::filesystem::path& path, int drawnSide) {
    const auto bytes = ReadImageFile(path);
    return bytes ? Decode(*bytes, drawnSide) : nullptr;
}

}  // namespace platform
