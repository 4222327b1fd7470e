// 200 outstanding calls on one HrServiceClient: all are in flight at once (the server holds
// its replies until the last request has arrived), then all complete. Reports how many
// threads the process had at most, over what it had before the client existed (the I/O
// thread and the completion workers), and how many completion workers ran at most.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>

#include "platform/soap/SoapRuntime.h"
#include "service/HrServiceClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SoapReplies.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr std::size_t Calls = 200;

std::size_t ProcessThreads() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::stoul(line.substr(8));
    return 0;
}

// One plain request, so that the server's threads all exist before the count is taken.
void WarmUp(const std::string& url) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION,
        +[](char*, std::size_t size, std::size_t count, void*) { return size * count; });
    curl_easy_perform(easy);
    curl_easy_cleanup(easy);
}

void OutstandingCalls(benchmark::State& state) {
    // The server needs a thread per held request; those exist before the baseline is taken.
    testsupport::LoopbackServer server(Calls + 16);
    server.ReplyWith(testsupport::CannedReply{
        200, testsupport::SoapReplies::Result("http://tempuri.org/", "SubmitPunch", "\"SUCCESS\"")});
    WarmUp(server.Url("/warm-up"));
    // Everything before this line is the server's; the facility's threads come after.
    const std::size_t baseline = ProcessThreads();
    testsupport::TestEnvironment env(false);
    auto client = std::make_shared<hr::HrServiceClient>(
        platform::BasicHttpBinding(), platform::EndpointAddress(server.Url("/HrService.svc")));
    auto engine = platform::SoapRuntime::CurrentEngine();
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t completed = 0, failed = 0;
    client->SubmitPunchCompleted.Subscribe(
        [&](hr::HrServiceClient&, const hr::SubmitPunchCompletedEventArgs& e) {
            std::lock_guard lock(mutex);
            if (e.Error()) ++failed;
            ++completed;
            changed.notify_one();
        });

    std::size_t peak = ProcessThreads();
    std::size_t requestsSeen = 0;
    for (auto _ : state) {
        {
            std::lock_guard lock(mutex);
            completed = 0;
        }
        server.HoldReplies(true);
        const std::size_t before = server.RequestCount();
        for (std::size_t i = 0; i < Calls; ++i)
            client->SubmitPunchAsync("8F2C", "A" + std::to_string(i), "C", "116.404000", "39.915000");
        while (!server.WaitForRequests(before + Calls, std::chrono::milliseconds(1)))
            peak = std::max(peak, ProcessThreads());
        requestsSeen += server.RequestCount() - before;
        server.HoldReplies(false);
        std::unique_lock lock(mutex);
        while (!changed.wait_for(lock, std::chrono::milliseconds(1), [&] { return completed == Calls; })) {
            lock.unlock();
            peak = std::max(peak, ProcessThreads());
            lock.lock();
        }
    }
    state.counters["calls"] = static_cast<double>(Calls);
    state.counters["in_flight_at_once"] = static_cast<double>(requestsSeen) / state.iterations();
    state.counters["failed"] = static_cast<double>(failed);
    state.counters["threads_added_peak"] = static_cast<double>(peak - baseline);
    state.counters["completion_workers_peak"] = static_cast<double>(engine->PeakWorkerCount());
}

BENCHMARK(OutstandingCalls)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
