#pragma once

#include <filesystem>

namespace testsupport {

// The process's home folder moved to a fresh temporary folder (removed at exit), so what the
// web engine would save into a home folder lands where a test can look. Call it before the
// engine starts: GLib keeps the home folder it first read.
const std::filesystem::path& PrivateHome();

// Ends (SIGKILL) every web page process of the engine that this process started, as the
// system does to one that takes too much memory. Returns how many it ended.
int KillWebProcesses();

}  // namespace testsupport
