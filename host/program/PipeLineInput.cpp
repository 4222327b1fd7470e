/*
 * Next hands out lines already buffered before it polls the descriptor and the wake pipe, and
 * reads only once poll reports the descriptor.
 */
#include "host/program/PipeLineInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace host {

PipeLineInput::~PipeLineInput() {
    if (owned_) ::close(fd_);
}

void PipeLineInput::Stop() {
    // Set before the wake byte goes, or Next could drain the byte, see no stop and sleep again.
    stopped_ = true;
    wake_.Send('s');
}

LineInput::Read PipeLineInput::Next(std::string& line) {
    for (;;) {
        if (stopped_) return Read::Stopped;
        if (const auto read = lines_.Take(line)) return *read;
        pollfd waits[2] = {{fd_, POLLIN, 0}, {wake_.ReadEnd(), POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) continue;  // a signal: look again
        if ((waits[1].revents & POLLIN) != 0) wake_.Drain();
        if ((waits[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;
        char chunk[65536];
        const auto n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            lines_.Append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            // A last line without a break still comes out before EndOfInput.
            lines_.End();
        }
    }
}

}  // namespace host
