/*
 * Runs one scan from presenting the camera screen to reporting its outcome. Scan checks its
 * preconditions, starts a capture on the FrameSource and presents the controller; frames then
 * arrive in OnFrame from the main loop. A decoded code, a decoding exception and Cancel all end in
 * Finish, which stops the capture, dismisses the screen and hands over the outcome. A scan that
 * cannot start goes through Fail instead.
 */
#include "platform/sensors/BarcodeScanner.h"

#include <stdexcept>

#include "platform/core/Environment.h"
#include "platform/sensors/AVCaptureDevice.h"
#include "platform/sensors/ScannerViewController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UIWindow.h"

namespace platform {

// A scanner dropped in mid-scan still has its capture registered. It is stopped only while there
// is a current environment to find the FrameSource in.
BarcodeScanner::~BarcodeScanner() {
    if (capture_ != 0 && Environment::HasCurrent()) FrameSource::Current().Stop(capture_);
}

// Posts the error, so the completion does not run inside Scan. No member is touched, so a second
// Scan that is refused leaves the running one with its own completion and controller.
void BarcodeScanner::Fail(Completion completion, const std::string& why) {
    auto error = std::make_exception_ptr(std::runtime_error(why));
    Environment::Current().MainLoop().Post([completion = std::move(completion), error] {
        if (completion) completion(Outcome{std::nullopt, error});
    });
}

void BarcodeScanner::Scan(Completion completion) {
    if (scanning_) return Fail(std::move(completion), "a scan is already running");
    if (!AVCaptureDevice::DefaultDeviceWithMediaType(AVMediaType::Video))
        return Fail(std::move(completion), "the device has no camera");
    auto window = UIApplication::SharedApplication()->KeyWindow();
    auto presenter = window ? window->RootViewController() : nullptr;
    if (!presenter) return Fail(std::move(completion), "there is no screen to show the camera over");
    // Over the root screen; above anything it already presents, so the camera always shows.
    while (presenter->PresentedViewController()) presenter = presenter->PresentedViewController();

    scanning_ = true;
    completion_ = std::move(completion);
    // UseCustomOverlay with a null CustomOverlay falls back to the plain overlay.
    controller_ = std::make_shared<ScannerViewController>(UseCustomOverlay && CustomOverlay ? CustomOverlay
                                                                                            : PlainOverlay());
    std::weak_ptr<BarcodeScanner> weak = weak_from_this();
    // The weak reference keeps the capture from owning the scanner. Frames are posted to the main
    // loop, so Start itself never calls OnFrame.
    capture_ = FrameSource::Current().Start([weak](const CameraFrame& frame) {
        if (auto self = weak.lock()) self->OnFrame(frame);
    });
    presenter->PresentViewController(controller_, true);
}

void BarcodeScanner::Cancel() {
    if (scanning_) Finish(Outcome{});
}

void BarcodeScanner::Torch(bool on) {
    auto device = AVCaptureDevice::DefaultDeviceWithMediaType(AVMediaType::Video);
    if (!device || !device->HasTorch() || !device->LockForConfiguration()) return;
    device->SetTorchMode(on ? AVCaptureTorchMode::On : AVCaptureTorchMode::Off);
    device->UnlockForConfiguration();
}

bool BarcodeScanner::IsTorchOn() const {
    auto device = AVCaptureDevice::DefaultDeviceWithMediaType(AVMediaType::Video);
    return device && device->TorchMode() == AVCaptureTorchMode::On;
}

void BarcodeScanner::OnFrame(const CameraFrame& frame) {
    if (!scanning_) return;
    // The screen's view may not be loaded yet; the label is then skipped, but the frame is still
    // decoded.
    if (controller_ && controller_->IsViewLoaded()) controller_->Preview()->SetSeeing(frame.Label);
    try {
        if (auto result = BarcodeDecoder::Decode(*frame.Image)) Finish(Outcome{std::move(result), nullptr});
    } catch (...) {
        // A decoding error ends the scan and travels in the outcome instead of escaping into the
        // main loop.
        Finish(Outcome{std::nullopt, std::current_exception()});
    }
}

// Resets the scanner to idle before the dismissal starts: both members are moved into locals, so
// the completion can call Scan again without its new state being overwritten here. A capture_ of 0
// tells the destructor that nothing is left to stop.
void BarcodeScanner::Finish(Outcome outcome) {
    scanning_ = false;
    FrameSource::Current().Stop(capture_);
    capture_ = 0;
    // The capture session ends, and the torch with it.
    Torch(false);
    auto controller = std::move(controller_);
    auto completion = std::move(completion_);
    // The captured reference keeps the controller alive until the dismissal ends. The overlay
    // comes off first, so the completion finds it already removed.
    controller->DismissViewController(true, [controller, completion, outcome = std::move(outcome)] {
        controller->RemoveOverlay();
        if (completion) completion(outcome);
    });
}

std::shared_ptr<UIView> BarcodeScanner::PlainOverlay() {
    auto overlay = std::make_shared<UIView>();
    overlay->SetOpaque(false);
    const CGRect bounds = UIScreen::MainScreen()->Bounds();
    // A bar 44 high along the bottom edge: with bounds 480 high it starts at 436. The flexible top
    // margin keeps it at the bottom when the overlay is resized.
    auto toolbar = std::make_shared<UIToolbar>(CGRect(0, bounds.Height() - 44, bounds.Width(), 44));
    toolbar->SetAutoresizingMask(UIViewAutoresizing::FlexibleWidth | UIViewAutoresizing::FlexibleTopMargin);
    // Weak, so that a button living on in an overlay does not keep the scanner alive.
    std::weak_ptr<BarcodeScanner> weak = weak_from_this();
    toolbar->SetItems({std::make_shared<UIBarButtonItem>(CancelButtonText, UIBarButtonItemStyle::Done,
                                                         [weak](const std::shared_ptr<UIBarButtonItem>&) {
                                                             if (auto self = weak.lock()) self->Cancel();
                                                         })});
    overlay->SetFrame(bounds);
    overlay->AddSubview(toolbar);
    return overlay;
}

}  // namespace platform
