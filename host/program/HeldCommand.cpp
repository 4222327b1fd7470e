/*
 * Hand posts the command to the run loop as a step, then sleeps until the step, a deadline or Wake
 * gives it something to look at. The two threads meet in a State shared by all commands and a
 * Command record for each, both guarded by State's mutex. Hand does not look at `held` itself, so
 * a caller that must not overlap a held command calls AwaitHeld first.
 */
#include "host/program/HeldCommand.h"

#include <utility>

namespace host {

struct HeldCommand::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;     // a command the person left is still under way
    bool stopped = false;  // a command ended without finishing
};

struct HeldCommand::Command {
    std::optional<FrontEnd::Outcome> outcome;
    bool finished = false;
    bool left = false;
    bool ended = false;
};

// Goes with the step: when the step has run (the late outcome said), or is dropped unrun.
class HeldCommand::EndOfCommand {
  public:
    EndOfCommand(std::shared_ptr<State> state, std::shared_ptr<Command> command)
        : state_(std::move(state)), command_(std::move(command)) {}
    ~EndOfCommand() {
        {
            std::lock_guard lock(state_->mutex);
            command_->ended = true;
            // True when perform threw or the step was dropped unrun.
            if (!command_->finished) state_->stopped = true;
            if (command_->left) state_->held = false;
        }
        state_->changed.notify_all();
    }
    EndOfCommand(const EndOfCommand&) = delete;
    EndOfCommand& operator=(const EndOfCommand&) = delete;

  private:
    std::shared_ptr<State> state_;
    std::shared_ptr<Command> command_;
};

HeldCommand::HeldCommand(platform::RunLoop& loop) : loop_(loop), state_(std::make_shared<State>()) {}

HeldCommand::Handed HeldCommand::Hand(Perform perform, Late late, const Condition& leave,
                                      Clock::duration grace, std::optional<Clock::duration> patience,
                                      const std::function<void()>& impatient) {
    auto command = std::make_shared<Command>();
    // The body never uses `end`: its destruction with the step marks the command's end, after
    // late() has returned, so the hold covers the late outcome too.
    loop_.Post([state = state_, command, end = std::make_shared<EndOfCommand>(state_, command),
                perform = std::move(perform), late = std::move(late)] {
        auto done = perform();
        {
            std::lock_guard lock(state->mutex);
            command->finished = true;
            // Decided under the lock, so the outcome goes either to the waiter or to late(), never
            // both.
            if (!command->left) {
                command->outcome = std::move(done);
                state->changed.notify_all();
                return;
            }
        }
        late(done);
    });
    std::unique_lock lock(state_->mutex);
    const auto start = Clock::now();
    std::optional<Clock::time_point> leaving;
    bool toldImpatience = !patience || !impatient;
    for (;;) {
        // Looked at before `ended`, since a finished command may have both set by the time this
        // thread wakes.
        if (command->outcome) return {Ended::Done, std::move(*command->outcome)};
        if (command->ended) return {Ended::ClientStopped, {}};
        const auto now = Clock::now();
        // Runs with the mutex held, so `leave` must not call Wake, which locks it too.
        if (!leaving && leave()) leaving = now;
        if (leaving && now >= *leaving + grace) {
            command->left = true;
            state_->held = true;
            return {Ended::Left, {}};
        }
        if (!toldImpatience && now >= start + *patience) {
            toldImpatience = true;
            // Unlocked so that the step can finish meanwhile; the loop then looks at the outcome
            // again before sleeping.
            lock.unlock();
            impatient();
            lock.lock();
            continue;
        }
        auto until = Clock::time_point::max();
        if (leaving) until = *leaving + grace;
        // The nearer deadline wins: with patience 2 s, grace 1 s and `leave` seen at 1.5 s, it
        // wakes at 2 s for `impatient`, then at 2.5 s to leave.
        if (!toldImpatience) until = std::min(until, start + *patience);
        if (until == Clock::time_point::max()) {
            state_->changed.wait(lock);
        } else {
            state_->changed.wait_until(lock, until);
        }
    }
}

HeldCommand::Ended HeldCommand::AwaitHeld(const Condition& leave) {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return !state_->held || leave(); });
    // Never cleared, so one unfinished command makes every later AwaitHeld return this.
    if (state_->stopped) return Ended::ClientStopped;
    return state_->held ? Ended::Left : Ended::Done;
}

void HeldCommand::Wake() {
    // Taking the lock orders the caller's change of a condition before a waiter's look at it.
    { std::lock_guard lock(state_->mutex); }
    state_->changed.notify_all();
}

}  // namespace host
