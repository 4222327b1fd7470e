#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace host {

// Holds the requests of one operation on the server until the test releases them, so a
// test can look at the client while its request is outstanding without timing anything.
class ReplyGate {
  public:
    // True once `count` requests have reached the gate; waits at most `timeout` of real time.
    bool WaitForArrivals(std::size_t count, std::chrono::milliseconds timeout);
    std::size_t Arrivals() const;
    // Lets held and later requests through.
    void Release();

    // Called on a server thread: counts the arrival and waits until released.
    void Pass();

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t arrivals_ = 0;
    bool released_ = false;
};

}  // namespace host
