#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Where an installation keeps its documents, settings and keychain.
class DataFolder {
  public:
    // Reads a variable of the process environment; null when it is not set.
    using VariableLookup = std::function<const char*(const char*)>;

    // The --data option's value when given; else $HRCLIENT_DATA; else $XDG_DATA_HOME/hrclient
    // (only an absolute XDG_DATA_HOME counts); else ~/.local/share/hrclient. Empty values
    // count as not set. Throws std::runtime_error when no home folder can be found.
    static std::filesystem::path Resolve(const std::optional<std::string>& dataOption);
    static std::filesystem::path Resolve(const std::optional<std::string>& dataOption,
                                         const VariableLookup& lookup);

    // The value of "--data PATH" or "--data=PATH" among the program's arguments (the last
    // one wins); nullopt when the option is absent or has no value.
    static std::optional<std::string> OptionFromArguments(int argc, const char* const* argv);
};

}  // namespace platform
