#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/graphics/CGImage.h"

namespace platform {

class Environment;

// One picture the camera sees, with a name a person can read (the file name, or the test's).
struct CameraFrame {
    std::shared_ptr<const CGImage> Image;
    std::string Label;
};

// What is shown to the camera: image files (the terminal front end) or frames a test renders.
// Frames reach the one running capture (the scanner) through the main run loop; with the
// camera off nobody sees them. An Environment service.
class FrameSource {
  public:
    using Consumer = std::function<void(const CameraFrame&)>;

    explicit FrameSource(Environment& env) : env_(env) {}

    static FrameSource& Current();

    // The picture of an image file; null when it is missing or unreadable.
    static std::shared_ptr<const CGImage> LoadFrameFile(const std::filesystem::path& path);

    // Shows the frame to the camera; false when the camera is off.
    bool Show(CameraFrame frame);
    // Shows an image file; throws std::runtime_error when it cannot be read, saying so when
    // it is a picture refused only for its size (PictureLimits).
    bool ShowFile(const std::filesystem::path& path);

    // The capture that receives frames from now on, until Stop with its id.
    std::uint64_t Start(Consumer consumer);
    void Stop(std::uint64_t id);
    bool CameraOn() const;

  private:
    Environment& env_;
    mutable std::mutex mutex_;
    std::uint64_t nextId_ = 0;
    std::uint64_t running_ = 0;
    std::shared_ptr<Consumer> consumer_;
};

}  // namespace platform
