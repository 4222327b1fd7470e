/*
 * Draws no picture: a black view that fills its parent's changes in size and describes in words
 * what the camera last saw.
 */
#include "platform/sensors/CameraPreviewView.h"

#include "platform/sensors/CaptureHardware.h"

namespace platform {

CameraPreviewView::CameraPreviewView(CGRect frame) : UIView(frame) {
    SetBackgroundColor(UIColor::Black());
    SetAutoresizingMask(UIViewAutoresizing::FlexibleDimensions);
}

UIViewDescription CameraPreviewView::Describe() const {
    UIViewDescription description;
    description.Kind = "camera preview";
    description.Detail =
        seeing_.empty() ? "sees nothing readable yet" : "last saw " + UIViewDescription::Quote(seeing_);
    // Read from the hardware at each description, so the view needs no word of torch changes.
    if (CaptureHardware::Current().TorchOn()) description.State.push_back("torch on");
    return description;
}

}  // namespace platform
