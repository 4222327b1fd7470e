#include "host/program/PipeLineInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace host {

void PipeLineInput::Stop() {
    stopped_ = true;
    wake_.Send('s');
}

LineInput::Read PipeLineInput::Taken(std::string& line) {
    TakeLine(line, first_);
    first_ = false;
    return Read::Line;
}

LineInput::Read PipeLineInput::Next(std::string& line) {
    for (;;) {
        if (stopped_) return Read::Stopped;
        if (const auto end = buffer_.find('\n'); end != std::string::npos) {
            line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return Taken(line);
        }
        if (ended_) {
            if (buffer_.empty()) return Read::EndOfInput;
            line = std::move(buffer_);
            buffer_.clear();
            return Taken(line);
        }
        pollfd waits[2] = {{fd_, POLLIN, 0}, {wake_.ReadEnd(), POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) continue;  // a signal: look again
        if ((waits[1].revents & POLLIN) != 0) wake_.Drain();
        if ((waits[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        char chunk[4096];
        const auto n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            ended_ = true;
        }
    }
}

}  // namespace host
