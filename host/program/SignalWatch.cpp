#include "host/program/SignalWatch.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <stdexcept>

namespace host {

namespace {

constexpr int WatchedSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Not a signal: the watch ends.
constexpr char EndOfWatch = 0;

std::atomic<const WakePipe*> watchPipe{nullptr};
struct sigaction previousActions[std::size(WatchedSignals)];

extern "C" void OnWatchedSignal(int signal) {
    if (const auto* pipe = watchPipe.load()) pipe->Send(static_cast<char>(signal));
}

}  // namespace

SignalWatch::SignalWatch(Handler handler) : handler_(std::move(handler)) {
    const WakePipe* none = nullptr;
    if (!watchPipe.compare_exchange_strong(none, &pipe_))
        throw std::logic_error("one signal watch at a time");
    // SIGINT stays blocked in this thread and the threads and processes it starts (the web
    // engine's helpers, which share the terminal's process group and would die of Ctrl-C);
    // the watch's own thread takes it.
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, &previousMask_);
    thread_ = std::thread([this, interrupt] {
        pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
        for (;;) {
            pollfd wait{pipe_.ReadEnd(), POLLIN, 0};
            ::poll(&wait, 1, -1);
            for (const char byte : pipe_.Drain()) {
                if (byte == EndOfWatch) return;
                handler_(static_cast<unsigned char>(byte));
            }
        }
    });
    struct sigaction action {};
    action.sa_handler = OnWatchedSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking read comes back, and the reader looks at its wake pipe.
    for (std::size_t i = 0; i < std::size(WatchedSignals); ++i)
        sigaction(WatchedSignals[i], &action, &previousActions[i]);
}

SignalWatch::~SignalWatch() {
    for (std::size_t i = 0; i < std::size(WatchedSignals); ++i)
        sigaction(WatchedSignals[i], &previousActions[i], nullptr);
    watchPipe = nullptr;
    pipe_.Send(EndOfWatch);
    thread_.join();
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

const char* SignalWatch::Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace host
