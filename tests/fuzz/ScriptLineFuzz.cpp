// Lines a person types or a script holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/program/Command.h"

// Feeds each line of the input to both Parse and Split, in separate try blocks so that a line
// Parse refuses still reaches Split.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t begin = 0;
    // The <= lets empty input and a trailing newline yield an empty line.
    while (begin <= text.size()) {
        auto end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(begin, end - begin);
        try {
            host::Command::Parse(line);
        } catch (const host::CommandError&) {
        }
        try {
            host::Command::Split(line);
        } catch (const host::CommandError&) {
        }
        begin = end + 1;
    }
    return 0;
}
