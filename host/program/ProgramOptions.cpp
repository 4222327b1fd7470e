/*
 * Turns the command-line words into a ProgramOptions value, or throws ArgumentError with a text
 * for the person. One pass splits each option from its value and checks it by itself; the rules
 * between options wait until the pass is over, so their order on the line does not matter.
 * Folders, files and addresses are checked for their form only, not for whether they exist.
 */
#include "host/program/ProgramOptions.h"

#include <charconv>

namespace host {

namespace {

// compare clips the count to the text's length, so a text shorter than the prefix is unequal, not
// an error: "-" does not start with "--".
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Takes the whole text or nothing: from_chars skips no blanks and accepts no plus sign, and the
// test of last refuses a tail, so " 80", "+80" and "80x" all fail. A number too large for int
// comes back as an error code; 70000 parses and fails the range test.
int ParsePort(const std::string& text) {
    int port = -1;
    const auto* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, port);
    if (text.empty() || error != std::errc() || last != end || port < 0 || port > 65535)
        throw ArgumentError("--port needs a number from 0 to 65535, not \"" + text + "\"");
    return port;
}

void CheckAddress(const std::string& address) {
    const bool web = StartsWith(address, "http://") || StartsWith(address, "https://");
    const auto host = address.find("://") + 3;
    if (!web || host >= address.size() || address[host] == '/')
        throw ArgumentError("--directory needs an http:// or https:// address, not \"" + address + "\"");
}

}  // namespace

// The match is exact: "WiFi" gives nullopt, which Parse turns into an error, so an unset network
// after Parse means that --network was not given.
std::optional<ProgramOptions::Network> ProgramOptions::NetworkByName(const std::string& name) {
    if (name == "host") return Network::Host;
    if (name == "wifi") return Network::Wifi;
    if (name == "cellular") return Network::Cellular;
    if (name == "none") return Network::None;
    return std::nullopt;
}

ProgramOptions ProgramOptions::Parse(const std::vector<std::string>& args) {
    ProgramOptions options;
    // demoPort starts with a default, so its value cannot tell whether --port was given: --port
    // 8470 without --demo must still be refused.
    bool portGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Splits at the first '=' only, so --data=a=b gives the value a=b. A word with a single
        // dash stays whole: -h=1 ends as an unknown option.
        if (const auto equals = name.find('='); StartsWith(name, "--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        // A value after '=' wins and may be empty or start with "--". Otherwise the next word is
        // taken and i moves past it, so the loop does not read it as an option.
        auto takeValue = [&]() -> std::string {
            if (value) return *value;
            if (i + 1 >= args.size() || StartsWith(args[i + 1], "--"))
                throw ArgumentError(name + " needs a value");
            return args[++i];
        };
        auto noValue = [&] {
            if (value) throw ArgumentError(name + " takes no value");
        };
        if (name == "--help" || name == "-h") {
            noValue();
            options.help = true;
        } else if (name == "--demo") {
            noValue();
            options.demo = true;
        } else if (name == "--fresh") {
            noValue();
            options.fresh = true;
        } else if (name == "--data") {
            options.dataFolder = takeValue();
            if (options.dataFolder->empty()) throw ArgumentError("--data needs a folder");
        } else if (name == "--directory") {
            options.directoryAddress = takeValue();
            CheckAddress(*options.directoryAddress);
        } else if (name == "--port") {
            options.demoPort = ParsePort(takeValue());
            portGiven = true;
        } else if (name == "--network") {
            const auto kind = takeValue();
            options.network = NetworkByName(kind);
            if (!options.network)
                throw ArgumentError("--network is one of host, wifi, cellular, none, not \"" + kind + "\"");
        } else if (name == "--script") {
            options.scriptFile = takeValue();
            if (options.scriptFile->empty()) throw ArgumentError("--script needs a file");
        } else if (StartsWith(name, "-")) {
            throw ArgumentError("unknown option " + name);
        } else {
            throw ArgumentError("unexpected argument \"" + name + "\"");
        }
    }
    // Help skips only the rules between options: a bad word has thrown by now, even one after
    // --help.
    if (options.help) return options;
    if (portGiven && !options.demo) throw ArgumentError("--port is the demo's port: it needs --demo");
    if (options.directoryAddress && options.demo)
        throw ArgumentError("--directory cannot be used with --demo, which serves the directory itself");
    return options;
}

std::string ProgramOptions::HelpText() {
    return "Usage: hrclient [options]\n"
           "Runs the employee self-service client with a terminal front end: it prints the screen\n"
           "after every step and reads commands (type \"help\" once it runs).\n"
           "\n"
           "Options:\n"
           "  --data DIR        data folder of this installation (settings, keychain, documents),\n"
           "                    with --demo too. Default: $HRCLIENT_DATA, else $XDG_DATA_HOME/hrclient,\n"
           "                    else ~/.local/share/hrclient; the demo uses its subfolder \"demo\".\n"
           "  --directory URL   address of the directory service, in place of the built-in one.\n"
           "  --demo            start the demo back office on 127.0.0.1 in this process and use it.\n"
           "  --port N          the demo back office's port (default " +
           std::to_string(DefaultDemoPort) +
           "; 0 lets the system choose).\n"
           "  --fresh           start afresh: remove the settings, keychain, documents, request\n"
           "                    log and demo back-office state of the data folder first, with\n"
           "                    their copies set aside as unreadable and unfinished writes. A\n"
           "                    data folder holding anything else is refused (exit code 1).\n"
           "  --network KIND    the network the device reports: host (the machine's own), wifi,\n"
           "                    cellular or none. Default: host, or wifi with --demo.\n"
           "  --script FILE     run the commands of FILE on a virtual clock, then quit; the first\n"
           "                    command that fails stops it (exit code 3, its line on stderr).\n"
           "  --help            show this text.\n"
           "\n"
           "Exit codes: 0 normal end, 1 the client could not start (also: the data folder is in use\n"
           "by another hrclient), 2 bad arguments, 3 a command of the script failed, 4 the client\n"
           "stopped during the session (its last console lines say why), 128 + the signal's number\n"
           "when a signal ended it: 129 SIGHUP, 130 SIGINT, 143 SIGTERM.\n";
}

}  // namespace host
