#pragma once

#include <mutex>

namespace platform {

class Environment;

// The device's camera as the stand-in knows it: whether there is one and whether it has a
// torch, and the torch's state. Tests and the front end set the first two. An Environment
// service.
class CaptureHardware {
  public:
    explicit CaptureHardware(Environment&) {}

    static CaptureHardware& Current();

    void SetCameraPresent(bool present);
    bool CameraPresent() const;
    // Taking the torch away switches it off.
    void SetTorchPresent(bool present);
    bool TorchPresent() const;
    void SetTorchOn(bool on);
    bool TorchOn() const;

  private:
    mutable std::mutex mutex_;
    bool camera_ = true;
    bool torch_ = true;
    bool torchOn_ = false;
};

}  // namespace platform
