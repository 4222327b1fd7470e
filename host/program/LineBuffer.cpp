#include "host/program/LineBuffer.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace host {

namespace {

// A line made the line a person wrote: a CR of a CR LF end is no part of it, nor is a
// byte-order mark at the start of the input (editors of other systems save them).
void TakeLine(std::string& line, bool first) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (first && line.starts_with(ByteOrderMark)) line.erase(0, ByteOrderMark.size());
    if (line.ends_with('\r')) line.pop_back();
}

}  // namespace

void LineBuffer::Clear() {
    bytes_.clear();
    start_ = searched_ = 0;
}

void LineBuffer::Append(const char* bytes, std::size_t size) {
    // What lines were taken goes first, so a line's bytes move at most once per append.
    if (start_ > 0) {
        bytes_.erase(0, start_);
        searched_ -= std::min(searched_, start_);
        start_ = 0;
    }
    bytes_.append(bytes, size);
}

std::optional<LineRead> LineBuffer::Take(std::string& line) {
    for (;;) {
        const auto end = bytes_.find('\n', std::max(start_, searched_));
        if (end == std::string::npos) {
            searched_ = bytes_.size();
            if (dropping_) {
                Clear();
            } else if (bytes_.size() - start_ > maxLineBytes_) {
                Clear();
                dropping_ = true;
                first_ = false;
                return LineRead::TooLong;
            }
            if (!ended_) return std::nullopt;
            if (dropping_ || start_ == bytes_.size()) {
                Clear();
                return LineRead::EndOfInput;
            }
            line.assign(bytes_, start_);
            Clear();
            TakeLine(line, std::exchange(first_, false));
            return LineRead::Line;
        }
        const auto begin = std::exchange(start_, end + 1);
        if (std::exchange(dropping_, false)) continue;
        if (end - begin > maxLineBytes_) {
            first_ = false;
            return LineRead::TooLong;
        }
        line.assign(bytes_, begin, end - begin);
        TakeLine(line, std::exchange(first_, false));
        return LineRead::Line;
    }
}

}  // namespace host
