// Scheduling local notifications, then cancelling the scheduled ones one at a time in the order
// they were scheduled, as the shift reminders are cancelled before they are scheduled again:
// 2,000, 20,000 and 200,000 reminders (a list of 100,000 shifts with start and end reminders),
// of which the application keeps the soonest. Prints the time per notification relative to the
// smallest count (a store bounded in size keeps it near 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include "bench/CollectingReporter.h"
#include "platform/core/Environment.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILocalNotification.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr int Counts[] = {2'000, 20'000, 200'000};

void ScheduleReminders(platform::UIApplication& application, int count) {
    const auto now = platform::Environment::Current().GetClock().Now();
    for (int i = 0; i < count; ++i) {
        auto notification = std::make_shared<platform::UILocalNotification>();
        notification->SetFireDate(now + std::chrono::minutes(30 + i));
        notification->SetAlertBody("Your shift starts in 30 minutes");
        notification->SetUserInfo({{"ShiftReminder", "ShiftReminder"}});
        application.ScheduleLocalNotification(notification);
    }
}

void ScheduleThenCancel(benchmark::State& state) {
    testsupport::TestEnvironment test;
    auto application = platform::UIApplication::SharedApplication();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ScheduleReminders(*application, count);
        for (const auto& notification : application->ScheduledLocalNotifications())
            application->CancelLocalNotification(notification);
    }
    if (!application->ScheduledLocalNotifications().empty()) state.SkipWithError("not all were cancelled");
}

std::string Name(int count) {
    return "ScheduleThenCancel/" + std::to_string(count);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    auto* bench = benchmark::RegisterBenchmark("ScheduleThenCancel", ScheduleThenCancel)->UseRealTime();
    for (int count : Counts) bench->Arg(count);
    bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double first = 0;
    for (int count : Counts) {
        auto time = reporter.times.find(Name(count) + "/real_time");
        if (time == reporter.times.end()) continue;
        const double perNotification = time->second / count;
        if (first == 0) first = perNotification;
        std::cout << count << " notifications: time per notification " << perNotification / first
                  << " x that of " << Counts[0] << "\n";
    }
    benchmark::Shutdown();
    return 0;
}
