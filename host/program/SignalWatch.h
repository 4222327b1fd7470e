#pragma once

#include <signal.h>

#include <functional>
#include <thread>

#include "host/program/WakePipe.h"

namespace host {

// Hears the signals that end a program from outside (SIGINT, SIGTERM, SIGHUP) and hands each
// to the handler on a thread of its own, where it may do what a signal handler may not (wake
// the main loop, stop the input), so the program ends by its own road and leaves nothing
// behind. Made on the main thread before the program starts other threads or processes: they
// keep SIGINT blocked, so Ctrl-C at a terminal reaches the program and none of the engine's
// helper processes. One watch at a time in a process; the old dispositions and the thread's
// signal mask come back when it ends.
class SignalWatch {
  public:
    using Handler = std::function<void(int signal)>;

    explicit SignalWatch(Handler handler);
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // "SIGINT" ...
    static const char* Name(int signal);

  private:
    Handler handler_;
    sigset_t previousMask_{};
    WakePipe pipe_;
    std::thread thread_;
};

}  // namespace host
