#include "host/program/TerminalSession.h"

#include <signal.h>

#include <chrono>
#include <memory>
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
        } else {
            input->AbandonLine();
        }
        return;
    }
    int none = 0;
    signal_.compare_exchange_strong(none, signal);
    frontEnd_.Interrupt();
    if (input != nullptr) input->Stop();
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
            // The step owns its outcome: a person who stops waiting leaves it to finish alone.
            auto performed = std::make_shared<std::optional<FrontEnd::Outcome>>();
            leaveWait_ = false;
            performing_ = true;
            const auto invoked =
                loop.InvokeSync([this, performed, line] { *performed = frontEnd_.Perform(line); }, leaveWait_,
                                InterruptGrace);
            performing_ = false;
            if (invoked == platform::RunLoop::Invoked::Left) {
                // The main thread is held (a synchronous call): nothing on screen has changed
                // since it was last printed. The command finishes by itself.
                outcome.text = "interrupted: the screen as it stands\n" + frontEnd_.ShownScreen();
            } else if (invoked == platform::RunLoop::Invoked::Ran && *performed) {
                outcome = std::move(**performed);
            } else {
                end = End::ClientStopped;
                break;
            }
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
