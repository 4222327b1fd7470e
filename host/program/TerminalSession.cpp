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
    const bool ran = loop.InvokeSync([&] {
        if (launched) launched();
        outcome.text = frontEnd_.Screen();
    });
    if (ran) {
        out << outcome.text << std::endl;
        std::string line;
        for (;;) {
            if (options_.prompt) out << "> " << std::flush;
            if (!std::getline(in, line)) {
                end = End::EndOfInput;
                if (options_.prompt) out << std::endl;
                break;
            }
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
            if (options_.echo && !outcome.echo.empty()) out << "> " << outcome.echo << "\n";
            if (outcome.quit) {
                end = End::Quit;
                break;
            }
            if (!outcome.text.empty()) out << outcome.text << std::endl;
        }
    }
    out << std::flush;
    loop.Stop();
    return end;
}

}  // namespace host
