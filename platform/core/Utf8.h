#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 as outside bytes hold it: every reader of outside text that must be UTF-8 (a reply,
// a scanned code, a line for the terminal) splits it here, one way.
struct Utf8Sequence {
    std::size_t length;  // at least 1
    bool wellFormed;     // false: the longest start of a sequence there (or one stray byte)
};

// The sequence at the start of `bytes` (not empty): a well-formed one, or else the longest
// start of one (at least one byte), which a decoder shows as one U+FFFD. Overlong forms,
// surrogates and code points past U+10FFFF are not well-formed.
Utf8Sequence NextUtf8Sequence(std::string_view bytes);

// The bytes as UTF-8, each ill-formed sequence replaced by U+FFFD.
std::string WithReplacementCharacters(std::string_view bytes);

inline constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// A secret as every screen and echo shows it: one bullet (U+2022) for each character, a
// character being what NextUtf8Sequence reads, as the terminal's writer counts them.
std::string MaskedText(std::string_view secret);

}  // namespace platform
