#pragma once

namespace platform {

// The toolkit's and the engine's messages (GLib's log: GTK, WebKit, GLib itself; g_print and
// g_printerr) go out as console lines, the program's one writer, never straight to the
// terminal. Installed once per process, before GTK starts.
void RouteToolkitLog();

}  // namespace platform
