/*
 * Finds the running platform's device and compares its system version with a required one.
 */
#include "platform/ui/UIDevice.h"

#include <cstdlib>

#include "platform/ui/UIKitState.h"

namespace platform {

std::shared_ptr<UIDevice> UIDevice::CurrentDevice() {
    return UIKitState::Current().CurrentDevice();
}

bool UIDevice::CheckSystemVersion(int major, int minor) const {
    // Missing or non-numeric components count as 0.
    long parts[2] = {0, 0};
    const char* p = systemVersion_.c_str();
    for (int i = 0; i < 2 && *p != '\0'; ++i) {
        char* end = nullptr;
        // "8.10.2" gives {8, 10}: the loop stops after two parts, and 10 is at least 9 where a
        // text comparison would say less.
        parts[i] = std::strtol(p, &end, 10);
        if (end == p) break;
        p = end;
        if (*p != '.') break;
        ++p;
    }
    if (parts[0] != major) return parts[0] > major;
    return parts[1] >= minor;
}

}  // namespace platform
