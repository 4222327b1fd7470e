#include "host/program/TerminalSession.h"

#include <signal.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace host {

namespace {

// How long Ctrl-C still waits for the command to print the screen itself: ample when the main
// thread is free, and short for a person when a synchronous call holds it.
constexpr std::chrono::milliseconds InterruptGrace{1000};

}  // namespace

TerminalSession::TerminalSession(platform::Environment& environment, FrontEnd& frontEnd, Options options)
    : environment_(environment), frontEnd_(frontEnd), options_(options) {}

void TerminalSession::Signal(int signal) {
    std::lock_guard lock(inputMutex_);
    auto* input = input_;
    if (signal == SIGINT && input != nullptr && input->Typed()) {
        // As in a shell: Ctrl-C gives up what is under way, not the program.
        if (performing_) {
            frontEnd_.Interrupt();
            leaveWait_ = true;
            environment_.MainLoop().WakeInvokers();
            std::lock_guard held(heldMutex_);
            heldChanged_.notify_all();
        } else {
            input->AbandonLine();
        }
        return;
    }
    int none = 0;
    signal_.compare_exchange_strong(none, signal);
    frontEnd_.Interrupt();
    {
        std::lock_guard held(heldMutex_);
        heldChanged_.notify_all();
    }
    if (input != nullptr) input->Stop();
}

bool TerminalSession::WaitForHeldCommand() {
    std::unique_lock lock(heldMutex_);
    heldChanged_.wait(lock, [&] { return !held_ || leaveWait_ || signal_ != 0; });
    return !held_;
}

TerminalSession::End TerminalSession::Run(std::istream& in, std::ostream& out,
                                          const std::function<void()>& launched) {
    StreamLineInput input(in);
    return Run(input, out, launched);
}

TerminalSession::End TerminalSession::Run(LineInput& in, std::ostream& out,
                                          const std::function<void()>& launched) {
    auto& loop = environment_.MainLoop();
    {
        std::lock_guard lock(inputMutex_);
        input_ = &in;
    }
    if (signal_ != 0) in.Stop();
    End end = End::ClientStopped;
    FrontEnd::Outcome outcome;
    auto print = [&](const std::string& text) {
        std::lock_guard lock(output_);
        out << text << std::flush;
    };
    const bool ran = loop.InvokeSync([&] {
        if (launched) launched();
        outcome.text = frontEnd_.Screen();
        frontEnd_.SetNoticeSink([this, &out, &in](const std::string& notice) {
            if (in.Notice(notice)) return;
            std::lock_guard lock(output_);
            out << notice << std::flush;
        });
    });
    if (ran) {
        print(outcome.text + "\n");
        std::string line;
        std::size_t number = 0;
        for (;;) {
            const auto read = in.Next(line);
            if (read == LineInput::Read::Stopped || signal_ != 0) {
                end = End::Signalled;
                break;
            }
            if (read == LineInput::Read::EndOfInput) {
                end = End::EndOfInput;
                break;
            }
            ++number;
            outcome = {};
            leaveWait_ = false;
            performing_ = true;
            if (!WaitForHeldCommand()) {
                performing_ = false;
                if (signal_ != 0) {
                    end = End::Signalled;
                    break;
                }
                print("interrupted: the command before is still under way; this one was not done\n" +
                      frontEnd_.ShownScreen() + "\n");
                continue;
            }
            // The step owns its outcome: a person who stops waiting leaves it to finish alone,
            // and what it shows then comes as a notice does.
            struct Performed {
                std::mutex mutex;
                std::optional<FrontEnd::Outcome> outcome;
                bool left = false;
            };
            auto performed = std::make_shared<Performed>();
            const auto invoked = loop.InvokeSync(
                [this, performed, line] {
                    // However the command ends (an exception ends the client), it is held no more.
                    struct HeldEnd {
                        TerminalSession& session;
                        ~HeldEnd() {
                            std::lock_guard held(session.heldMutex_);
                            session.held_ = false;
                            session.heldChanged_.notify_all();
                        }
                    } heldEnd{*this};
                    auto done = frontEnd_.Perform(line);
                    {
                        std::lock_guard lock(performed->mutex);
                        if (!performed->left) {
                            performed->outcome = std::move(done);
                            return;
                        }
                    }
                    frontEnd_.Say("finished: " + done.echo + "\n" + done.text + "\n");
                },
                leaveWait_, InterruptGrace);
            performing_ = false;
            std::unique_lock lock(performed->mutex);
            if (invoked == platform::RunLoop::Invoked::Left && !performed->outcome) {
                // The main thread is held (a synchronous call): nothing on screen has changed
                // since it was last printed. The command finishes by itself.
                performed->left = true;
                {
                    std::lock_guard held(heldMutex_);
                    held_ = true;
                }
                outcome.text = "interrupted: the screen as it stands\n" + frontEnd_.ShownScreen();
            } else if (performed->outcome) {
                outcome = std::move(*performed->outcome);
            } else {
                end = End::ClientStopped;
                break;
            }
            lock.unlock();
            std::string text;
            if (options_.echo && !outcome.echo.empty()) text += "> " + outcome.echo + "\n";
            if (outcome.quit) {
                print(text);
                end = End::Quit;
                break;
            }
            if (!outcome.text.empty()) text += outcome.text + "\n";
            print(text);
            if (signal_ != 0) {
                end = End::Signalled;
                break;
            }
            if (outcome.failed && options_.stopOnFailure) {
                end = End::CommandFailed;
                failedLine_ = number;
                failure_ = outcome.error;
                break;
            }
        }
    }
    loop.InvokeSync([&] { frontEnd_.SetNoticeSink(nullptr); });
    {
        std::lock_guard lock(inputMutex_);
        input_ = nullptr;
    }
    print("");
    loop.Stop();
    return end;
}

}  // namespace host
