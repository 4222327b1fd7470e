/*
 * Splits bytes into UTF-8 sequences and builds replaced or masked text on that split. Both
 * builders take one sequence off the front per step, and as a sequence is at least one byte long,
 * their loops end. The splitter reads the first byte unchecked, so they call it only while bytes
 * remain.
 */
#include "platform/core/Utf8.h"

namespace platform {

Utf8Sequence NextUtf8Sequence(std::string_view bytes) {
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
        // The offending byte is left out of the count and starts the next sequence: E2 82 41 gives
        // length 2, ill-formed, and then 41 is read on its own.
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return {i, false};
    }
    return {length, true};
}

std::string WithReplacementCharacters(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto sequence = NextUtf8Sequence(bytes);
        if (sequence.wellFormed) {
            text.append(bytes.substr(0, sequence.length));
        } else {
            text += ReplacementCharacter;
        }
        bytes.remove_prefix(sequence.length);
    }
    return text;
}

std::string MaskedText(std::string_view secret) {
    std::string masked;
    while (!secret.empty()) {
        masked += "\u2022";
        secret.remove_prefix(NextUtf8Sequence(secret).length);
    }
    return masked;
}

}  // namespace platform
