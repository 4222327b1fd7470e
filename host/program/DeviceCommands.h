#pragma once

#include <string>
#include <vector>

#include "host/program/Command.h"

namespace platform {
class Environment;
}

namespace host {

// What the person holding the phone does to its hardware rather than its screen:
//
//   locate LAT LON [ACCURACY]   the device is at this WGS-84 position (degrees; metres)
//   locate off                  no position fix any more
//   scan FILE                   shows the image file (PNG or JPEG) to the camera of the open scanner
//
// The command table reads their lines; these carry them out.
class DeviceCommands {
  public:
    // The line's words, the command's own first. Throws CommandError for a line it cannot
    // carry out.
    static void Perform(platform::Environment& environment, Command::Kind kind,
                        const std::vector<std::string>& words);
};

}  // namespace host
