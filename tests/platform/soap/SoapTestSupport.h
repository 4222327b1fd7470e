/*
 * Helpers that let a test inspect asynchronous SOAP completions from its own thread. A callback
 * passes its event arguments to Outcomes, which copies them under a lock and then signals; the
 * test waits for a count and reads copies back. KindOf and MessageOf unpack the stored exception.
 */
#pragma once

#include <any>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/soap/CommunicationException.h"
#include "platform/soap/InvokeAsyncCompletedEventArgs.h"
#include "tests/support/Signal.h"

namespace soaptest {

// Rethrowing is the way to look inside an exception_ptr. No error and an error of another type
// both give nullopt, so this alone cannot prove success.
inline std::optional<platform::CommunicationErrorKind> KindOf(const std::exception_ptr& error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const platform::CommunicationException& e) {
        return e.Kind();
    } catch (...) {
        return std::nullopt;
    }
}

inline std::string MessageOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "?";
    }
}

// Completion records gathered from worker threads.
struct Outcome {
    platform::ObjectArray results;
    std::exception_ptr error;
    bool cancelled = false;
    std::any state;
    std::thread::id thread;
};

class Outcomes {
  public:
    void Add(const platform::InvokeAsyncCompletedEventArgs& e) {
        {
            std::lock_guard lock(mutex_);
            list_.push_back(
                Outcome{e.Results(), e.Error(), e.Cancelled(), e.UserState(), std::this_thread::get_id()});
        }
        // Notified after the record is stored and the lock released, so a woken waiter finds its
        // record and need not wait for this thread.
        signal_.Notify();
    }
    bool WaitFor(std::size_t count) { return signal_.WaitFor(count); }
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout) {
        return signal_.WaitFor(count, timeout);
    }
    std::vector<Outcome> List() const {
        std::lock_guard lock(mutex_);
        return list_;
    }
    // Returns a copy, which stays valid while workers add more. Throws std::out_of_range when
    // empty, so wait first.
    Outcome First() const {
        std::lock_guard lock(mutex_);
        return list_.at(0);
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Outcome> list_;
    testsupport::Signal signal_;
};

}  // namespace soaptest
