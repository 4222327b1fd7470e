// The hrclient command line: the input's lines are the arguments.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/program/ProgramOptions.h"

// Cuts the input at each newline into an argument list and parses it, accepting ArgumentError as a
// refusal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Starts with one empty argument so back() is valid; "a\n" gives "a" and "".
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    try {
        host::ProgramOptions::Parse(args);
    } catch (const host::ArgumentError&) {
    }
    return 0;
}
