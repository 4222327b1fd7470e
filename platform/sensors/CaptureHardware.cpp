/*
 * Keeps the camera and torch flags behind one mutex. Its setters hold to one rule: torchOn_ is
 * true only while both the camera and the torch are present.
 */
#include "platform/sensors/CaptureHardware.h"

#include "platform/core/Environment.h"

namespace platform {

CaptureHardware& CaptureHardware::Current() {
    return Environment::Current().Service<CaptureHardware>();
}

void CaptureHardware::SetCameraPresent(bool present) {
    std::lock_guard lock(mutex_);
    camera_ = present;
    // torch_ is kept, so when the camera returns the torch is present again, but switched off.
    if (!present) torchOn_ = false;
}

bool CaptureHardware::CameraPresent() const {
    std::lock_guard lock(mutex_);
    return camera_;
}

void CaptureHardware::SetTorchPresent(bool present) {
    std::lock_guard lock(mutex_);
    torch_ = present;
    if (!present) torchOn_ = false;
}

bool CaptureHardware::TorchPresent() const {
    std::lock_guard lock(mutex_);
    return camera_ && torch_;
}

void CaptureHardware::SetTorchOn(bool on) {
    std::lock_guard lock(mutex_);
    // Asking for light without a camera or torch stores false, rather than leaving the old value.
    torchOn_ = on && camera_ && torch_;
}

bool CaptureHardware::TorchOn() const {
    std::lock_guard lock(mutex_);
    return torchOn_;
}

}  // namespace platform
