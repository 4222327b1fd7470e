/*
 * Makes the camera preview the controller's root view and, once loaded, lays the optional overlay
 * over it.
 */
#include "platform/sensors/ScannerViewController.h"

#include "platform/ui/UIScreen.h"

namespace platform {

ScannerViewController::ScannerViewController(std::shared_ptr<UIView> overlay)
    : overlay_(std::move(overlay)) {}

void ScannerViewController::LoadView() {
    preview_ = std::make_shared<CameraPreviewView>(UIScreen::MainScreen()->Bounds());
    SetView(preview_);
}

void ScannerViewController::ViewDidLoad() {
    UIViewController::ViewDidLoad();
    if (!overlay_) return;
    overlay_->SetAutoresizingMask(UIViewAutoresizing::FlexibleDimensions);
    preview_->AddSubview(overlay_);
    // Bounds, not frame: a subview is placed in its parent's own coordinates. The flexible mask
    // covers later size changes.
    overlay_->SetFrame(preview_->Bounds());
}

void ScannerViewController::RemoveOverlay() {
    if (overlay_) overlay_->RemoveFromSuperview();
}

}  // namespace platform
