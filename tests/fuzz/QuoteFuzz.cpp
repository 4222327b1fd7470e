// The printout's quoting of server texts: one line, in quotes, with no control character
// left for the terminal to act on.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ui/UIViewDescription.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto quoted =
        platform::UIViewDescription::Quote(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"');
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        const auto c = static_cast<unsigned char>(quoted[i]);
        FUZZ_CHECK(c >= 0x20 && c != 0x7f);
        if (c == 0xc2 && i + 1 < quoted.size()) {
            const auto next = static_cast<unsigned char>(quoted[i + 1]);
            FUZZ_CHECK(next < 0x80 || next > 0x9f);
        }
    }
    return 0;
}
