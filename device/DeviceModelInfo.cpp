/*
 * Reads the hardware identifier from the system and, in a separate call, turns an identifier into
 * a display name. The names come from three fixed tables, each searched only when the identifier
 * has that family's prefix. An identifier with no name is returned unchanged, so an unlisted
 * device still shows something specific.
 */
#include "device/DeviceModelInfo.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/HardwareModel.h"

namespace hr {
namespace {

using ModelEntry = std::pair<std::string_view, std::string_view>;

// The array size has to follow the rows: a row too many does not compile, while too large a size
// leaves empty entries at the end.
constexpr std::array<ModelEntry, 15> FamilyA{{
    {"iPhone1,1", "iPhone"},
    {"iPhone1,2", "iPhone 3G"},
    {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"},
    {"iPhone3,3", "iPhone 4"},
    {"iPhone4,1", "iPhone 4S"},
    {"iPhone5,1", "iPhone 5 (GSM)"},
    {"iPhone5,2", "iPhone 5 (Global)"},
    {"iPhone5,3", "iPhone 5c (GSM)"},
    {"iPhone5,4", "iPhone 5c (Global)"},
    {"iPhone6,1", "iPhone 5s (GSM)"},
    {"iPhone6,2", "iPhone 5s (Global)"},
    {"iPhone7,1", "iPhone 6 Plus"},
    {"iPhone7,2", "iPhone 6"},
    {"iPhone8,1", "iPhone 6s"},
}};

constexpr std::array<ModelEntry, 5> FamilyB{{
    {"iPod1,1", "iPod Touch 1G"},
    {"iPod2,1", "iPod Touch 2G"},
    {"iPod3,1", "iPod Touch 3G"},
    {"iPod4,1", "iPod Touch 4G"},
    {"iPod5,1", "iPod Touch 5G"},
}};

constexpr std::array<ModelEntry, 25> FamilyC{{
    {"iPad1,1", "iPad"},
    {"iPad2,1", "iPad 2 (WiFi)"},
    {"iPad2,2", "iPad 2 (GSM)"},
    {"iPad2,3", "iPad 2 (CDMA)"},
    {"iPad2,4", "iPad 2 (WiFi, 2012)"},
    {"iPad2,5", "iPad Mini (WiFi)"},
    {"iPad2,6", "iPad Mini (GSM)"},
    {"iPad2,7", "iPad Mini (Global)"},
    {"iPad3,1", "iPad 3 (WiFi)"},
    {"iPad3,2", "iPad 3 (CDMA)"},
    {"iPad3,3", "iPad 3 (GSM)"},
    {"iPad3,4", "iPad 4 (WiFi)"},
    {"iPad3,5", "iPad 4 (GSM)"},
    {"iPad3,6", "iPad 4 (Global)"},
    {"iPad4,1", "iPad Air"},
    {"iPad4,2", "iPad Air"},
    {"iPad4,3", "iPad Air (China)"},
    {"iPad4,4", "iPad Mini 2 (WiFi)"},
    {"iPad4,5", "iPad Mini 2 (Cellular)"},
    {"iPad4,6", "iPad Mini 2 (China)"},
    {"iPad4,7", "iPad Mini 3 (WiFi)"},
    {"iPad4,8", "iPad Mini 3 (Cellular)"},
    {"iPad4,9", "iPad Mini 3 (China)"},
    {"iPad5,3", "iPad Air 2 (WiFi)"},
    {"iPad5,4", "iPad Air 2 (Cellular)"},
}};

// Matches the whole identifier: "iPhone7,2" in FamilyA gives "iPhone 6", but "iPhone7" gives null.
template <std::size_t N>
const std::string_view* Find(const std::array<ModelEntry, N>& family, std::string_view id) {
    // Bound by reference so that the returned address points into the static table and not at a
    // copy that dies with the loop.
    for (const auto& [identifier, name] : family) {
        if (identifier == id) return &name;
    }
    return nullptr;
}

}  // namespace

std::string DeviceModelInfo::GetHardwareId() {
    std::size_t length = 0;
    // The first call passes no buffer and only asks for the length; the second fetches the text.
    if (platform::SysctlByName(HardwareModelKey, nullptr, &length) != 0) {
        platform::Console::WriteLine(std::string(HardwareIdErrorText) + std::strerror(errno));
        return FallbackModelText;
    }
    if (length == 0) return FallbackModelText;
    // The extra byte leaves room for a terminator even if the system fills the whole length. With
    // a reported length of 10, the buffer has 11 bytes and index 10 stays free.
    std::vector<char> buffer(length + 1, '\0');
    if (platform::SysctlByName(HardwareModelKey, buffer.data(), &length) != 0) {
        platform::Console::WriteLine(std::string(HardwareIdErrorText) + std::strerror(errno));
        return FallbackModelText;
    }
    // Never read past what the system said it wrote.
    buffer[std::min(length, buffer.size() - 1)] = '\0';
    // Built from the pointer, the string ends at the first zero byte; a terminator counted in
    // length would otherwise become part of the identifier and spoil the exact matches.
    return std::string(buffer.data());
}

// A prefix match without a table row falls through to the later checks instead of ending the
// search.
std::string DeviceModelInfo::GetModelName(const std::string& hardwareId) const {
    const std::string_view id = hardwareId;
    if (id.starts_with(ModelFamilyPrefixA)) {
        if (auto* name = Find(FamilyA, id)) return std::string(*name);
    }
    if (id.starts_with(ModelFamilyPrefixB)) {
        if (auto* name = Find(FamilyB, id)) return std::string(*name);
    }
    if (id.starts_with(ModelFamilyPrefixC)) {
        if (auto* name = Find(FamilyC, id)) return std::string(*name);
    }
    // Compared after the tables, so a table row for either identifier would take precedence over
    // this shared name.
    if (id == ExtraModelIdA || id == ExtraModelIdB) return ExtraModelName;
    if (id.empty()) return FallbackModelText;
    return hardwareId;
}

}  // namespace hr
