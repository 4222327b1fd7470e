#pragma once

#include <memory>

#include "platform/sensors/CameraPreviewView.h"
#include "platform/ui/UIViewController.h"

namespace platform {

// The scanner's full-screen camera screen: the preview with the scan's overlay on top,
// sized to the preview.
class ScannerViewController : public UIViewController {
  public:
    explicit ScannerViewController(std::shared_ptr<UIView> overlay);

    void LoadView() override;
    void ViewDidLoad() override;
    std::string ExportedClassName() const override { return "ScannerViewController"; }

    std::shared_ptr<CameraPreviewView> Preview() const { return preview_; }
    const std::shared_ptr<UIView>& Overlay() const { return overlay_; }
    // Takes the overlay off the preview once the scan has ended.
    void RemoveOverlay();

  private:
    std::shared_ptr<UIView> overlay_;
    std::shared_ptr<CameraPreviewView> preview_;
};

}  // namespace platform
