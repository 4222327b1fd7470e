// Reading replies through the record readers against nlohmann::json::parse of the same text:
// a Login reply and a 10,000-shift list, each also at 10 and 100 times the size. Prints, per
// size, the ratio reader / parse (goal: at most 1.5) and the time per byte relative to the
// smallest size (linear growth keeps it near 1).
#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/CollectingReporter.h"
#include "service/RecordReader.h"

namespace {

// A Login reply with everything set and 10 * scale menu functions.
std::string LoginReply(int scale) {
    // The literal stops inside the open Functions array; the loop fills it and the return closes
    // both array and object.
    std::string json =
        R"({"Success":true,"Status":"","BindingMode":"0","UserKey":"8F2C-11AA","Spare1":"","PersonId":"E1001",)"
        R"("Spare2":null,"InfoPart1":"Sales","DisplayName":"Li Lei","Spare3":"","InfoPart2":"North",)"
        R"("InfoPart3":"Shanghai","Profile":{"Field1":"1","Field2":"2","Field3":"0","Field4":"Staff",)"
        R"("Field5":"Li Lei","Field6":"li.lei@example.com"},"Functions":[)";
    // At scale 100 the codes run from F10000 to F10999, so they keep five digits at each scale
    // used here.
    for (int i = 0; i < 10 * scale; ++i) {
        if (i > 0) json += ',';
        json += R"({"FeatureCode":"F)" + std::to_string(10000 + i) + R"(","Title":"Function )" +
                std::to_string(i) + R"("})";
    }
    return json + "]}";
}

std::string ShiftList(int shifts) {
    std::string json = "[";
    for (int i = 0; i < shifts; ++i) {
        if (i > 0) json += ',';
        // Days cycle through 1 to 28, valid in any February: shift 27 falls on day 28 and shift 28
        // on day 1 again. Dates therefore repeat in a long list.
        const int day = i % 28 + 1;
        json += R"({"Date":"2026-02-)" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
                R"(","StartTime":"08:30","EndTime":"17:30:00"})";
    }
    return json + "]";
}

struct Reply {
    std::string kind;  // "Login" or "Shifts"
    // Multiplier over the smallest reply of the same kind: Shifts at scale 10 holds 100,000
    // shifts.
    int scale;
    std::string text;
};

// Built once, on the first call, and kept until exit. The registered benchmarks hold pointers to
// the elements, so the list must not change afterwards. Each kind runs from scale 1 upwards, an
// order main relies on for its baseline.
const std::vector<Reply>& Replies() {
    static const std::vector<Reply> replies = [] {
        std::vector<Reply> list;
        for (int scale : {1, 10, 100}) list.push_back({"Login", scale, LoginReply(scale)});
        for (int scale : {1, 10, 100}) list.push_back({"Shifts", scale, ShiftList(10'000 * scale)});
        return list;
    }();
    return replies;
}

void Parse(benchmark::State& state, const Reply* reply) {
    // The parsed value is a temporary, so each timed iteration pays for freeing it as well as for
    // building it.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(reply->text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply->text.size()));
}

void Read(benchmark::State& state, const Reply* reply) {
    for (auto _ : state) {
        // Any kind other than "Login" is read as a shift list, so a new kind needs its own branch
        // here.
        if (reply->kind == "Login")
            benchmark::DoNotOptimize(hr::RecordReader::ReadUserRecord(reply->text));
        else
            benchmark::DoNotOptimize(hr::RecordReader::ReadShiftList(reply->text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply->text.size()));
}

// Builds names such as "ReadShifts/x10". Registration and the lookup of results both use it, so
// the two must stay in step.
std::string Name(const char* side, const Reply& reply) {
    return std::string(side) + reply.kind + "/x" + std::to_string(reply.scale);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const auto& reply : Replies()) {
        benchmark::RegisterBenchmark(Name("Parse", reply).c_str(), Parse, &reply)->UseRealTime();
        benchmark::RegisterBenchmark(Name("Read", reply).c_str(), Read, &reply)->UseRealTime();
    }
    bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::map<std::string, double> firstPerByte;
    for (const auto& reply : Replies()) {
        // UseRealTime makes the library append "/real_time" to the registered name, so the key
        // needs it too.
        auto read = reporter.times.find(Name("Read", reply) + "/real_time");
        auto parse = reporter.times.find(Name("Parse", reply) + "/real_time");
        // A benchmark left out by a command-line filter has no time, so its pair is skipped; the
        // last test prevents division by zero.
        if (read == reporter.times.end() || parse == reporter.times.end() || parse->second <= 0) continue;
        const double perByte = read->second / static_cast<double>(reply.text.size());
        // emplace leaves an existing entry alone, so the first size printed for a kind stays its
        // baseline. With 2.0 per byte at x1 and 2.1 at x10, the growth printed for x10 is 1.05.
        auto first = firstPerByte.emplace(reply.kind, perByte).first;
        std::cout << reply.kind << " x" << reply.scale << " (" << reply.text.size()
                  << " bytes): reader / parse " << read->second / parse->second
                  << " (goal <= 1.5); time per byte " << perByte / first->second << " x that of x1\n";
    }
    benchmark::Shutdown();
    return 0;
}
