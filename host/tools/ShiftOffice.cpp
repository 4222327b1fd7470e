// The demo back office in a process of its own, its users given a long shift list: for
// measuring what a long list costs the client alone. Usage: shift_office COUNT [PORT]
// Prints the directory's address, serves until standard input ends.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "host/backoffice/BackOffice.h"
#include "host/backoffice/DemoData.h"

namespace {

std::string TwoDigits(unsigned value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Four shifts an hour from 2026-01-02 on (a script's clock starts on 2026-01-01).
std::vector<host::ShiftEntry> Shifts(long count) {
    using namespace std::chrono;
    std::vector<host::ShiftEntry> shifts;
    shifts.reserve(static_cast<std::size_t>(count));
    const sys_days first = year{2026} / January / 2;
    for (long i = 0; i < count; ++i) {
        const year_month_day day{first + days{i / 96}};
        const auto minutes = static_cast<unsigned>(i % 96) * 15;
        const std::string date = std::to_string(static_cast<int>(day.year())) + "-" +
                                 TwoDigits(static_cast<unsigned>(day.month())) + "-" +
                                 TwoDigits(static_cast<unsigned>(day.day()));
        const std::string start = TwoDigits(minutes / 60) + ":" + TwoDigits(minutes % 60);
        shifts.push_back({date, start, TwoDigits((minutes / 60 + 8) % 24) + ":" + TwoDigits(minutes % 60)});
    }
    return shifts;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: shift_office COUNT [PORT]\n";
        return 2;
    }
    host::BackOffice::Options options;
    options.port = argc > 2 ? std::stoi(argv[2]) : 0;
    host::BackOffice office(options);
    office.Start();
    using namespace std::chrono;
    host::DemoData::Fill(office, year{2026} / January / 1);
    auto shifts = Shifts(std::stol(argv[1]));
    office.Data().SetShifts("U1001", std::move(shifts));  // alice
    std::cout << office.DirectoryAddress() << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    office.Stop();
    return 0;
}
