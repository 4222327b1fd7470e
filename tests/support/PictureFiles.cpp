/*
 * Makes plain test pictures and encodes them in memory as JPEG or PNG files with chosen features,
 * such as ink colours, scan layout, interlacing, 16-bit samples, compressed text or an Exif
 * orientation. Two small classes own the libjpeg and libpng state for most encoders. The order of
 * calls is the libraries': settings first, then the header, then rows from the top, then the
 * finish, and only then are the bytes taken. The remaining helpers rewrite the size in a finished
 * JPEG, compare colours within a tolerance and list where four corner colours land under each
 * orientation.
 */
#include "tests/support/PictureFiles.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <libexif/exif-data.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testsupport {

// The middle is rounded down, so a width of 5 gives two left columns and three right ones. Alpha
// is written as 255 whatever the given pixels hold.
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

// Rows and columns split at half rounded down: in a 5 by 5 picture the top left quarter is 2 by 2
// and the bottom right 3 by 3. Unlike TwoColourPicture, this keeps the alpha of the given pixels.
platform::CGImage FourColourPicture(int width, int height, platform::CGImage::Pixel topLeft,
                                    platform::CGImage::Pixel topRight, platform::CGImage::Pixel bottomLeft,
                                    platform::CGImage::Pixel bottomRight) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2, top = y < height / 2;
            const auto& p = top ? (left ? topLeft : topRight) : (left ? bottomLeft : bottomRight);
            rgba.insert(rgba.end(), {p.R, p.G, p.B, p.A});
        }
    return platform::CGImage(width, height, std::move(rgba));
}

namespace {

// A libjpeg compressor writing to memory; Finish hands over the bytes.
class JpegMemoryWriter {
  public:
    JpegMemoryWriter(int width, int height, int components, J_COLOR_SPACE space) {
        // The error manager must be in place before the compressor is created, since creation
        // itself can report errors. Its standard handler ends the process instead of throwing.
        info_.err = jpeg_std_error(&errors_);
        jpeg_create_compress(&info_);
        jpeg_mem_dest(&info_, &buffer_, &size_);
        info_.image_width = static_cast<JDIMENSION>(width);
        info_.image_height = static_cast<JDIMENSION>(height);
        info_.input_components = components;
        info_.in_color_space = space;
        // The defaults are derived from the input colour space, so they come after it; callers
        // change single settings through Info() afterwards, before compression starts.
        jpeg_set_defaults(&info_);
    }
    ~JpegMemoryWriter() {
        jpeg_destroy_compress(&info_);
        // The memory destination allocates this buffer with malloc and leaves it to the caller;
        // destroying the compressor does not free it.
        std::free(buffer_);
    }
    // info_ keeps pointers to errors_, buffer_ and size_, so a copy would work on the first
    // object's members and free the same buffer again.
    JpegMemoryWriter(const JpegMemoryWriter&) = delete;
    JpegMemoryWriter& operator=(const JpegMemoryWriter&) = delete;

    jpeg_compress_struct& Info() { return info_; }
    void WriteRow(const std::uint8_t* row) {
        // libjpeg's row type is not const, though the compressor only reads the samples.
        auto* sample = const_cast<JSAMPLE*>(row);
        jpeg_write_scanlines(&info_, &sample, 1);
    }
    std::vector<std::uint8_t> Finish() {
        // buffer_ and size_ get their final values here, so they must not be read earlier. All
        // image_height rows must have been written, or libjpeg reports an error.
        jpeg_finish_compress(&info_);
        return std::vector<std::uint8_t>(buffer_, buffer_ + size_);
    }

  private:
    jpeg_compress_struct info_{};
    jpeg_error_mgr errors_{};
    unsigned char* buffer_ = nullptr;
    unsigned long size_ = 0;
};

}  // namespace

std::vector<std::uint8_t> EncodeCmykJpeg(const platform::CGImage& image, InkForm form) {
    JpegMemoryWriter writer(image.Width(), image.Height(), 4, JCS_CMYK);
    // Chooses the colour space inside the file; the input stays CMYK. The call also turns the
    // Adobe marker on for both spaces, so the plain form can switch it off only after this line.
    jpeg_set_colorspace(&writer.Info(), form == InkForm::AdobeYcck ? JCS_YCCK : JCS_CMYK);
    if (form == InkForm::PlainCmyk) writer.Info().write_Adobe_marker = FALSE;
    jpeg_set_quality(&writer.Info(), 95, TRUE);
    jpeg_start_compress(&writer.Info(), TRUE);
    // Files with the Adobe marker hold inverted inks, 255 meaning no ink; the plain form holds
    // them as they are.
    const bool inverted = form != InkForm::PlainCmyk;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.Width()) * 4);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const auto p = image.PixelAt(x, y);
            // Black takes the part common to all three inks, and the others are scaled to what
            // remains. For R, G, B of 200, 100, 50, k is 55 and the inks are 0, 127 and 191;
            // inverted, the row gets 255, 128, 64, 200. Pure black has k 255, where the division
            // would be by zero, so its colour inks are 0.
            const int k = 255 - std::max({p.R, p.G, p.B});
            const auto ink = [k](int c) { return k == 255 ? 0 : (255 - c - k) * 255 / (255 - k); };
            const int inks[4] = {ink(p.R), ink(p.G), ink(p.B), k};
            for (int i = 0; i < 4; ++i)
                row[static_cast<std::size_t>(x) * 4 + i] =
                    static_cast<std::uint8_t>(inverted ? 255 - inks[i] : inks[i]);
        }
        writer.WriteRow(row.data());
    }
    return writer.Finish();
}

namespace {

// Sampling, progression, restarts and entropy coding of a colour JPEG's writer.
void SetCoding(jpeg_compress_struct& info, const JpegCoding& coding) {
    info.arith_code = coding.arithmetic ? TRUE : FALSE;
    info.restart_interval = coding.restartInterval;
    // By default libjpeg samples luminance 2 by 2 against 1 by 1 for chroma, which halves the
    // colour resolution both ways. Equal factors keep it whole.
    if (coding.fullColour)
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (coding.progressive) jpeg_simple_progression(&info);
    // Static, because info keeps only a pointer to the script and reads it after this function has
    // returned. The one scan carries the DC coefficients of the three components, so each block is
    // left with just its average; libjpeg accepts a progressive script that leaves the rest out.
    static const jpeg_scan_info firstScan{3, {0, 1, 2, 0}, 0, 0, 0, 0};
    if (coding.progressive && coding.firstScanOnly) {
        info.scan_info = &firstScan;
        info.num_scans = 1;
    }
    // All DC coefficients at full precision, then coefficients 1 to 63 of one component per scan,
    // since AC scans may not interleave components. No scan refines the bits of an earlier one.
    static const jpeg_scan_info bySpectrum[] = {{3, {0, 1, 2, 0}, 0, 0, 0, 0},
                                                {1, {0, 0, 0, 0}, 1, 63, 0, 0},
                                                {1, {1, 0, 0, 0}, 1, 63, 0, 0},
                                                {1, {2, 0, 0, 0}, 1, 63, 0, 0}};
    // Comes last, so it wins when firstScanOnly is set too.
    if (coding.progressive && coding.spectralOnly) {
        info.scan_info = bySpectrum;
        info.num_scans = 4;
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const platform::CGImage& image, JpegCoding coding) {
    // Of the coding options, this branch applies just the arithmetic and progressive ones;
    // sampling, restarts and the shortened scan scripts stay at the defaults.
    if (coding.cmyk) {
        JpegMemoryWriter writer(image.Width(), image.Height(), 4, JCS_CMYK);
        writer.Info().arith_code = coding.arithmetic ? TRUE : FALSE;
        if (coding.progressive) jpeg_simple_progression(&writer.Info());
        jpeg_start_compress(&writer.Info(), TRUE);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(image.Width()) * 4);
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const auto p = image.PixelAt(x, y);
                // An inverted ink equals the colour value itself: red 200 is stored as 200,
                // meaning 55 of cyan. With no black, no scaling is needed as in EncodeCmykJpeg.
                const std::uint8_t inks[4] = {p.R, p.G, p.B, 255};  // Adobe's inverted inks, no black
                std::copy(inks, inks + 4, row.begin() + x * 4);
            }
            writer.WriteRow(row.data());
        }
        return writer.Finish();
    }
    JpegMemoryWriter writer(image.Width(), image.Height(), 4, JCS_EXT_RGBA);
    SetCoding(writer.Info(), coding);
    jpeg_start_compress(&writer.Info(), TRUE);
    // The picture's own rows are passed without a copy, which relies on four bytes per pixel and
    // no padding between rows. The fourth byte is ignored, as JPEG has no alpha.
    const std::size_t stride = static_cast<std::size_t>(image.Width()) * 4;
    for (int y = 0; y < image.Height(); ++y) writer.WriteRow(image.Rgba().data() + stride * y);
    return writer.Finish();
}

// One row is built and written height times, so a very tall picture needs no pixel buffer of its
// full size.
std::vector<std::uint8_t> EncodeFlatJpeg(int width, int height, platform::CGImage::Pixel colour,
                                         JpegCoding coding) {
    JpegMemoryWriter writer(width, height, 4, JCS_EXT_RGBA);
    SetCoding(writer.Info(), coding);
    jpeg_start_compress(&writer.Info(), TRUE);
    std::vector<std::uint8_t> row;
    row.reserve(static_cast<std::size_t>(width) * 4);
    for (int x = 0; x < width; ++x) row.insert(row.end(), {colour.R, colour.G, colour.B, 255});
    for (int y = 0; y < height; ++y) writer.WriteRow(row.data());
    return writer.Finish();
}

// Changes the frame header alone: the coded data still belongs to the old size. Width and height
// must fit in 16 bits, 0 to 65535.
std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> jpeg, int width, int height) {
    // Segment by segment up to the first frame header (SOF0 to SOF15 but DHT, JPG and DAC).
    for (std::size_t at = 2; at + 9 <= jpeg.size() && jpeg[at] == 0xFF;) {
        const std::uint8_t marker = jpeg[at + 1];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // After the marker (2 bytes), the length (2) and the precision (1) come height, then
            // width, high byte first: a height of 3000 is written as 0x0B, 0xB8.
            jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[at + 6] = static_cast<std::uint8_t>(height & 0xFF);
            jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[at + 8] = static_cast<std::uint8_t>(width & 0xFF);
            return jpeg;
        }
        // The length field counts its own two bytes but not the marker's: a segment at 2 with
        // length 16 puts the next marker at 20.
        at += 2 + (static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    throw std::invalid_argument("no frame header in the JPEG");
}

std::vector<std::uint8_t> EncodeGreyJpeg(int width, int height, std::uint8_t level) {
    JpegMemoryWriter writer(width, height, 1, JCS_GRAYSCALE);
    jpeg_set_quality(&writer.Info(), 50, TRUE);
    jpeg_start_compress(&writer.Info(), TRUE);
    // One byte per pixel, all alike, so after the first block each DC difference is zero and the
    // data stays small for its dimensions.
    const std::vector<std::uint8_t> row(static_cast<std::size_t>(width), level);
    for (int y = 0; y < height; ++y) writer.WriteRow(row.data());
    return writer.Finish();
}

namespace {

// A libpng writer to memory over the low-level interface (the simplified one always writes
// colour-space chunks).
class PngMemoryWriter {
  public:
    PngMemoryWriter() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        info_ = png_create_info_struct(png_);
        // libpng keeps the address of bytes_ and hands it back to Append, which is why the writer
        // can be neither copied nor moved.
        png_set_write_fn(png_, &bytes_, Append, nullptr);
    }
    ~PngMemoryWriter() { png_destroy_write_struct(&png_, &info_); }
    PngMemoryWriter(const PngMemoryWriter&) = delete;
    PngMemoryWriter& operator=(const PngMemoryWriter&) = delete;

    png_structp Png() { return png_; }
    png_infop Info() { return info_; }
    // Empties the writer, so it is called once, after png_write_end.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    // Called many times with pieces of the file, in order; being static, it reaches the vector
    // through the pointer given to png_set_write_fn.
    static void Append(png_structp png, png_bytep data, png_size_t length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
        out->insert(out->end(), data, data + length);
    }

    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

// One bit per pixel, where 0 is black. Unfiltered zero rows at the highest compression level
// shrink to very little, giving a small file for a large picture.
std::vector<std::uint8_t> EncodeBlackPng(int width, int height, bool interlaced) {
    PngMemoryWriter writer;
    png_set_IHDR(writer.Png(), writer.Info(), static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), 1, PNG_COLOR_TYPE_GRAY,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(writer.Png(), 9);
    png_set_filter(writer.Png(), 0, PNG_FILTER_NONE);
    png_write_info(writer.Png(), writer.Info());
    const int passes = interlaced ? png_set_interlace_handling(writer.Png()) : 1;
    // Whole bytes, rounded up: a width of 9 needs 2. The same full-width row serves each pass.
    std::vector<std::uint8_t> row((static_cast<std::size_t>(width) + 7) / 8, 0);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) png_write_row(writer.Png(), row.data());
    png_write_end(writer.Png(), nullptr);
    return writer.Take();
}

std::vector<std::uint8_t> EncodePngWithText(const platform::CGImage& image, std::size_t textBytes) {
    PngMemoryWriter writer;
    png_set_IHDR(writer.Png(), writer.Info(), static_cast<png_uint_32>(image.Width()),
                 static_cast<png_uint_32>(image.Height()), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A run of one letter deflates to a small fraction of its length, so the file stays small
    // while a reader that expands the comment gets textBytes bytes.
    std::string letters(textBytes, 'a');
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_zTXt;
    text.key = const_cast<png_charp>("Comment");
    text.text = letters.data();
    text.text_length = letters.size();
    // Must precede png_write_info, which then writes the text chunk ahead of the image data.
    png_set_text(writer.Png(), writer.Info(), &text, 1);
    png_write_info(writer.Png(), writer.Info());
    for (int y = 0; y < image.Height(); ++y)
        png_write_row(writer.Png(), image.Rgba().data() + image.BytesPerRow() * static_cast<std::size_t>(y));
    png_write_end(writer.Png(), nullptr);
    return writer.Take();
}

std::vector<std::uint8_t> EncodeInterlacedPng(const platform::CGImage& image) {
    PngMemoryWriter writer;
    png_set_IHDR(writer.Png(), writer.Info(), static_cast<png_uint_32>(image.Width()),
                 static_cast<png_uint_32>(image.Height()), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer.Png(), writer.Info());
    // Must follow png_write_info, through which the writer learns that the picture is interlaced;
    // it then answers 7. libpng wants the full rows in every pass and picks out the pixels
    // belonging to it.
    const int passes = png_set_interlace_handling(writer.Png());
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < image.Height(); ++y)
            png_write_row(writer.Png(),
                          image.Rgba().data() + image.BytesPerRow() * static_cast<std::size_t>(y));
    png_write_end(writer.Png(), nullptr);
    return writer.Take();
}

std::vector<std::uint8_t> EncodePng16(const platform::CGImage& image, bool alpha) {
    PngMemoryWriter writer;
    const int channels = alpha ? 4 : 3;
    png_set_IHDR(writer.Png(), writer.Info(), static_cast<png_uint_32>(image.Width()),
                 static_cast<png_uint_32>(image.Height()), 16,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer.Png(), writer.Info());
    // Two bytes per sample: 3 pixels take 24 bytes with alpha and 18 without.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.Width()) * channels * 2);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const auto p = image.PixelAt(x, y);
            const std::uint8_t samples[4] = {p.R, p.G, p.B, p.A};
            for (int c = 0; c < channels; ++c) {
                // Big-endian, v * 257: the 8-bit value scaled exactly to 16 bits.
                row[(static_cast<std::size_t>(x) * channels + c) * 2] = samples[c];
                // The same byte again: 128 becomes 0x8080, which is 32896 or 128 * 257, and 255
                // becomes the full 65535.
                row[(static_cast<std::size_t>(x) * channels + c) * 2 + 1] = samples[c];
            }
        }
        png_write_row(writer.Png(), row.data());
    }
    png_write_end(writer.Png(), nullptr);
    return writer.Take();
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
    // Without an orientation no Exif segment is written at all, which differs from a file that
    // states the upright one. The segment has to be written after jpeg_start_compress and before
    // the first row.
    if (orientation) {
        ExifData* exif = exif_data_new();
        exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
        ExifEntry* entry = exif_entry_new();
        // The entry must be added before it is initialized, because initialization finds the byte
        // order through the entry's parent.
        exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
        exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
        exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(*orientation));
        // The directory holds its own reference, so this gives up just the local one;
        // exif_data_unref later frees the entry with the rest.
        exif_entry_unref(entry);
        unsigned char* exifBytes = nullptr;
        unsigned int exifSize = 0;
        // The saved block already begins with the Exif identifier that an APP1 segment needs, so
        // it goes into the marker unchanged.
        exif_data_save_data(exif, &exifBytes, &exifSize);
        jpeg_write_marker(&info, JPEG_APP0 + 1, exifBytes, exifSize);
        std::free(exifBytes);
        exif_data_unref(exif);
    }
    const std::size_t stride = static_cast<std::size_t>(image.Width()) * 4;
    // jpeg_write_scanlines advances next_scanline, which therefore serves as both row index and
    // loop counter.
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPLE*>(image.Rgba().data() + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Releases libjpeg's own state but not the output buffer, which is still copied and then freed
    // below.
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// The tolerance is inclusive and applies to each channel separately, alpha too: with 10, 200
// matches 210 but not 211.
bool NearColour(platform::CGImage::Pixel actual, platform::CGImage::Pixel expected, int tolerance) {
    auto near = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    return near(actual.R, expected.R) && near(actual.G, expected.G) && near(actual.B, expected.B) &&
           near(actual.A, expected.A);
}

std::vector<UprightQuadrants> EightOrientations(platform::CGImage::Pixel r, platform::CGImage::Pixel g,
                                                platform::CGImage::Pixel b, platform::CGImage::Pixel y) {
    using platform::ImageOrientation;
    // Each row lists the colours top left, top right, bottom left, bottom right once a picture
    // stored as r, g, b, y is turned upright. Right, for example, is a quarter turn clockwise: the
    // stored bottom left b comes to the top left and r to the top right, giving b, r, y, g. The
    // four colours must differ clearly, or some orientations could not be told apart.
    return {
        {ImageOrientation::Up, r, g, b, y},
        {ImageOrientation::UpMirrored, g, r, y, b},
        {ImageOrientation::Down, y, b, g, r},
        {ImageOrientation::DownMirrored, b, y, r, g},
        {ImageOrientation::LeftMirrored, r, b, g, y},
        {ImageOrientation::Right, b, r, y, g},
        {ImageOrientation::RightMirrored, y, g, b, r},
        {ImageOrientation::Left, g, y, r, b},
    };
}

}  // namespace testsupport
