#pragma once

#include <string>
#include <string_view>

namespace platform {

// The console lines a page causes (a refused print, download or window, a dialog answered for
// it, a failed load, a dropped bridge command), counted per page and kind on the platform's
// clock: after a few in a short time the rest are left out, and one line at most every few
// seconds says how many, so a page cannot flood standard error. Addresses in lines are cut.
class PageConsole {
  public:
    static constexpr int LinesPerSpell = 3;
    static constexpr int SpellSeconds = 10;
    static constexpr std::size_t LineLimit = 400;

    // `page` tells pages apart (any address that lives as long as the page); `kind` names the
    // sort of line.
    static void WriteLine(const void* page, std::string_view kind, std::string_view line);
    // The page is gone: says how many of its lines were left out since the last such line.
    static void Forget(const void* page);
};

}  // namespace platform
