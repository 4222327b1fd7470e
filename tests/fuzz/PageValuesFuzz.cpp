// Values handed to pages: a script literal is one JSON string that gives the text back
// (invalid UTF-8 replaced), with no raw line or paragraph separator; an address value keeps
// only unreserved characters and escapes.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/fuzz/FuzzCheck.h"
#include "web/WebBridge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto literal = hr::webbridge::ScriptString(text);
    FUZZ_CHECK(literal.size() >= 2 && literal.front() == '"' && literal.back() == '"');
    FUZZ_CHECK(literal.find("\xE2\x80\xA8") == std::string::npos);
    FUZZ_CHECK(literal.find("\xE2\x80\xA9") == std::string::npos);
    for (unsigned char c : literal) FUZZ_CHECK(c >= 0x20);
    const auto parsed = nlohmann::json::parse(literal, nullptr, false);
    FUZZ_CHECK(parsed.is_string());
    const bool valid = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::ignore) ==
                       nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (valid) FUZZ_CHECK(parsed.get<std::string>() == text);

    const auto encoded = hr::webbridge::PercentEncode(text);
    FUZZ_CHECK(encoded.size() >= text.size());
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '%') {
            FUZZ_CHECK(i + 2 < encoded.size() && hex(encoded[i + 1]) && hex(encoded[i + 2]));
            i += 2;
            continue;
        }
        FUZZ_CHECK((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                   c == '.' || c == '_' || c == '~');
    }
    return 0;
}
