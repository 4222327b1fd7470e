#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace platform {

class Environment;

// The languages the device's user prefers, most preferred first, as language tags
// ("en-GB"). Taken from the process's locale variables (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG) at start, "en" when they name none; settable, as a user changes them in the
// system's settings. A service of the environment; any thread.
class PreferredLanguages {
  public:
    explicit PreferredLanguages(Environment&);

    // The running environment's list.
    static std::vector<std::string> Current();
    std::vector<std::string> Get() const;
    void Set(std::vector<std::string> languages);

    // "de_DE.UTF-8" -> "de-DE"; empty for "C", "POSIX" or an empty text.
    static std::string TagFromLocaleName(const std::string& name);

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> languages_;
};

}  // namespace platform
