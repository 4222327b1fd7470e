#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/Environment.h"

namespace testsupport {

// A temporary data folder that is removed with the object.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A fresh platform on the virtual clock over a data folder. Restart() ends the running
// environment and starts a new one over the same folder, as a second start of the app.
class TestEnvironment {
  public:
    explicit TestEnvironment(bool virtualClock = true);
    ~TestEnvironment();
    platform::Environment& Env() { return *env_; }
    platform::RunLoop& Loop() { return env_->MainLoop(); }
    const std::filesystem::path& DataFolder() const { return folder_.Path(); }
    void Restart();
    // The bundle named by HR_BUNDLE_DIR (ctest sets it); else, for a test program run
    // directly, the bundle of the build tree it was built in; else an empty folder.
    static std::filesystem::path BundleFolder();
    // The bundle of the build tree that holds the program (the nearest folder above it with
    // CMakeCache.txt); empty when there is none.
    static std::filesystem::path BuildTreeBundle(const std::filesystem::path& program);

  private:
    platform::Environment::Options MakeOptions() const;

    bool virtualClock_;
    TempFolder folder_;
    std::unique_ptr<platform::Environment> env_;
};

}  // namespace testsupport
