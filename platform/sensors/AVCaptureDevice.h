#pragma once

#include <memory>

namespace platform {

enum class AVMediaType { Video, Audio };
enum class AVCaptureTorchMode { Off = 0, On = 1 };

// A capture device of the running platform; the video device is the camera of
// CaptureHardware. Main thread only.
class AVCaptureDevice {
  public:
    // Null when the device has no such hardware (no camera, and never audio here).
    static std::shared_ptr<AVCaptureDevice> DefaultDeviceWithMediaType(AVMediaType type);

    bool HasTorch() const;
    bool IsTorchAvailable() const { return HasTorch(); }
    AVCaptureTorchMode TorchMode() const;
    // Configuration is exclusive on the phone; here locking always succeeds.
    bool LockForConfiguration() { return true; }
    void UnlockForConfiguration() {}
    // Ignored without a torch.
    void SetTorchMode(AVCaptureTorchMode mode);
};

}  // namespace platform
