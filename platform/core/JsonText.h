#pragma once

#include <string>
#include <string_view>

namespace platform {

// JSON text from outside (a service's reply, a page's answer) made readable as a whole: each
// broken character in it reads as U+FFFD, as a decoder shows it, instead of failing the whole
// text. Broken are bytes that are not UTF-8, and a lone UTF-16 surrogate escape ("\ud83d", which
// a UTF-16 writer leaves when it cuts a text inside an emoji): neither is a character, and a
// strict parser refuses the text for either.
std::string WithBrokenCharactersReplaced(std::string_view json);
// Whether WithBrokenCharactersReplaced would change the text: a reader of a clean text (nearly
// every one) reads it as it stands, without a copy.
bool HasBrokenCharacters(std::string_view json);

}  // namespace platform
