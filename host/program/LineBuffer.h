#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace host {

// What reading a line came to. TooLong: a line longer than the input's bound, which is not
// read: nothing of it is handed over, and what is left of it is dropped up to its line break.
enum class LineRead { Line, TooLong, EndOfInput, Stopped };

// Bytes as they come from a file or a pipe, taken a line at a time, each byte looked at once.
// A line longer than the bound is refused as soon as it passes it, and the rest of it is
// dropped as it comes, so input without line breaks holds no more than the bound.
class LineBuffer {
  public:
    explicit LineBuffer(std::size_t maxLineBytes) : maxLineBytes_(maxLineBytes) {}

    void Append(const char* bytes, std::size_t size);
    // No more bytes come.
    void End() { ended_ = true; }
    // The next line (Line, TooLong, EndOfInput once the bytes have ended), or nullopt while
    // more bytes are needed.
    std::optional<LineRead> Take(std::string& line);

  private:
    void Clear();

    std::size_t maxLineBytes_;
    std::string bytes_;
    std::size_t start_ = 0;     // where the next line starts
    std::size_t searched_ = 0;  // no line break before here from start_
    bool dropping_ = false;     // the rest of a refused line goes up to its line break
    bool ended_ = false;
    bool first_ = true;
};

}  // namespace host
