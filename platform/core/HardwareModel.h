#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

class Environment;

// The hardware model the system reports under "hw.machine": the machine name from uname,
// unless a test (or the host) sets another identifier or makes the query fail.
class HardwareModel {
  public:
    static constexpr const char* MachineKey = "hw.machine";

    explicit HardwareModel(Environment&);

    // The identifier the query answers with; nullopt goes back to the system's machine name.
    void SetMachine(std::optional<std::string> machine);
    // While set, every query fails.
    void SetFails(bool fails);

    // The value of a named system value, or nullopt when the query fails.
    std::optional<std::string> Value(const std::string& name) const;

  private:
    mutable std::mutex mutex_;
    std::optional<std::string> machine_;
    bool fails_ = false;
};

// sysctlbyname for reading: with a null buffer stores the value's size, terminating NUL
// included, in *length; with a buffer of at least that size copies the NUL-terminated value
// and stores its size. Returns 0 on success and -1 with errno set on failure: an unknown
// name (ENOENT), a null length (EINVAL), a buffer that is too small (ENOMEM; nothing is
// written), or a failing query (EIO). Reads the running environment's HardwareModel.
int SysctlByName(const std::string& name, char* buffer, std::size_t* length);

}  // namespace platform
