/*
 * Wraps a pipe so that bytes written at one end make the other readable; neither end blocks, so a
 * sender never waits for the reader.
 */
#include "host/program/WakePipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace host {

WakePipe::WakePipe() {
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make a pipe");
}

WakePipe::~WakePipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
}

void WakePipe::Send(char byte) const noexcept {
    const int saved = errno;  // a signal handler leaves errno as it found it
    // When the pipe is full the byte is dropped, but the bytes already there still wake the
    // reader.
    [[maybe_unused]] const auto written = ::write(fds_[1], &byte, 1);
    errno = saved;
}

std::string WakePipe::Drain() const {
    std::string bytes;
    char buffer[64];
    for (;;) {
        const auto n = ::read(fds_[0], buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // An emptied pipe fails with EAGAIN instead of waiting, and that ends the loop.
            return bytes;
        }
    }
}

}  // namespace host
