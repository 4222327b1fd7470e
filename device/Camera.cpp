/*
 * Both kinds of picture request meet in Present, which stores the caller's callback beside the
 * shared picker and shows it. When a picture is picked, the delegate takes the callback out of
 * that state, closes the picker and runs it. A stored callback therefore runs at most once.
 */
#include "device/Camera.h"

#include "platform/core/Environment.h"

namespace hr {
namespace {

// The helper's static fields, kept per running application.
struct CameraState {
    explicit CameraState(platform::Environment&) {}
    std::shared_ptr<platform::UIImagePickerController> Picker;
    Camera::Callback PendingCallback;
};

CameraState& TheCameraState() {
    return platform::Environment::Current().Service<CameraState>();
}

}  // namespace

void Camera::Init() {
    auto& state = TheCameraState();
    // Later requests keep the first picker and its delegate.
    if (state.Picker) return;
    state.Picker = std::make_shared<platform::UIImagePickerController>();
    state.Picker->SetAllowsEditing(true);
    state.Picker->SetDelegate(std::make_shared<CameraDelegate>());
}

std::shared_ptr<platform::UIImagePickerController> Camera::Picker() {
    return TheCameraState().Picker;
}

void Camera::TakePicture(const std::shared_ptr<platform::UIViewController>& parent, Callback callback) {
    Present(parent, std::move(callback), platform::UIImagePickerControllerSourceType::Camera);
}

void Camera::SelectPicture(const std::shared_ptr<platform::UIViewController>& parent, Callback callback) {
    Present(parent, std::move(callback), platform::UIImagePickerControllerSourceType::PhotoLibrary);
}

void Camera::Present(const std::shared_ptr<platform::UIViewController>& parent, Callback callback,
                     platform::UIImagePickerControllerSourceType source) {
    Init();
    auto& state = TheCameraState();
    // Set on every request, since the shared picker still has the source of the previous one.
    state.Picker->SetSourceType(source);
    state.PendingCallback = std::move(callback);
    parent->PresentViewController(state.Picker, true);
}

void Camera::CameraDelegate::FinishedPickingMedia(platform::UIImagePickerController& picker,
                                                  const platform::NSDictionary& info) {
    auto callback = std::move(TheCameraState().PendingCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This
    // happens before the callback runs, so a new request made inside the callback keeps its own.
    TheCameraState().PendingCallback = nullptr;
    picker.DismissViewController(true);
    if (callback) callback(info);
}

}  // namespace hr
