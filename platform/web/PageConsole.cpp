/*
 * Counts console lines in one mutex-guarded map keyed by page address and kind. WriteLine decides
 * under the lock whether a line goes out; Forget removes a page's counters and reports what they
 * held back. Both print after unlocking, so slow output does not block other callers.
 */
#include "platform/web/PageConsole.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/core/RunLoop.h"

namespace platform {
namespace {

struct Spell {
    TimePoint start;
    int written = 0;
    long leftOut = 0;
};

std::mutex mutex;
std::map<std::pair<const void*, std::string>, Spell, std::less<>> spells;

TimePoint Now() {
    return Environment::HasCurrent() ? Environment::Current().MainLoop().GetClock().Now()
                                     : std::chrono::system_clock::now();
}

std::string Cut(std::string_view line) {
    if (line.size() <= PageConsole::LineLimit) return std::string(line);
    // line[end] is the first byte dropped; if it continues a UTF-8 character, the cut moves back
    // to that character's start. A two-byte character at 399 and 400 gives end 399.
    std::size_t end = PageConsole::LineLimit;
    // Not inside a character.
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    return std::string(line.substr(0, end)) + "...";
}

std::string LeftOutLine(std::string_view kind, long count) {
    return "Left out " + std::to_string(count) + " more lines of a page: " + std::string(kind);
}

}  // namespace

void PageConsole::WriteLine(const void* page, std::string_view kind, std::string_view line) {
    const TimePoint now = Now();
    std::string leftOut;
    bool write = false;
    {
        std::lock_guard lock(mutex);
        auto found = spells.find(std::make_pair(page, std::string(kind)));
        if (found == spells.end())
            found = spells.emplace(std::make_pair(page, std::string(kind)), Spell{now}).first;
        Spell& spell = found->second;
        // A clock set back also starts a new spell, or the old one would last until time caught
        // up. Five lines at second 0 leave out 2; a line at second 10 reports those first.
        if (now - spell.start >= std::chrono::seconds(SpellSeconds) || now < spell.start) {
            if (spell.leftOut > 0) leftOut = LeftOutLine(kind, spell.leftOut);
            spell = Spell{now};
        }
        write = spell.written < LinesPerSpell;
        if (write) {
            ++spell.written;
        } else {
            ++spell.leftOut;
        }
    }
    if (!leftOut.empty()) Console::WriteLine(leftOut);
    if (write) Console::WriteLine(Cut(line));
}

void PageConsole::Forget(const void* page) {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex);
        // Keys sort by page, then kind, and the empty string sorts first, so the page's entries
        // follow from here in a row.
        for (auto it = spells.lower_bound(std::make_pair(page, std::string()));
             it != spells.end() && it->first.first == page;) {
            if (it->second.leftOut > 0) lines.push_back(LeftOutLine(it->first.second, it->second.leftOut));
            it = spells.erase(it);
        }
    }
    for (const auto& line : lines) Console::WriteLine(line);
}

}  // namespace platform
