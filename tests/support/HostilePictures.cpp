/*
 * Builds and alters JPEG and PNG byte streams for tests of picture decoding: huge sizes from few
 * bytes, repeated scans or chunks, cut, missing or scrambled data. The JPEG alterations find their
 * place by walking the markers, the PNG ones by stepping from chunk to chunk. Nothing is decoded
 * or compressed here, so the input must already be well formed enough to walk. Results depend only
 * on the arguments, which keeps failures repeatable.
 */
#include "tests/support/HostilePictures.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

namespace testsupport {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Where each marker segment or scan of a JPEG starts: the offsets of its 0xFF bytes that begin
// a marker (not stuffed 0xFF 0x00, fill 0xFF 0xFF or a restart marker's inside of a scan).
struct Marker {
    std::size_t at;
    std::uint8_t code;
};

// Restart markers (0xD0 to 0xD7) are listed too; ScanEnd steps over them and
// WithoutRestartInterval counts them. After a scan's header the walk goes on byte by byte through
// its coded data, where a stuffed 0xFF 0x00 is passed over.
std::vector<Marker> Markers(const Bytes& jpeg) {
    std::vector<Marker> markers;
    for (std::size_t at = 0; at + 1 < jpeg.size(); ++at) {
        if (jpeg[at] != 0xFF) continue;
        const std::uint8_t code = jpeg[at + 1];
        if (code == 0x00 || code == 0xFF) continue;
        markers.push_back({at, code});
        // Segments with a length: skip over their content, which may hold any byte.
        const bool standalone =
            code == 0xD8 || code == 0xD9 || (code >= 0xD0 && code <= 0xD7) || code == 0x01;
        // The length counts its own two bytes but not the marker's. For a segment at 2 with length
        // 67, this adds 68 and the loop one more, giving 71, which is 2 + 2 + 67.
        if (!standalone && at + 3 < jpeg.size())
            at += 1 + (static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3]);
        else
            ++at;
    }
    return markers;
}

// The offsets of the scans' SOS markers.
std::vector<std::size_t> Scans(const Bytes& jpeg) {
    std::vector<std::size_t> scans;
    for (const auto& marker : Markers(jpeg))
        if (marker.code == 0xDA) scans.push_back(marker.at);
    return scans;
}

// Where the scan that starts at `start` ends: the next marker that is no restart marker.
std::size_t ScanEnd(const Bytes& jpeg, std::size_t start) {
    for (const auto& marker : Markers(jpeg))
        if (marker.at > start && !(marker.code >= 0xD0 && marker.code <= 0xD7)) return marker.at;
    return jpeg.size();
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table. The term 0 - (crc & 1)
// is all ones when the low bit is set and zero otherwise, so it switches the polynomial on or off
// without a branch.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length field counts the data alone, while the CRC covers type and data but not the length.
// The type's place is kept as an index because the inserts may move the buffer. The type must have
// at least four characters.
void AppendChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian32(out, Crc32(&out[typeAt], out.size() - typeAt));
}

// Only the low 16 bits are written, so callers must keep lengths and picture sizes at 65535 or
// below.
void PutBigEndian16(Bytes& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// The count is of comment text; each segment adds four bytes of marker and length. A segment holds
// at most 65533, as the length field includes its own two bytes and ends at 65535. 70000 bytes
// become segments of 65533 and 4467.
void AppendComments(Bytes& out, std::size_t bytes) {
    while (bytes > 0) {
        const std::size_t part = std::min<std::size_t>(bytes, 65533);
        out.insert(out.end(), {0xFF, 0xFE});
        PutBigEndian16(out, part + 2);
        out.insert(out.end(), part, 'c');
        bytes -= part;
    }
}

// A Huffman table of one one-bit code, for the symbol.
void AppendOneCodeTable(Bytes& out, std::uint8_t tableClass, std::uint8_t symbol) {
    out.insert(out.end(), {0xFF, 0xC4});
    PutBigEndian16(out, 2 + 1 + 16 + 1);
    out.push_back(static_cast<std::uint8_t>(tableClass << 4));
    // The sixteen counts say how many codes have each length: one of length 1, none of lengths 2
    // to 16. That single code is the bit 0, so a run of zero bits decodes as the symbol over and
    // over.
    out.push_back(1);
    out.insert(out.end(), 15, 0);
    out.push_back(symbol);
}

}  // namespace

// Writes a picture whose coded data is nothing but zero bits, so that large dimensions cost very
// few bytes. Each component gets a scan of its own instead of sharing an interleaved one. The
// parts follow decoding order: comments, quantization table, frame header, Huffman tables, scans.
std::vector<std::uint8_t> JpegOfOneComponentScan(const OneComponentScan& form) {
    Bytes out{0xFF, 0xD8};
    AppendComments(out, form.commentBytes);
    out.insert(out.end(), {0xFF, 0xDB});
    PutBigEndian16(out, 67);
    out.push_back(0);
    // A quantization table of ones, so coefficients keep their value; the length 67 is 2 + 1 + 64.
    out.insert(out.end(), 64, 1);
    out.insert(out.end(), {0xFF, static_cast<std::uint8_t>(form.progressive ? 0xC2 : 0xC0)});
    PutBigEndian16(out, 8 + 3 * static_cast<std::size_t>(form.components));
    out.push_back(8);
    PutBigEndian16(out, static_cast<std::size_t>(form.height));
    PutBigEndian16(out, static_cast<std::size_t>(form.width));
    out.push_back(static_cast<std::uint8_t>(form.components));
    for (int c = 0; c < form.components; ++c) {
        // The same factor is used across and down: sampling 2 gives the byte 0x22.
        const int sampling = c == 0 ? form.firstSampling : form.otherSampling;
        out.insert(out.end(), {static_cast<std::uint8_t>(c + 1),
                               static_cast<std::uint8_t>(sampling << 4 | sampling), 0});
    }
    AppendOneCodeTable(out, 0, 0x00);                         // DC: difference 0
    if (!form.progressive) AppendOneCodeTable(out, 1, 0x00);  // AC: end of block
    // A baseline block takes a DC code and an end-of-block code, one bit each. The progressive
    // scan written here carries DC only, so one bit is enough.
    const int bitsPerBlock = form.progressive ? 1 : 2;
    // Without everyComponent only the first component gets a scan, even though the frame header
    // lists the others.
    for (int c = 0; c < (form.everyComponent ? form.components : 1); ++c) {
        out.insert(out.end(), {0xFF, 0xDA});
        PutBigEndian16(out, 8);
        // The coefficient range is 0 to 63 for baseline and 0 to 0 for progressive, where a DC
        // scan may not include AC coefficients.
        out.insert(out.end(), {1, static_cast<std::uint8_t>(c + 1), 0x00, 0,
                               static_cast<std::uint8_t>(form.progressive ? 0 : 63), 0});
        // A component alone in its scan has blocks over its own size only.
        const int sampling = c == 0 ? form.firstSampling : form.otherSampling;
        const int most = std::max(form.firstSampling, form.components > 1 ? form.otherSampling : 1);
        // Rounds up twice, first to the component's own samples and then to blocks of eight. 17
        // pixels at sampling 1 where the largest is 2 give 9 samples and so 2 blocks.
        const auto side = [&](int pixels) {
            const std::uint64_t own =
                (static_cast<std::uint64_t>(pixels) * sampling + most - 1) / static_cast<std::uint64_t>(most);
            return (own + 7) / 8;
        };
        // A 64 x 64 baseline picture of one component has 8 * 8 * 2 = 128 bits, or 16 bytes. Being
        // all zero, the data holds no 0xFF and needs no stuffing.
        const std::uint64_t bits = side(form.width) * side(form.height) * bitsPerBlock;
        out.insert(out.end(), static_cast<std::size_t>((bits + 7) / 8), 0x00);
    }
    if (form.endMarker) out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// The comments go right after the two-byte start marker, which must stay first; the input
// therefore needs at least those two bytes.
std::vector<std::uint8_t> WithComments(const std::vector<std::uint8_t>& jpeg, std::size_t bytes) {
    Bytes comments;
    AppendComments(comments, bytes);
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), comments.begin(), comments.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// A negative scan means the last one; an index past the end throws std::out_of_range. The copies
// come on top of the original, so 3 copies leave 4 scans in a row. Only the scan's header and data
// are repeated, not tables that stand before it.
Bytes WithScanRepeated(Bytes jpeg, int scan, int copies) {
    const auto scans = Scans(jpeg);
    if (scans.empty()) throw std::invalid_argument("no scan in the JPEG");
    const std::size_t start = scan < 0 ? scans.back() : scans.at(static_cast<std::size_t>(scan));
    const std::size_t end = ScanEnd(jpeg, start);
    const Bytes one(jpeg.begin() + static_cast<long>(start), jpeg.begin() + static_cast<long>(end));
    Bytes repeated;
    repeated.reserve(one.size() * static_cast<std::size_t>(copies));
    for (int i = 0; i < copies; ++i) repeated.insert(repeated.end(), one.begin(), one.end());
    jpeg.insert(jpeg.begin() + static_cast<long>(end), repeated.begin(), repeated.end());
    return jpeg;
}

// Keeps the headers and the earlier scans and adds no end marker. An index without a scan,
// negative ones included, throws std::out_of_range.
Bytes CutBeforeScan(const Bytes& jpeg, int scan) {
    const auto at = Scans(jpeg).at(static_cast<std::size_t>(scan));
    return Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(at));
}

// Intervals count from 0 over the restart markers of the whole file, not per scan. The marker goes
// together with the data behind it, so the stretch before a scan's first restart marker cannot be
// chosen.
Bytes WithoutRestartInterval(Bytes jpeg, int interval) {
    int seen = 0;
    const auto markers = Markers(jpeg);
    for (std::size_t i = 0; i + 1 < markers.size(); ++i) {
        // The counter comes last in the condition so that it advances on restart markers only.
        if (markers[i].code < 0xD0 || markers[i].code > 0xD7 || seen++ != interval) continue;
        jpeg.erase(jpeg.begin() + static_cast<long>(markers[i].at),
                   jpeg.begin() + static_cast<long>(markers[i + 1].at));
        return jpeg;
    }
    throw std::invalid_argument("the JPEG has no restart marker " + std::to_string(interval));
}

// The fraction is of the whole file, headers included, so it must be large enough to reach into
// the scan. 0.5 of 1000 bytes keeps 500 and adds the end marker's two.
Bytes WithScanDataCut(const Bytes& jpeg, double fraction) {
    Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<long>(static_cast<double>(jpeg.size()) * fraction));
    cut.insert(cut.end(), {0xFF, 0xD9});
    return cut;
}

// Overwrites the last 128 bytes of the first scan with 64 stuffed one bytes and inserts 2000 more,
// so a decoder meets 2064 bytes of one bits. JPEG permits no Huffman code made up of ones alone.
// The scan needs at least 128 bytes of data, or its header would be overwritten.
Bytes WithScanEndTurnedToOnes(Bytes jpeg) {
    const std::size_t end = ScanEnd(jpeg, Scans(jpeg).at(0));
    for (std::size_t i = end - 128; i < end; i += 2) {
        jpeg[i] = 0xFF;  // a one byte, stuffed
        jpeg[i + 1] = 0x00;
    }
    Bytes ones;
    for (int i = 0; i < 2000; ++i) ones.insert(ones.end(), {0xFF, 0x00});
    jpeg.insert(jpeg.begin() + static_cast<long>(end), ones.begin(), ones.end());
    return jpeg;
}

Bytes WithScanDataScrambled(Bytes jpeg, std::uint32_t seed) {
    const std::size_t start = Scans(jpeg).at(0);
    // Skips the marker and the scan header, so that the header stays readable: with length 12 the
    // data starts at start + 14.
    const std::size_t data = start + 2 + (static_cast<std::size_t>(jpeg[start + 2]) << 8 | jpeg[start + 3]);
    const std::size_t end = ScanEnd(jpeg, start);
    for (std::size_t i = data; i < end; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The remainder is 0 to 254, never 0xFF, so no marker can arise by chance. Restart markers
        // inside the scan are overwritten as well.
        jpeg[i] = static_cast<std::uint8_t>((seed >> 24) % 255);
    }
    return jpeg;
}

// The data goes into a single IDAT chunk exactly as given, so it must already be a zlib stream if
// it is to decode. Lengths and CRCs are correct whatever it holds, which lets a reader get as far
// as the image data.
Bytes PngWithImageData(int width, int height, int bitDepth, int colourType, bool interlaced,
                       const Bytes& data) {
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    PutBigEndian32(header, static_cast<std::uint32_t>(width));
    PutBigEndian32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {static_cast<std::uint8_t>(bitDepth), static_cast<std::uint8_t>(colourType),
                                 0, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", data);
    AppendChunk(png, "IEND", {});
    return png;
}

// Repeats the first chunk of the type, right behind itself and with its CRC, in addition to the
// original. The walk starts after the 8-byte signature, and 12 is the size of a chunk without
// data: length, type and CRC, four bytes each.
Bytes WithChunkRepeated(const Bytes& png, const char* type, int copies) {
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = static_cast<std::size_t>(png[at]) << 24 |
                                   static_cast<std::size_t>(png[at + 1]) << 16 |
                                   static_cast<std::size_t>(png[at + 2]) << 8 | png[at + 3];
        const std::size_t end = at + 12 + length;
        if (std::memcmp(&png[at + 4], type, 4) == 0) {
            Bytes out(png.begin(), png.begin() + static_cast<long>(end));
            for (int i = 0; i < copies; ++i)
                out.insert(out.end(), png.begin() + static_cast<long>(at),
                           png.begin() + static_cast<long>(end));
            out.insert(out.end(), png.begin() + static_cast<long>(end), png.end());
            return out;
        }
        at = end;
    }
    throw std::invalid_argument(std::string("the PNG has no ") + type + " chunk");
}

// Joins the contents of the IDAT chunks in file order, since one zlib stream may be split over
// several. The result is empty if there are none.
Bytes ImageDataOf(const Bytes& png) {
    Bytes data;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = static_cast<std::size_t>(png[at]) << 24 |
                                   static_cast<std::size_t>(png[at + 1]) << 16 |
                                   static_cast<std::size_t>(png[at + 2]) << 8 | png[at + 3];
        if (std::memcmp(&png[at + 4], "IDAT", 4) == 0)
            data.insert(data.end(), png.begin() + static_cast<long>(at + 8),
                        png.begin() + static_cast<long>(at + 8 + length));
        at += 12 + length;
    }
    return data;
}

// The generator starts from a fixed number, so the same size gives the same bytes.
Bytes JunkImageData(std::size_t size) {
    Bytes data(size);
    std::uint32_t n = 12345;
    for (auto& byte : data) byte = static_cast<std::uint8_t>((n = n * 1103515245u + 12345u) >> 24);
    // The two bytes form a valid zlib header: 0x789C is 30876, a multiple of 31 as the header
    // check requires. A reader thus gets past it and fails, if at all, in the data behind. Sizes 0
    // and 1 have no room for it.
    if (size >= 2) {
        data[0] = 0x78;  // deflate, 32 KiB window
        data[1] = 0x9C;
    }
    return data;
}

}  // namespace testsupport
