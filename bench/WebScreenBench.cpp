// A web screen's life: make a web view in a window, load a loopback page, wait for the
// finished load, destroy the view. Through UIWebView against a bare WebKitWebView made and
// destroyed the same way (in an off-screen window, related to one resident view so that it
// starts no web process), in the same run. Prints the medians of five rounds, their ratio
// (goal: at most 1.2), and the resident memory of the process tree after one screen and
// after twenty (goal: within 10%).
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <iostream>
#include <map>

#include "bench/ProcessTreeMemory.h"
#include "bench/WebScreenLife.h"
#include "platform/core/Environment.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/UIWindow.h"
#include "platform/web/WebEngine.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr const char* ScreenPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Leave</title>
<meta name="viewport" content="width=device-width"></head><body><h1>Leave balance</h1>
<table><tr><td>Annual leave</td><td>12.5 days</td></tr><tr><td>Sick leave</td><td>5 days</td></tr></table>
<p><a href="hrapp://back/">Back</a></p><script>document.title = 'Leave balance';</script></body></html>)";

using webscreenbench::LoadLimit;
constexpr int Iterations = 20;
constexpr int Rounds = 5;

struct Fixture {
    Fixture() {
        server.ReplyWith({200, ScreenPage, "text/html; charset=utf-8", 0, {{"Connection", "close"}}});
        window->MakeKeyAndVisible();
        engine = &test.Env().Service<platform::WebEngine>();
        // The bare side's own resident view, as the engine keeps one for UIWebView.
        bareResident = WEBKIT_WEB_VIEW(
            webkit_web_view_new_with_context(static_cast<WebKitWebContext*>(engine->NativeContext())));
        g_object_ref_sink(bareResident);
        // The same settings as the engine gives its views: no GPU under the private display.
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(bareResident),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        webkit_web_view_load_uri(bareResident, "about:blank");
        platform::WebEngine::PumpUntil([this] { return !webkit_web_view_is_loading(bareResident); },
                                       LoadLimit);
    }
    testsupport::TestEnvironment test;
    testsupport::LoopbackServer server{8, std::chrono::seconds(1)};
    std::shared_ptr<platform::UIWindow> window =
        std::make_shared<platform::UIWindow>(platform::UIScreen::MainScreen()->Bounds());
    platform::WebEngine* engine = nullptr;
    WebKitWebView* bareResident = nullptr;
    std::string url = server.Url("/screen");
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

bool OneUIWebViewScreen(Fixture& fixture) {
    return webscreenbench::OneUIWebViewScreen(fixture.test, *fixture.window, fixture.url);
}

bool OneBareScreen(Fixture& fixture) {
    GtkWidget* window = gtk_offscreen_window_new();
    auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_related_view(fixture.bareResident));
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_set_size_request(GTK_WIDGET(view), 320, 416);
    gtk_widget_show_all(window);
    struct State {
        bool finished = false, failed = false;
    } state;
    g_signal_connect(view, "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                         if (event == WEBKIT_LOAD_FINISHED) static_cast<State*>(data)->finished = true;
                     }),
                     &state);
    g_signal_connect(
        view, "load-failed",
        G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer data) -> gboolean {
            static_cast<State*>(data)->failed = true;
            return FALSE;
        }),
        &state);
    webkit_web_view_load_uri(view, fixture.url.c_str());
    platform::WebEngine::PumpUntil([&] { return state.finished || state.failed; }, LoadLimit);
    g_signal_handlers_disconnect_by_data(view, &state);
    gtk_widget_destroy(window);
    return state.finished && !state.failed;
}

void ThroughUIWebView(benchmark::State& state) {
    auto& fixture = Shared();
    bool ok = true;
    for (auto _ : state) ok = OneUIWebViewScreen(fixture) && ok;
    if (!ok) state.SkipWithError("a page did not load");
}

void BareWebKitWebView(benchmark::State& state) {
    auto& fixture = Shared();
    bool ok = true;
    for (auto _ : state) ok = OneBareScreen(fixture) && ok;
    if (!ok) state.SkipWithError("a page did not load");
}

// Keeps every round's time per iteration, by benchmark.
class RoundsReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                rounds[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::vector<double>> rounds;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

BENCHMARK(ThroughUIWebView)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Iterations)
    ->Repetitions(Rounds)
    ->UseRealTime();
BENCHMARK(BareWebKitWebView)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Iterations)
    ->Repetitions(Rounds)
    ->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    auto& fixture = Shared();
    // The engine's processes start with the first page, outside the measurement.
    OneUIWebViewScreen(fixture);
    const long afterOne = bench::TreeResidentKb();
    for (int i = 1; i < 20; ++i) OneUIWebViewScreen(fixture);
    const long afterTwenty = bench::TreeResidentKb();
    OneBareScreen(fixture);
    RoundsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double through = Median(reporter.rounds["ThroughUIWebView"]);
    const double bare = Median(reporter.rounds["BareWebKitWebView"]);
    std::cout << "median of " << Rounds << " rounds: UIWebView " << through << " ms, bare WebKitWebView "
              << bare << " ms, ratio " << (bare > 0 ? through / bare : 0) << " (goal: at most 1.2)\n"
              << "process tree resident memory: " << afterOne / 1024 << " MB after one screen, "
              << afterTwenty / 1024 << " MB after 20, growth "
              << (afterOne > 0 ? 100.0 * (afterTwenty - afterOne) / afterOne : 0) << "% (goal: within 10%)\n";
    benchmark::Shutdown();
    return 0;
}
