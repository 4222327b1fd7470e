/*
 * Turns the text of a scanned bar code into two punch codes: base-64 decoding, replacement of
 * malformed UTF-8, then a split at the bars. DecodeScanText lets the format exception through,
 * while ReadCodes turns it into nullopt.
 */
#include "device/ScanTextReader.h"

#include <cstdint>
#include <vector>

#include "platform/core/Base64.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Utf8.h"

namespace hr {

std::string ScanTextReader::ReadUtf8(std::string_view bytes) {
    return platform::WithReplacementCharacters(bytes);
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
    // The fields are views into text, so text must outlive them; the result copies the two it
    // needs.
    std::vector<std::string_view> fields;
    std::string_view rest = text;
    for (;;) {
        const auto bar = rest.find('|');
        fields.push_back(rest.substr(0, bar));
        // Stops at the third field: "A|x|B|y" gives A and B, "A||" gives A and an empty second
        // code, and "A|x" falls short.
        if (bar == std::string_view::npos || fields.size() == 3) break;
        rest.remove_prefix(bar + 1);
    }
    if (fields.size() < 3) return std::nullopt;
    return PunchCodes{std::string(fields[0]), std::string(fields[2])};
}

}  // namespace hr
