#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hr {

// The two punch codes a scanned bar code carries.
struct PunchCodes {
    std::string First;
    std::string Second;
    bool operator==(const PunchCodes&) const = default;
};

// Reads the text of a punch bar code: standard base-64 of UTF-8 text whose '|'-separated
// fields 0 and 2 are the punch codes (fields kept as they are, empty ones too; field 1 and
// any after field 2 are ignored). Any thread.
class ScanTextReader {
  public:
    ScanTextReader() = delete;

    // The decoded text; malformed UTF-8 becomes U+FFFD. Throws platform::FormatException
    // when the text is not base-64.
    static std::string DecodeScanText(std::string_view text);
    // Nullopt when there is no text, it is not base-64, or it has fewer than three fields.
    static std::optional<PunchCodes> ReadCodes(const std::optional<std::string>& scanned);
    // UTF-8 as it stands, each malformed sequence replaced by U+FFFD.
    static std::string ReadUtf8(std::string_view bytes);
};

}  // namespace hr
