#include "host/program/LineInput.h"

#include <string_view>

namespace host {

void LineInput::TakeLine(std::string& line, bool first) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (first && line.starts_with(ByteOrderMark)) line.erase(0, ByteOrderMark.size());
    if (line.ends_with('\r')) line.pop_back();
}

LineInput::Read StreamLineInput::Next(std::string& line) {
    if (stopped_) return Read::Stopped;
    if (!std::getline(in_, line)) return Read::EndOfInput;
    TakeLine(line, first_);
    first_ = false;
    return Read::Line;
}

}  // namespace host
