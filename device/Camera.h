#pragma once

#include <functional>
#include <memory>

#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UIViewController.h"

namespace hr {

// Gets one picture from the camera or the photo library with a single call: presents the
// one shared image picker (editing on) over the calling screen and hands the picker's result
// dictionary to the caller's callback once the user has picked. Callers check beforehand
// that the source is available. A cancel in the picker closes it and calls nothing; the
// next request replaces the waiting callback. Main thread only.
//
// The picker lives as long as the running application (its platform environment).
class Camera {
  public:
    using Callback = std::function<void(const platform::NSDictionary&)>;

    Camera() = delete;

    // Makes the shared picker on first use.
    static void Init();
    static void TakePicture(const std::shared_ptr<platform::UIViewController>& parent, Callback callback);
    static void SelectPicture(const std::shared_ptr<platform::UIViewController>& parent, Callback callback);

    // The shared picker; null before the first request.
    static std::shared_ptr<platform::UIImagePickerController> Picker();

    class CameraDelegate : public platform::UIImagePickerControllerDelegate {
      public:
        void FinishedPickingMedia(platform::UIImagePickerController& picker,
                                  const platform::NSDictionary& info) override;
    };

  private:
    static void Present(const std::shared_ptr<platform::UIViewController>& parent, Callback callback,
                        platform::UIImagePickerControllerSourceType source);
};

}  // namespace hr
