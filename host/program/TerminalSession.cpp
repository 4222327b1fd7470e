#include "host/program/TerminalSession.h"

#include <signal.h>

#include <string>

#include "platform/core/Console.h"
#include "platform/core/TerminalText.h"

namespace host {

TerminalSession::TerminalSession(platform::Environment& environment, FrontEnd& frontEnd, Options options)
    : environment_(environment), frontEnd_(frontEnd), options_(options), held_(environment.MainLoop()) {}

void TerminalSession::Signal(int signal) {
    {
        std::lock_guard lock(inputMutex_);
        auto* input = input_;
        if (signal == SIGINT && started_ && input != nullptr && input->Typed()) {
            // As in a shell: Ctrl-C gives up what is under way, not the program.
            if (performing_) {
                frontEnd_.Interrupt();
                leaveWait_ = true;
                held_.Wake();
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
    held_.Wake();
}

void TerminalSession::ClientStopped() {
    {
        std::lock_guard lock(inputMutex_);
        clientStopped_ = true;
        if (input_ != nullptr) input_->Stop();
    }
    held_.Wake();
}

void TerminalSession::Print(const std::string& text) {
    std::lock_guard lock(output_);
    platform::WriteLines(*out_, text);
}

void TerminalSession::Tell(const std::string& text) {
    {
        std::lock_guard lock(inputMutex_);
        if (input_ != nullptr && input_->Notice(platform::TerminalLines(text))) return;
    }
    Print(text);
}

TerminalSession::End TerminalSession::Run(std::istream& in, std::ostream& out,
                                          const std::function<void()>& launched) {
    StreamLineInput input(in);
    return Run(input, out, launched);
}

TerminalSession::End TerminalSession::Run(LineInput& in, std::ostream& out,
                                          const std::function<void()>& launched) {
    auto& loop = environment_.MainLoop();
    out_ = &out;
    {
        std::lock_guard lock(inputMutex_);
        input_ = &in;
        if (signal_ != 0 || clientStopped_) in.Stop();
    }
    // The first screen. A signal meanwhile ends the session at once, whatever holds the main
    // thread; a start that keeps the person waiting says what for.
    const auto first = held_.Hand(
        [this, launched] {
            if (launched) launched();
            FrontEnd::Outcome outcome;
            outcome.text = frontEnd_.Screen();
            frontEnd_.SetNoticeSink([this](const std::string& notice) { Tell(notice); });
            return outcome;
        },
        [](const FrontEnd::Outcome&) {}, [this] { return signal_ != 0 || clientStopped_; },
        std::chrono::milliseconds(0), options_.startPatience,
        [this] {
            platform::Console::WriteLine("the first screen waits for " + frontEnd_.Awaited() +
                                         "; Ctrl-C ends the program");
        });
    End end = signal_ != 0 ? End::Signalled : End::ClientStopped;
    if (first.ended == HeldCommand::Ended::Done && signal_ == 0) {
        Print(first.outcome.text + "\n");
        started_ = true;
        end = RunCommands(in);
        // A command the person left still prints its screen before the program ends.
        held_.AwaitHeld([] { return false; });
        loop.InvokeSync([this] { frontEnd_.SetNoticeSink(nullptr); });
    }
    {
        std::lock_guard lock(inputMutex_);
        input_ = nullptr;
    }
    loop.Stop();
    return end;
}

TerminalSession::End TerminalSession::RunCommands(LineInput& in) {
    auto& loop = environment_.MainLoop();
    std::string line;
    std::size_t number = 0;
    for (;;) {
        const auto read = in.Next(line);
        if (signal_ != 0) return End::Signalled;
        // The input stops for a signal or because the client stopped.
        if (read == LineInput::Read::Stopped) return End::ClientStopped;
        if (read == LineInput::Read::EndOfInput) return loop.Stopped() ? End::ClientStopped : End::EndOfInput;
        ++number;
        if (read == LineInput::Read::TooLong) {
            // Refused before it is read: no command so long is one a person meant.
            const auto bound = std::to_string(LineInput::MaxLineBytes);
            Print("error: line " + std::to_string(number) + " is longer than " + bound +
                  " bytes: it was not read\n");
            if (!options_.stopOnFailure) continue;
            failedLine_ = number;
            failure_ = "the line is longer than " + bound + " bytes: it was not read";
            return End::CommandFailed;
        }
        leaveWait_ = false;
        performing_ = true;
        const auto before = held_.AwaitHeld([this] { return leaveWait_ || signal_ != 0 || clientStopped_; });
        if (before != HeldCommand::Ended::Done) {
            performing_ = false;
            if (signal_ != 0) return End::Signalled;
            if (before == HeldCommand::Ended::ClientStopped || clientStopped_) return End::ClientStopped;
            Print("interrupted: the command before is still under way; this one was not done\n" +
                  frontEnd_.ShownScreen() + "\n");
            continue;
        }
        if (options_.echo) {
            // The echo stands before the command runs, so a long one shows what it is doing.
            std::string echo;
            if (!loop.InvokeSync([&] { echo = frontEnd_.Echo(line); })) return End::ClientStopped;
            if (!echo.empty()) Print("> " + echo + "\n");
        }
        auto handed = held_.Hand([this, line] { return frontEnd_.Perform(line); },
                                 [this](const FrontEnd::Outcome& late) {
                                     Tell("finished: " + late.echo + "\n" + late.text + "\n");
                                 },
                                 [this] { return leaveWait_.load(); }, options_.interruptGrace);
        performing_ = false;
        FrontEnd::Outcome outcome;
        if (handed.ended == HeldCommand::Ended::ClientStopped) return End::ClientStopped;
        if (handed.ended == HeldCommand::Ended::Left) {
            // A synchronous call holds the main thread: nothing on screen has changed since it
            // was last printed. The command finishes by itself and its screen comes then.
            frontEnd_.Left();
            outcome.text = "interrupted: the screen as it stands\n" + frontEnd_.ShownScreen();
        } else {
            outcome = std::move(handed.outcome);
        }
        if (outcome.quit) return End::Quit;
        if (!outcome.text.empty()) Print(outcome.text + "\n");
        if (signal_ != 0) return End::Signalled;
        if (outcome.failed && options_.stopOnFailure) {
            failedLine_ = number;
            failure_ = outcome.error;
            return End::CommandFailed;
        }
    }
}

}  // namespace host
