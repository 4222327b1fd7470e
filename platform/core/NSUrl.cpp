/*
 * Turns text into an NSUrl by a character check and a scheme scan, without parsing host, path or
 * query or decoding escapes.
 */
#include "platform/core/NSUrl.h"

#include <cctype>
#include <string_view>

namespace platform {

namespace {

bool IsUrlCharacter(unsigned char c) {
    if (c <= 0x20 || c >= 0x7f) return false;
    return std::string_view("<>\"{}|\\^`").find(static_cast<char>(c)) == std::string_view::npos;
}

std::string SchemeOf(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return {};
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return text.substr(0, colon);
}

}  // namespace

std::shared_ptr<NSUrl> NSUrl::FromString(const std::string& text) {
    if (text.empty()) return nullptr;
    for (const char c : text)
        if (!IsUrlCharacter(static_cast<unsigned char>(c))) return nullptr;
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<NSUrl>(new NSUrl(text, SchemeOf(text)));
}

}  // namespace platform
