/*
 * Answers camera and torch questions from the current environment's CaptureHardware. The device
 * objects hold no state of their own, so two of them obtained separately see and switch the same
 * torch.
 */
#include "platform/sensors/AVCaptureDevice.h"

#include "platform/sensors/CaptureHardware.h"

namespace platform {

std::shared_ptr<AVCaptureDevice> AVCaptureDevice::DefaultDeviceWithMediaType(AVMediaType type) {
    // Audio gives null before the hardware is even asked.
    if (type != AVMediaType::Video || !CaptureHardware::Current().CameraPresent()) return nullptr;
    return std::make_shared<AVCaptureDevice>();
}

bool AVCaptureDevice::HasTorch() const {
    return CaptureHardware::Current().TorchPresent();
}

AVCaptureTorchMode AVCaptureDevice::TorchMode() const {
    return CaptureHardware::Current().TorchOn() ? AVCaptureTorchMode::On : AVCaptureTorchMode::Off;
}

void AVCaptureDevice::SetTorchMode(AVCaptureTorchMode mode) {
    CaptureHardware::Current().SetTorchOn(mode == AVCaptureTorchMode::On);
}

}  // namespace platform
