// What web screens leave behind: 1,000 web screens opened and left in turn (three pages, as a
// person goes through approvals, schedule and leave), each a web view made in a window, a
// loopback page loaded, the view gone. Prints the resident memory of this process and of its
// whole process tree at the 100th and the 1,000th screen. Goals: this process grows by at most
// 2 MB, the tree by at most 5%. The pages come from a server of the benchmark's own that
// keeps nothing per request.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <iostream>
#include <thread>

#include "bench/WebScreenLife.h"
#include "platform/ui/UIScreen.h"

namespace {

constexpr const char* ApprovalsPage =
    R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Approvals</title>
</head><body><h1>Approvals</h1><ul><li><a href="/leave?id=1">Leave: Dana Lee, 3 days</a></li>
<li><a href="/trip?id=2">Trip: Sam Ng, Lyon</a></li></ul><script>document.title = 'Approvals';</script></body></html>)";
constexpr const char* SchedulePage =
    R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Schedule</title>
<style>td { padding: 4px; }</style></head><body><h1>Work schedule</h1><table><tr><td>Mon</td><td>08:00-16:00</td></tr>
<tr><td>Tue</td><td>08:00-16:00</td></tr><tr><td>Wed</td><td>Off</td></tr></table>
<script>window.addEventListener('load', function () { document.body.dataset.ready = '1'; });</script></body></html>)";
constexpr const char* LeavePage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Leave</title>
</head><body><h1>Leave balance</h1><table><tr><td>Annual leave</td><td>12.5 days</td></tr></table>
<form><input name="days"><button type="button">Apply</button></form></body></html>)";

constexpr int FirstMark = 100;
constexpr int Screens = 1000;

// Serves the three pages on 127.0.0.1 at a port of the system's choosing.
class PageServer {
  public:
    PageServer() {
        const auto page = [](const char* body) {
            return [body](const httplib::Request&, httplib::Response& response) {
                response.set_content(body, "text/html; charset=utf-8");
            };
        };
        server_.Get("/approvals", page(ApprovalsPage));
        server_.Get("/schedule", page(SchedulePage));
        server_.Get("/leave", page(LeavePage));
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~PageServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

struct Marks {
    webscreenbench::Resident first;
    webscreenbench::Resident last;
    bool ok = true;
};

Marks OpenAndLeaveScreens() {
    testsupport::TestEnvironment test;
    PageServer server;
    auto window = std::make_shared<platform::UIWindow>(platform::UIScreen::MainScreen()->Bounds());
    window->MakeKeyAndVisible();
    const std::string pages[] = {server.Url("/approvals"), server.Url("/schedule"), server.Url("/leave")};
    Marks marks;
    for (int screen = 1; screen <= Screens; ++screen) {
        marks.ok = webscreenbench::OneUIWebViewScreen(test, *window, pages[screen % 3]) && marks.ok;
        if (screen == FirstMark) marks.first = webscreenbench::ResidentKb();
        if (screen == Screens) marks.last = webscreenbench::ResidentKb();
    }
    return marks;
}

void OpenAndLeaveWebScreens(benchmark::State& state) {
    Marks marks;
    for (auto _ : state) marks = OpenAndLeaveScreens();
    if (!marks.ok) state.SkipWithError("a page did not load");
    const double mb = 1024.0;
    state.counters["own_MB_at_100"] = static_cast<double>(marks.first.own) / mb;
    state.counters["own_MB_at_1000"] = static_cast<double>(marks.last.own) / mb;
    state.counters["tree_MB_at_100"] = static_cast<double>(marks.first.tree) / mb;
    state.counters["tree_MB_at_1000"] = static_cast<double>(marks.last.tree) / mb;
    std::cout << "resident memory from the " << FirstMark << "th to the " << Screens
              << "th web screen: this process " << marks.first.own / 1024 << " to " << marks.last.own / 1024
              << " MB, growth " << static_cast<double>(marks.last.own - marks.first.own) / mb
              << " MB (goal: at most 2 MB); "
              << "process tree " << marks.first.tree / 1024 << " to " << marks.last.tree / 1024
              << " MB, growth "
              << (marks.first.tree > 0 ? 100.0 * (marks.last.tree - marks.first.tree) / marks.first.tree : 0)
              << "% (goal: at most 5%)\n";
}

}  // namespace

BENCHMARK(OpenAndLeaveWebScreens)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
