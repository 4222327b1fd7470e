// One 1280x720 camera frame holding a QR code: read through the scanner (the camera screen
// shown, the frame handed over by the frame source, decoded, the screen gone and the
// completion run) against zxing-cpp's ReadBarcode called directly on the same pixels with
// the same formats. Prints the ratio of the two (goal: at most 1.05) and the time per frame.
#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <map>

#include "bench/CollectingReporter.h"
#include "platform/sensors/BarcodeScanner.h"
#include "platform/sensors/FrameSource.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/QrFrame.h"
#include "tests/support/TestEnvironment.h"

namespace {

const std::string CodeText = "SFEtRU5UUkFOQ0V8TWFpbiBlbnRyYW5jZXw3RjNB";

struct Fixture {
    Fixture() {
        window->SetRootViewController(std::make_shared<platform::UIViewController>());
        window->MakeKeyAndVisible();
        test.Loop().RunPending();
    }
    testsupport::TestEnvironment test;
    std::shared_ptr<platform::UIWindow> window = std::make_shared<platform::UIWindow>();
    std::shared_ptr<const platform::CGImage> frame = testsupport::RenderQrFrame(CodeText);
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void ThroughScanner(benchmark::State& state) {
    auto& fixture = Shared();
    auto scanner = std::make_shared<platform::BarcodeScanner>();
    auto& loop = fixture.test.Loop();
    bool failed = false;
    for (auto _ : state) {
        std::string text;
        scanner->Scan([&text](const platform::BarcodeScanner::Outcome& outcome) {
            if (outcome.Result) text = outcome.Result->Text;
        });
        loop.RunPending();
        platform::FrameSource::Current().Show({fixture.frame, "bench"});
        loop.RunPending();
        failed = failed || text != CodeText;
    }
    if (failed) state.SkipWithError("the scanner did not read the code");
}

void ReadBarcodeDirectly(benchmark::State& state) {
    auto& fixture = Shared();
    // The formats the scanner reads.
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::EAN13 |
                     ZXing::BarcodeFormat::UPCA | ZXing::BarcodeFormat::UPCE | ZXing::BarcodeFormat::Code39 |
                     ZXing::BarcodeFormat::Code93 | ZXing::BarcodeFormat::Code128 |
                     ZXing::BarcodeFormat::ITF | ZXing::BarcodeFormat::Codabar);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const auto& frame = *fixture.frame;
    bool failed = false;
    for (auto _ : state) {
        const ZXing::ImageView view(frame.Rgba().data(), frame.Width(), frame.Height(),
                                    ZXing::ImageFormat::RGBX, static_cast<int>(frame.BytesPerRow()));
        const auto result = ZXing::ReadBarcode(view, hints);
        failed = failed || result.text() != CodeText;
    }
    if (failed) state.SkipWithError("zxing-cpp did not read the code");
}

constexpr int Rounds = 5;

}  // namespace

// The two run in alternation, so that both see the same load on a shared machine; the
// ratio reported is the median of the rounds' ratios.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int round = 0; round < Rounds; ++round) {
        const std::string suffix = "/round:" + std::to_string(round);
        benchmark::RegisterBenchmark(("ReadBarcodeDirectly" + suffix).c_str(), ReadBarcodeDirectly)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ThroughScanner" + suffix).c_str(), ThroughScanner)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<double> ratios, perFrame;
    for (int round = 0; round < Rounds; ++round) {
        const std::string suffix = "/round:" + std::to_string(round) + "/real_time";
        auto scanner = reporter.times.find("ThroughScanner" + suffix);
        auto direct = reporter.times.find("ReadBarcodeDirectly" + suffix);
        if (scanner != reporter.times.end() && direct != reporter.times.end() && direct->second > 0) {
            ratios.push_back(scanner->second / direct->second);
            perFrame.push_back(scanner->second);
        }
    }
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        std::sort(perFrame.begin(), perFrame.end());
        std::cout << "QR frame 1280x720, scanner / ReadBarcode: median " << ratios[ratios.size() / 2]
                  << " (best " << ratios.front() << ", worst " << ratios.back()
                  << ", goal <= 1.05); through the scanner " << perFrame[perFrame.size() / 2]
                  << " ms per frame\n";
    }
    benchmark::Shutdown();
    return 0;
}
