#pragma once

#include <functional>
#include <thread>

#include "host/program/WakePipe.h"

namespace host {

// Hears the signals that end a program from outside (SIGINT, SIGTERM, SIGHUP) and hands each
// to the handler on a thread of its own, where it may do what a signal handler may not (wake
// the main loop, stop the input), so the program ends by its own road and leaves nothing
// behind. One watch at a time in a process; the old dispositions come back when it ends.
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
    WakePipe pipe_;
    std::thread thread_;
};

}  // namespace host
