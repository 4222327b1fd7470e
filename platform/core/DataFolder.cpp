/*
 * Picks the data folder by trying sources in a fixed order, the first usable one winning, and
 * reads the command-line option that heads that order. Variables are read through a lookup
 * function, so the order can be run without the real environment. Paths are only put together
 * here; no folder is created or checked.
 */
#include "platform/core/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace platform {
namespace {

std::optional<std::string> NonEmpty(const char* value) {
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> HomeFromPasswordDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is reported as success with found left null, so both are checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return std::nullopt;
    // pw_dir points into buffer, so it must be copied out before this returns.
    return NonEmpty(found->pw_dir);
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::optional<std::string>& dataOption) {
    return Resolve(dataOption, [](const char* name) -> const char* { return std::getenv(name); });
}

std::filesystem::path DataFolder::Resolve(const std::optional<std::string>& dataOption,
                                          const VariableLookup& lookup) {
    if (dataOption && !dataOption->empty()) return *dataOption;
    if (auto data = NonEmpty(lookup("HRCLIENT_DATA"))) return *data;
    // A relative path here is passed over, and the search goes on with HOME.
    if (auto xdg = NonEmpty(lookup("XDG_DATA_HOME")); xdg && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / "hrclient";
    auto home = NonEmpty(lookup("HOME"));
    if (!home) home = HomeFromPasswordDatabase();
    if (!home) throw std::runtime_error("no data folder: give --data or set HRCLIENT_DATA");
    return std::filesystem::path(*home) / ".local" / "share" / "hrclient";
}

std::optional<std::string> DataFolder::OptionFromArguments(int argc, const char* const* argv) {
    constexpr std::string_view kOption = "--data";
    std::optional<std::string> value;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == kOption) {
            // The next argument is taken as the value whatever it looks like; a last "--data" with
            // nothing after it leaves an earlier value standing.
            if (i + 1 < argc) value = argv[++i];
        } else if (argument.substr(0, kOption.size() + 1) == "--data=") {
            value = std::string(argument.substr(kOption.size() + 1));
        }
    }
    // Tested after the loop, so a final "--data=" cancels an earlier value instead of falling back
    // to it.
    if (value && value->empty()) return std::nullopt;
    return value;
}

}  // namespace platform
