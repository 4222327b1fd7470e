#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// What the program was asked to do, from its command line.
struct ProgramOptions {
    // The network the device reports.
    enum class Network { Host, Wifi, Cellular, None };

    static constexpr int DefaultDemoPort = 8470;

    std::optional<std::string> dataFolder;
    std::optional<std::string> directoryAddress;
    bool demo = false;
    int demoPort = DefaultDemoPort;
    bool fresh = false;
    std::optional<Network> network;  // unset: host, or Wi-Fi in the demo
    std::optional<std::string> scriptFile;
    bool help = false;

    Network EffectiveNetwork() const { return network.value_or(demo ? Network::Wifi : Network::Host); }

    // Throws ArgumentError for anything it does not understand. args excludes the program name.
    static ProgramOptions Parse(const std::vector<std::string>& args);
    static std::string HelpText();
    static std::optional<Network> NetworkByName(const std::string& name);
};

// A command line the program cannot run with (exit code 2).
class ArgumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace host
