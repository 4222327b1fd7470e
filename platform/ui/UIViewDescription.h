#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/TerminalText.h"

namespace platform {

// How a view describes itself to the UI driver: one line of the printed screen.
// Client views override UIView::Describe() to say what they are (a toast says "toast"
// and its text, and marks itself transient so the driver lists it as a passing message).
struct UIViewDescription {
    std::string Kind;                // "button", "label", "text field", "toast" ...
    std::string Text;                // the title or text a person reads; empty when none
    std::string Detail;              // secondary text, already labelled: placeholder "Name"
    std::vector<std::string> State;  // "disabled", "on", "checkmark", "secure" ...
    bool Transient = false;          // a passing message (toast, banner)
    bool Listed = true;              // false: no line of its own, children move up a level
    // The image's file name of a control that shows only an image: a person names it so.
    std::string ImageName;

    // A text as the printout shows it (QuotedText): in double quotes, escaped, cut.
    static std::string Quote(std::string_view text);
    static constexpr std::size_t MaxQuotedCharacters = platform::MaxQuotedCharacters;
    // An outlet or page element name as the printout shows it and a command names it: #name, or
    // #"..." quoted as a text when it holds blanks, quotes, backslashes or what would be escaped.
    static std::string Name(std::string_view identifier);
    // How long a passing message still stands, for its detail, in whole seconds as a person
    // reads a countdown: "3 s left" (2.5 s reads as 3; only a message that is gone reads 0).
    static std::string TimeLeft(Duration left);
};

}  // namespace platform
