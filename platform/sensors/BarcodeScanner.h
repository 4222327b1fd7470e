#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sensors/BarcodeDecoder.h"
#include "platform/sensors/FrameSource.h"
#include "platform/ui/UIView.h"

namespace platform {

class ScannerViewController;

// The bar-code scanner: Scan presents a full-screen camera screen modally over the key
// window's root screen, with the custom overlay (or a plain one with a cancel button), and
// reads every frame the camera sees with BarcodeDecoder until one yields a text. The
// completion then runs on the main thread after the camera screen has gone, with the
// result; Cancel completes it with no result; a scan that cannot run completes with the
// error. One scan at a time. Held in a std::shared_ptr; main thread only.
class BarcodeScanner : public std::enable_shared_from_this<BarcodeScanner> {
  public:
    struct Outcome {
        std::optional<BarcodeResult> Result;  // none: cancelled (or failed)
        std::exception_ptr Error;
    };
    using Completion = std::function<void(const Outcome&)>;

    BarcodeScanner() = default;
    ~BarcodeScanner();
    BarcodeScanner(const BarcodeScanner&) = delete;
    BarcodeScanner& operator=(const BarcodeScanner&) = delete;

    bool UseCustomOverlay = false;
    std::shared_ptr<UIView> CustomOverlay;
    // The cancel button of the plain overlay.
    std::string CancelButtonText = "Cancel";

    // Scans with the camera.
    void Scan(Completion completion);
    void Cancel();
    // Switches the torch of the camera, when it has one.
    void Torch(bool on);
    bool IsTorchOn() const;

    bool IsScanning() const { return scanning_; }
    // The camera screen of the running scan (null between scans).
    std::shared_ptr<ScannerViewController> Controller() const { return controller_; }

  private:
    void OnFrame(const CameraFrame& frame);
    void Finish(Outcome outcome);
    std::shared_ptr<UIView> PlainOverlay();
    static void Fail(Completion completion, const std::string& why);

    bool scanning_ = false;
    Completion completion_;
    std::shared_ptr<ScannerViewController> controller_;
    std::uint64_t capture_ = 0;
};

}  // namespace platform
