// The keychain file as a later start finds it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/store/Keychain.h"
#include "tests/fuzz/StoreFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static StoreFuzz fuzz;
    fuzz.Read<platform::Keychain>(platform::Keychain::FileName,
                                  std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
