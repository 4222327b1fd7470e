#include "host/program/TerminalSession.h"

#include <string>

namespace host {

TerminalSession::TerminalSession(platform::Environment& environment, FrontEnd& frontEnd, Options options)
    : environment_(environment), frontEnd_(frontEnd), options_(options) {}

TerminalSession::End TerminalSession::Run(std::istream& in, std::ostream& out,
                                          const std::function<void()>& launched) {
    auto& loop = environment_.MainLoop();
    End end = End::ClientStopped;
    FrontEnd::Outcome outcome;
    auto print = [&](const std::string& text) {
        std::lock_guard lock(output_);
        out << text << std::flush;
    };
    const bool ran = loop.InvokeSync([&] {
        if (launched) launched();
        outcome.text = frontEnd_.Screen();
        frontEnd_.SetNoticeSink([this, &out](const std::string& notice) {
            std::lock_guard lock(output_);
            // On its own line, then the prompt again where the person types.
            out << (options_.prompt ? "\n" : "") << notice << (options_.prompt ? "> " : "") << std::flush;
        });
    });
    if (ran) {
        print(outcome.text + "\n");
        std::string line;
        std::size_t number = 0;
        for (;;) {
            if (options_.prompt) print("> ");
            if (!std::getline(in, line)) {
                end = End::EndOfInput;
                if (options_.prompt) print("\n");
                break;
            }
            ++number;
            outcome = {};
            bool performed = false;
            if (!loop.InvokeSync([&] {
                    outcome = frontEnd_.Perform(line);
                    performed = true;
                }) ||
                !performed) {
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
            if (outcome.failed && options_.stopOnFailure) {
                end = End::CommandFailed;
                failedLine_ = number;
                const auto error = outcome.text.rfind("error: ");
                failure_ = outcome.text.substr(error == std::string::npos ? 0 : error + 7);
                failure_.erase(failure_.find_last_not_of('\n') + 1);
                break;
            }
        }
    }
    loop.InvokeSync([&] { frontEnd_.SetNoticeSink(nullptr); });
    print("");
    loop.Stop();
    return end;
}

}  // namespace host
