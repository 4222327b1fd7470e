#include "device/ScanTextReader.h"

#include <cstdint>
#include <vector>

#include "platform/core/Base64.h"
#include "platform/core/Exceptions.h"

namespace hr {

namespace {

constexpr const char* Replacement = "\xEF\xBF\xBD";

// The well-formed sequence at the start of the bytes (ok), or else the longest start of one
// (at least one byte), which becomes one replacement character.
struct Sequence {
    std::size_t length;
    bool ok;
};

Sequence NextSequence(std::string_view bytes) {
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    if (b0 < 0x80) return {1, true};
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;   // no overlong forms
        if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return {1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) return {i, false};
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return {i, false};
    }
    return {length, true};
}

}  // namespace

std::string ScanTextReader::ReadUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto sequence = NextSequence(bytes);
        if (sequence.ok) {
            text.append(bytes.substr(0, sequence.length));
        } else {
            text += Replacement;
        }
        bytes.remove_prefix(sequence.length);
    }
    return text;
}

std::string ScanTextReader::DecodeScanText(std::string_view text) {
    const std::vector<std::uint8_t> bytes = platform::Base64::Decode(text);
    return ReadUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<PunchCodes> ScanTextReader::ReadCodes(const std::optional<std::string>& scanned) {
    if (!scanned) return std::nullopt;
    std::string text;
    try {
        text = DecodeScanText(*scanned);
    } catch (const platform::FormatException&) {
        return std::nullopt;
    }
    std::vector<std::string_view> fields;
    std::string_view rest = text;
    for (;;) {
        const auto bar = rest.find('|');
        fields.push_back(rest.substr(0, bar));
        if (bar == std::string_view::npos || fields.size() == 3) break;
        rest.remove_prefix(bar + 1);
    }
    if (fields.size() < 3) return std::nullopt;
    return PunchCodes{std::string(fields[0]), std::string(fields[2])};
}

}  // namespace hr
