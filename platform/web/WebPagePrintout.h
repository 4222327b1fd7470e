#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UIWebPageElement.h"

namespace platform {

// What the driver's page script answered about a page: its title, the lines of its text, its
// links, buttons and fields, and how far it is scrolled. The answer comes from a page, so it
// is untrusted: an answer that is no JSON object reads as an empty page, and a member of an
// unexpected type or range is left out, never thrown over. A lone surrogate (a text cut inside
// an emoji) reads as U+FFFD; an item without a whole-number index has index -1, which names
// no element of the page.
struct WebPagePrintout {
    std::string Title;
    std::vector<std::string> Lines;
    std::vector<UIWebPageElement::Data> Items;
    // How many lines and items the page has beyond those kept.
    std::size_t LinesLeftOut = 0;
    std::size_t ItemsLeftOut = 0;
    CGPoint Offset;

    // At most this many items and lines are kept, whatever the page sends (the driver's script
    // is asked for no more); what it has beyond is counted.
    static constexpr std::size_t MaxItems = 2000;
    static constexpr std::size_t MaxLines = 20000;

    static WebPagePrintout Read(std::string_view answer);
};

}  // namespace platform
