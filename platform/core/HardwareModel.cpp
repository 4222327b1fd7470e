/*
 * Answers queries for one named system value. SysctlByName checks its arguments, asks the current
 * environment's HardwareModel service for the value and reports failures through errno. It needs a
 * running environment for a known name: without one, Environment::Current throws.
 */
#include "platform/core/HardwareModel.h"

#include <sys/utsname.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Environment.h"

namespace platform {

HardwareModel::HardwareModel(Environment&) {}

void HardwareModel::SetMachine(std::optional<std::string> machine) {
    std::lock_guard lock(mutex_);
    machine_ = std::move(machine);
}

void HardwareModel::SetFails(bool fails) {
    std::lock_guard lock(mutex_);
    fails_ = fails;
}

std::optional<std::string> HardwareModel::Value(const std::string& name) const {
    if (name != MachineKey) return std::nullopt;
    std::lock_guard lock(mutex_);
    // A forced failure wins over a set identifier.
    if (fails_) return std::nullopt;
    if (machine_) return machine_;
    utsname system{};
    if (::uname(&system) != 0) return std::nullopt;
    return std::string(system.machine);
}

int SysctlByName(const std::string& name, char* buffer, std::size_t* length) {
    if (length == nullptr) {
        errno = EINVAL;
        return -1;
    }
    if (name != HardwareModel::MachineKey) {
        errno = ENOENT;
        return -1;
    }
    const auto value = Environment::Current().Service<HardwareModel>().Value(name);
    if (!value) {
        errno = EIO;
        return -1;
    }
    // "arm64" has 5 characters, so 6 bytes are needed.
    const std::size_t needed = value->size() + 1;
    if (buffer == nullptr) {
        *length = needed;
        return 0;
    }
    // The value may have changed since the caller asked for its size, so the size is checked anew.
    if (*length < needed) {
        errno = ENOMEM;
        return -1;
    }
    std::memcpy(buffer, value->c_str(), needed);
    *length = needed;
    return 0;
}

}  // namespace platform
