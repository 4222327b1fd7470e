#pragma once

namespace platform {

// The folder for the process's runtime files that GLib and the engine's helper processes use
// (XDG_RUNTIME_DIR). With none set, GLib makes one in the user's cache folder (~/.cache), which
// the program must not write in: the web engine gets a folder of its own, readable by its owner
// only, which goes when the process ends. One that is set is used as it is.
class RuntimeFolder {
  public:
    // Before GTK or GLib first ask for it; throws std::runtime_error when none can be made.
    static void Ensure();
};

}  // namespace platform
