#pragma once

#include <cstddef>
#include <cstdio>

namespace platform {

// What reaches standard output and standard error past the program's own writers: the engine's
// helper processes inherit descriptors 1 and 2, and a C library may write to them itself. Once
// taken over, each of the two is a pipe whose reader thread writes every line that holds more
// than blanks as a console line, while std::cout, the terminal output below, std::cerr (the
// console) and the sanitizers' reports go to duplicates of the real descriptors. A line is cut
// after LineLimit bytes, and after LinesPerSpell lines in SpellSeconds the rest are only
// counted (one line says how many), so a flood from another process costs neither unbounded
// memory nor the terminal.
class StrayOutput {
  public:
    static constexpr std::size_t LineLimit = 1000;
    static constexpr int LinesPerSpell = 100;
    static constexpr int SpellSeconds = 10;

    // Once per process, first thing in main: before any thread starts (the standard streams
    // change buffers) and before the engine's processes do (they keep the descriptors they
    // found). False when it could not be done; the descriptors then stay as they were.
    static bool TakeOver();
    // Writes what the pipes hold now, a last line without its line break too, waiting for the
    // reader a bounded time. Runs by itself at exit; the reader reads on until the process ends.
    static void Drain();
    // The real standard output for C stdio (line editing's prompt): stdout until taken over.
    static std::FILE* TerminalOutput();
};

}  // namespace platform
