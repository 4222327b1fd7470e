#pragma once

#include <string>

namespace hr {

// Which device model the client runs on, as sent with the login and the device binding.
class DeviceModelInfo {
  public:
    static constexpr const char* HardwareModelKey = "hw.machine";
    static constexpr const char* FallbackModelText = "Unknown";
    static constexpr const char* HardwareIdErrorText = "Could not read the hardware identifier: ";

    static constexpr const char* ModelFamilyPrefixA = "iPhone";
    static constexpr const char* ModelFamilyPrefixB = "iPod";
    static constexpr const char* ModelFamilyPrefixC = "iPad";
    static constexpr const char* ExtraModelIdA = "i386";
    static constexpr const char* ExtraModelIdB = "x86_64";
    static constexpr const char* ExtraModelName = "Simulator";

    DeviceModelInfo() = default;

    // The system's hardware identifier, or FallbackModelText when it cannot be read.
    static std::string GetHardwareId();

    // The readable model name of an identifier; unknown identifiers come back unchanged.
    std::string GetModelName(const std::string& hardwareId) const;
};

}  // namespace hr
