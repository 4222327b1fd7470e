#pragma once

#include <string>
#include <vector>

namespace platform {
class Environment;
}

namespace host {

// What the person holding the phone does to its hardware rather than its screen:
//
//   locate LAT LON [ACCURACY]   the device is at this WGS-84 position (degrees; metres)
//   locate off                  no position fix any more
//   scan FILE                   shows the image file (PNG) to the camera of the open scanner
class DeviceCommands {
  public:
    // True when the line's first word is one of these commands.
    static bool Handles(const std::vector<std::string>& words);
    // Throws CommandError for a line it cannot carry out.
    static void Perform(platform::Environment& environment, const std::vector<std::string>& words);
    static std::string HelpText();
};

}  // namespace host
