#include "host/program/LineInput.h"

namespace host {

LineInput::Read StreamLineInput::Next(std::string& line) {
    if (stopped_) return Read::Stopped;
    return std::getline(in_, line) ? Read::Line : Read::EndOfInput;
}

}  // namespace host
