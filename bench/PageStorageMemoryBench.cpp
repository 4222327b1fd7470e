// A page that keeps 1 MB blobs in a loop, on screen in a web view for a minute
// (HR_BENCH_PAGE_SECONDS to change it), loaded again whenever it fails, as a person retrying
// would. The engine keeps the blobs in its network process. Samples the resident memory of
// the process tree every 20 ms and reports its peak (goal: under 2 GB) and how often the page
// failed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "bench/ProcessTreeMemory.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr const char* BlobPage = R"PAGE(<title>Blobs</title><script>var kept = [];
function more() { kept.push(new Blob([new Uint8Array(1 << 20).fill(kept.length & 255)])); setTimeout(more, 0); }
more();</script>)PAGE";

std::chrono::seconds Span() {
    const char* given = std::getenv("HR_BENCH_PAGE_SECONDS");
    const long seconds = given != nullptr ? std::strtol(given, nullptr, 10) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : 60);
}

void PageKeepingBlobs(benchmark::State& state) {
    testsupport::TestEnvironment test;
    testsupport::LoopbackServer server{8, std::chrono::seconds(1)};
    server.ReplyWith({200, BlobPage, "text/html", 0, {{"Connection", "close"}}});
    auto window = std::make_shared<platform::UIWindow>(platform::UIScreen::MainScreen()->Bounds());
    window->MakeKeyAndVisible();
    auto view = std::make_shared<platform::UIWebView>(platform::CGRect(0, 64, 320, 416));
    window->AddSubview(view);
    int failures = 0;
    bool failed = false;
    view->LoadError += [&](const auto&, const auto&) { failed = true; };
    const auto load = [&] {
        view->LoadRequest(platform::NSUrlRequest(platform::NSUrl::FromString(server.Url("/blobs"))));
    };
    long peakKb = 0;
    for (auto _ : state) {
        load();
        const auto end = std::chrono::steady_clock::now() + Span();
        while (std::chrono::steady_clock::now() < end) {
            test.Loop().RunUntil([] { return false; }, std::chrono::milliseconds(20));
            peakKb = std::max(peakKb, bench::TreeResidentKb());
            if (failed) {
                ++failures;
                failed = false;
                load();
            }
        }
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb >> 10);
    state.counters["failures"] = failures;
    std::cout << "peak resident memory of the process tree: " << (peakKb >> 10) << " MB (goal: under 2048), "
              << failures << " failed loads in " << Span().count() << " s\n";
}

}  // namespace

BENCHMARK(PageKeepingBlobs)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
