#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// Picture files as a hostile sender, a broken camera or a cut transfer makes them, built from
// honest files (PictureFiles) a few bytes at a time.

// The JPEG with its n-th scan (from 0; -1 the last) followed by `copies` more copies of
// itself: each a few bytes, each another pass over the whole picture.
std::vector<std::uint8_t> WithScanRepeated(std::vector<std::uint8_t> jpeg, int scan, int copies);
// The JPEG's bytes up to (not with) the start of its n-th scan (from 0): a file whose earlier
// scans are whole and whose bytes end between two scans.
std::vector<std::uint8_t> CutBeforeScan(const std::vector<std::uint8_t>& jpeg, int scan);
// The JPEG without its n-th restart marker (from 0) and the data that followed it up to the
// next marker: a stretch of the picture lost in transfer.
std::vector<std::uint8_t> WithoutRestartInterval(std::vector<std::uint8_t> jpeg, int interval);
// The JPEG with its data cut at `fraction` of its bytes and the end marker put after that.
std::vector<std::uint8_t> WithScanDataCut(const std::vector<std::uint8_t>& jpeg, double fraction);
// The single-scan JPEG with the last 128 bytes of its data turned to one bits and 4000 more
// bytes of them after: codes no Huffman table holds, and bits enough for every block.
std::vector<std::uint8_t> WithScanEndTurnedToOnes(std::vector<std::uint8_t> jpeg);
// The JPEG with its first scan's data replaced by a pattern drawn from `seed` (no 0xFF).
std::vector<std::uint8_t> WithScanDataScrambled(std::vector<std::uint8_t> jpeg, std::uint32_t seed);

// A JPEG made by hand of one scan that codes only its first component, each block in the
// fewest bits a Huffman table allows (a one-bit code for a zero DC difference, and for a
// sequential file a one-bit end of block): every block of the rest is never coded. Comment
// segments of
// `commentBytes` in all stand before the frame: bytes that code nothing.
struct OneComponentScan {
    int width = 1024;
    int height = 1024;
    int components = 4;
    // Horizontal and vertical sampling factor of the first component and of the others.
    int firstSampling = 1;
    int otherSampling = 1;
    bool progressive = true;
    std::size_t commentBytes = 0;
    bool endMarker = true;
    // Scans for the other components too, as the first's: a whole sequential picture (for a
    // progressive one, its DC scans alone).
    bool everyComponent = false;
};
std::vector<std::uint8_t> JpegOfOneComponentScan(const OneComponentScan& form);
// The JPEG with `bytes` of comment segments put after its start marker.
std::vector<std::uint8_t> WithComments(const std::vector<std::uint8_t>& jpeg, std::size_t bytes);

// A PNG of the given header (bit depth, colour type, interlaced or not) whose image data is
// `data` in one IDAT chunk, then the end chunk; each chunk with its checksum.
std::vector<std::uint8_t> PngWithImageData(int width, int height, int bitDepth, int colourType,
                                           bool interlaced, const std::vector<std::uint8_t>& data);
// The PNG with its first chunk of the type followed by `copies` more copies of it.
std::vector<std::uint8_t> WithChunkRepeated(const std::vector<std::uint8_t>& png, const char* type,
                                            int copies);
// The image data (IDAT chunks, joined) of a PNG.
std::vector<std::uint8_t> ImageDataOf(const std::vector<std::uint8_t>& png);
// `size` bytes of a pattern that is no deflate stream, after a zlib header: junk to libpng.
std::vector<std::uint8_t> JunkImageData(std::size_t size);

}  // namespace testsupport
