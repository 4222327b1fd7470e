#include "host/program/LineInput.h"

#include <algorithm>

namespace host {

LineInput::Read StreamLineInput::Next(std::string& line) {
    for (;;) {
        if (stopped_) return Read::Stopped;
        if (const auto read = lines_.Take(line)) return *read;
        // What the stream has at hand: a line written to a pipe runs before the next comes.
        auto* buffer = in_.rdbuf();
        if (buffer == nullptr || buffer->sgetc() == std::char_traits<char>::eof()) {
            lines_.End();
            continue;
        }
        char chunk[65536];
        const auto size = std::clamp<std::streamsize>(buffer->in_avail(), 1, sizeof chunk);
        lines_.Append(chunk, static_cast<std::size_t>(buffer->sgetn(chunk, size)));
    }
}

}  // namespace host
