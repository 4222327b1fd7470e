// Property lists of the bundle (the information dictionary, the push configuration).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/store/PropertyList.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed =
        platform::PropertyList::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed) FUZZ_CHECK(parsed->is_object() || parsed->is_array());
    return 0;
}
