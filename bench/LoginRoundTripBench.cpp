// One Login round trip through HrServiceClient on loopback, against the same request bytes
// posted with plain libcurl on a reused connection. Prints the ratio of the two (goal: at
// most 1.10).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>
#include <mutex>

#include "bench/CollectingReporter.h"
#include "platform/soap/SoapEnvelope.h"
#include "service/HrServiceClient.h"
#include "service/WireNames.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SoapReplies.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The JSON text that Fixture wraps in a SOAP result. The client must be able to make a result from
// it, or LoginThroughClient marks the run as failed.
const std::string LoginReply =
    R"({"Success":true,"Status":"","UserKey":"8F2C","PersonId":"E1001","DisplayName":"Li Lei",)"
    R"("Profile":{"Field1":"1","Field2":"2"},"Functions":[{"FeatureCode":"F0001","Title":"Schedule"}]})";

struct Fixture {
    Fixture() : env(false) {
        server.ReplyWith(testsupport::CannedReply{
            200, testsupport::SoapReplies::Result("http://tempuri.org/", "Login", LoginReply)});
    }
    testsupport::LoopbackServer server{4};
    testsupport::TestEnvironment env;
};

// Built on the first call and kept until the program ends, so both benchmarks and all rounds talk
// to the same server and get the same reply.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Round trips per benchmark iteration, on both sides.
constexpr std::size_t Chain = 32;

// Each completion handler starts the next call, as a screen's handler would, so the time is
// the client's own: the harness does not wait for a thread hop after every reply.
void LoginThroughClient(benchmark::State& state) {
    auto& fixture = Shared();
    auto client = std::make_shared<hr::HrServiceClient>(
        platform::BasicHttpBinding(), platform::EndpointAddress(fixture.server.Url("/HrService.svc")));
    auto login = [&client] {
        client->LoginAsync("li.lei", "secret", "D-1", "D-1", "iPhone 12", "17.2", "iOS/1.0");
    };
    // These are shared with the completion handler, which captures them by reference; they are
    // atomic because it may run on another thread.
    std::atomic<std::size_t> left{0};
    std::atomic<bool> chainDone{false};
    std::atomic<bool> failed{false};
    client->LoginCompleted.Subscribe([&](hr::HrServiceClient&, const hr::LoginCompletedEventArgs& e) {
        // A failure is only recorded and the chain goes on, so the waiting loop below is still
        // woken.
        if (e.Error() != nullptr || !e.Result()) failed = true;
        // fetch_sub returns the value before the subtraction. Starting from 32, the replies see 32
        // down to 2 and start 31 more calls; the last sees 1 and ends the chain, which makes 32
        // calls with the one from the loop.
        if (left.fetch_sub(1) > 1) {
            login();
        } else {
            chainDone = true;
            chainDone.notify_one();
        }
    });
    for (auto _ : state) {
        // Both values must be reset before login(), as a reply could otherwise arrive and count
        // against the old ones.
        chainDone = false;
        left = Chain;
        login();
        // Blocks only while the value is still false, so a chain that ended before this line is
        // not missed.
        chainDone.wait(false);
    }
    // Counts single round trips, while the time per iteration covers a whole chain.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Chain));
    if (failed) state.SkipWithError("a call failed");
}

// The libcurl write callback, which may be called several times for one reply and so appends. It
// must return the full byte count, as libcurl takes any other number for an error and ends the
// transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

void LoginPlainCurl(benchmark::State& state) {
    auto& fixture = Shared();
    const auto& contract = *hr::WireNames::Current().HrServiceContract();
    const auto& login = contract.Operation("Login");
    // Built once, outside the timed loop, so the cost of making the envelope falls on the client
    // side of the ratio only. The values are those LoginThroughClient passes, in the same order.
    const std::string request = platform::SoapEnvelope::BuildRequest(
        contract.Namespace(), login,
        {std::string("li.lei"), std::string("secret"), std::string("D-1"), std::string("D-1"),
         std::string("iPhone 12"), std::string("17.2"), std::string("iOS/1.0")});
    const std::string url = fixture.server.Url("/HrService.svc");
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: text/xml; charset=utf-8");
    headers = curl_slist_append(headers, ("SOAPAction: \"" + login.Action + "\"").c_str());
    // A header name without a value removes the header, so libcurl never waits for a "100
    // Continue" before sending the body.
    headers = curl_slist_append(headers, "Expect:");
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // libcurl keeps the pointer and does not copy the bytes, so request must outlive every
    // transfer; the header list likewise is freed only after the handle.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    bool failed = false;
    for (auto _ : state) {
        for (std::size_t i = 0; i < Chain; ++i) {
            body.clear();
            // After a first failure the short circuit skips the remaining transfers, and the run
            // is reported as an error below. Clearing the body first lets an empty reply be
            // noticed.
            failed = failed || curl_easy_perform(easy) != CURLE_OK || body.empty();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Chain));
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    if (failed) state.SkipWithError("an exchange failed");
}

constexpr int Rounds = 5;

}  // namespace

// The two run in alternation, so that both see the same load on a shared machine; the
// ratio reported is the median of the rounds' ratios.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int round = 0; round < Rounds; ++round) {
        // The round number gives each run its own key in reporter.times, such as
        // "LoginPlainCurl/round:0/real_time"; the last part is added by UseRealTime.
        const std::string suffix = "/round:" + std::to_string(round);
        benchmark::RegisterBenchmark(("LoginPlainCurl" + suffix).c_str(), LoginPlainCurl)->UseRealTime();
        benchmark::RegisterBenchmark(("LoginThroughClient" + suffix).c_str(), LoginThroughClient)
            ->UseRealTime();
    }
    bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<double> ratios;
    for (int round = 0; round < Rounds; ++round) {
        const std::string suffix = "/round:" + std::to_string(round) + "/real_time";
        auto client = reporter.times.find("LoginThroughClient" + suffix);
        auto plain = reporter.times.find("LoginPlainCurl" + suffix);
        // A round counts only when both sides have a time, as a skipped run may leave none; the
        // check for zero guards the division.
        if (client != reporter.times.end() && plain != reporter.times.end() && plain->second > 0)
            ratios.push_back(client->second / plain->second);
    }
    if (!ratios.empty()) {
        // Sorting puts the best ratio first and the worst last. With all five rounds the median is
        // index 5 / 2 = 2, the middle one; with four it is the upper of the two middle ones.
        std::sort(ratios.begin(), ratios.end());
        std::cout << "Login round trip, client / plain libcurl: median " << ratios[ratios.size() / 2]
                  << " (best " << ratios.front() << ", worst " << ratios.back() << ", goal <= 1.10)\n";
    }
    benchmark::Shutdown();
    return 0;
}
