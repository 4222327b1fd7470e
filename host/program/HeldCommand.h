#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "host/program/FrontEnd.h"
#include "platform/core/RunLoop.h"

namespace host {

// How the person's thread has the main thread perform a command and waits for what it shows.
// The person may stop waiting (Ctrl-C while a synchronous call holds the main thread): the
// command is then held, finishes by itself and says its outcome when it does, and the next
// command waits for it. Whatever becomes of a command (it finishes, it throws and so ends the
// client, the loop stops before it runs), its end releases the hold, here and nowhere else.
class HeldCommand {
  public:
    using Perform = std::function<FrontEnd::Outcome()>;
    // Main thread: the outcome of a command the person stopped waiting for.
    using Late = std::function<void(const FrontEnd::Outcome&)>;
    using Condition = std::function<bool()>;
    using Clock = std::chrono::steady_clock;

    enum class Ended {
        Done,          // the command finished (Hand: its outcome is there)
        Left,          // the person stopped waiting
        ClientStopped  // a command ended without finishing: the client stopped
    };
    struct Handed {
        Ended ended;
        FrontEnd::Outcome outcome;  // when Done
    };

    explicit HeldCommand(platform::RunLoop& loop);

    // Person's thread: the main thread performs the command; this waits for its outcome. Once
    // `leave` holds, it waits `grace` more, then leaves the command held. If the outcome has
    // not come by `patience`, `impatient` runs once (on this thread) and the wait goes on.
    Handed Hand(Perform perform, Late late, const Condition& leave, Clock::duration grace,
                std::optional<Clock::duration> patience = std::nullopt,
                const std::function<void()>& impatient = nullptr);
    // Person's thread: waits until no command is held (Done), or `leave` holds (Left).
    Ended AwaitHeld(const Condition& leave);
    // Any thread: the waits look at their conditions again.
    void Wake();

  private:
    struct State;
    struct Command;
    class EndOfCommand;

    platform::RunLoop& loop_;
    // Shared with the steps, which may end after this object (dropped when the loop goes).
    std::shared_ptr<State> state_;
};

}  // namespace host
