// What pictures cost to read and to send. Reads: a scan bomb (a flat progressive picture whose
// last scan, a few bytes, is repeated a thousand times; refused at the first repeat), a good
// 48-million-pixel progressive photo with whole colour, a baseline photo without its end
// marker, 8 KB of junk PNG data claiming 8192 x 8192 pixels. Each prints its time and the
// peak memory it took (peak_MB). The upload's preparation (the picture as PNG, as base-64, the
// request built) prints its peak memory in PNGs (peak_PNGs; goal: 3.7, the PNG and two
// base-64 copies of it at once, the text in the request's document and in its text).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "platform/core/Base64.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/PngCodec.h"
#include "platform/soap/SoapEnvelope.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PictureFiles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr double MB = 1024.0 * 1024.0;

// A photo-like picture: smooth colour with noise, as a camera's sensor gives.
platform::CGImage Photo(int width, int height) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    std::minstd_rand noise(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto at = [&](int base) {
                return static_cast<std::uint8_t>(
                    std::clamp(base + static_cast<int>(noise() % 41) - 20, 0, 255));
            };
            rgba.insert(rgba.end(), {at(x * 255 / width), at(y * 255 / height), at(128), 255});
        }
    return platform::CGImage(width, height, std::move(rgba));
}

void Read(benchmark::State& state, const Bytes& bytes, bool expectPicture) {
    std::size_t peak = 0;
    for (auto _ : state) {
        testsupport::PeakMemory memory;
        const auto picture = platform::ImageDecoder::Decode(bytes);
        peak = std::max(peak, memory.GrowthBytes());
        if ((picture != nullptr) != expectPicture) state.SkipWithError("read otherwise than expected");
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / MB;
}

void ReadScanBomb(benchmark::State& state) {
    static const auto bomb = testsupport::WithScanRepeated(
        testsupport::EncodeFlatJpeg(4096, 4096, testsupport::PictureGreen, {.progressive = true}), -1, 1000);
    Read(state, bomb, false);
}

void Read48MegapixelProgressive(benchmark::State& state) {
    static const auto photo = testsupport::EncodeFlatJpeg(8000, 6000, testsupport::PictureBlue,
                                                          {.progressive = true, .fullColour = true});
    Read(state, photo, true);
}

void ReadPhotoWithoutEndMarker(benchmark::State& state) {
    static const auto photo = [] {
        auto bytes = testsupport::EncodeJpeg(Photo(4032, 3024), std::nullopt, 95);
        bytes.resize(bytes.size() - 2);
        return bytes;
    }();
    Read(state, photo, true);
}

void ReadJunkPng(benchmark::State& state) {
    static const auto junk =
        testsupport::PngWithImageData(8192, 8192, 1, 0, false, testsupport::JunkImageData(8200));
    Read(state, junk, false);
}

void PrepareUpload(benchmark::State& state) {
    static const auto picture = Photo(4032, 3024);
    platform::OperationDescription upload;
    upload.Name = "UploadPicture";
    upload.ParameterNames = {"userKey", "attachmentName", "pictureId", "fileName", "pictureData"};
    double peakInPngs = 0;
    for (auto _ : state) {
        testsupport::PeakMemory memory;
        const auto png = platform::PngCodec::Encode(picture);
        const std::optional<std::string> userKey = "U-1", attachment = "ATT-1", id = "id", name = "name.png";
        auto request = platform::SoapEnvelope::BuildRequestParts(
            "http://tempuri.org/", upload,
            platform::MakeSoapArguments({&userKey, &attachment, &id, &name}, platform::Base64::Encode(png)));
        peakInPngs = std::max(peakInPngs, static_cast<double>(memory.GrowthBytes()) / png.size());
        benchmark::DoNotOptimize(request);
    }
    state.counters["peak_PNGs"] = peakInPngs;
}

}  // namespace

BENCHMARK(ReadScanBomb)->Unit(benchmark::kMillisecond);
BENCHMARK(Read48MegapixelProgressive)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ReadPhotoWithoutEndMarker)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadJunkPng)->Unit(benchmark::kMillisecond);
BENCHMARK(PrepareUpload)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
