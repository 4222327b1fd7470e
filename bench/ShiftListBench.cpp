// Reading a long shift list as the sign-in reads it: the SOAP reply's body (the list's JSON
// escaped in the result element) through SoapEnvelope::ReadReply, then RecordReader. At
// 10,000, 100,000 and 1,000,000 shifts, prints the time and the peak growth of resident memory
// per shift, and that peak as a multiple of the reply's size (goal: a small multiple that stays
// the same as the list grows).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <iostream>
#include <map>
#include <string>
#include <utility>

#include "bench/CollectingReporter.h"
#include "platform/soap/SoapEnvelope.h"
#include "service/IHrService.h"
#include "service/RecordReader.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/SoapReplies.h"

namespace {

constexpr int Counts[] = {10'000, 100'000, 1'000'000};

const platform::OperationDescription& Operation() {
    return hr::IHrService::Contract()->Operation("GetShiftSchedule");
}

std::string ShiftReply(int shifts) {
    std::string json = "[";
    for (int i = 0; i < shifts; ++i) {
        if (i > 0) json += ',';
        const int day = i % 28 + 1;
        json += R"({"Date":"2030-02-)" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
                R"(","StartTime":"08:30","EndTime":"17:30"})";
    }
    json += "]";
    const auto contract = hr::IHrService::Contract();
    return testsupport::SoapReplies::Result(contract->Namespace(), Operation().Name, json);
}

std::size_t ReadReply(std::string body) {
    auto value = platform::SoapEnvelope::ReadReply(hr::IHrService::Contract()->Namespace(), Operation(), 200,
                                                   std::move(body));
    return hr::RecordReader::ReadShiftList(std::get<std::string>(value)).size();
}

void ReadShiftReply(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string body = ShiftReply(count);
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = body;
        state.ResumeTiming();
        if (ReadReply(std::move(copy)) != static_cast<std::size_t>(count)) state.SkipWithError("shifts lost");
    }
}

std::string Name(int count) {
    return "ReadShiftReply/" + std::to_string(count);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    auto* bench = benchmark::RegisterBenchmark("ReadShiftReply", ReadShiftReply)->UseRealTime();
    for (int count : Counts) bench->Arg(count);
    bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int count : Counts) {
        auto time = reporter.times.find(Name(count) + "/real_time");
        if (time == reporter.times.end()) continue;
        std::string body = ShiftReply(count);
        const std::size_t size = body.size();
        malloc_trim(0);  // what the timed runs freed must not serve this one unseen
        testsupport::PeakMemory memory;
        ReadReply(std::move(body));
        const double peak = static_cast<double>(memory.GrowthBytes());
        std::cout << count << " shifts (reply " << size << " B): " << time->second / count << " ns and "
                  << peak / count << " B of peak memory per shift, peak " << peak / static_cast<double>(size)
                  << " x the reply\n";
    }
    benchmark::Shutdown();
    return 0;
}
