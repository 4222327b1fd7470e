#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/NSObject.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIViewController.h"

namespace platform {

class Environment;
class UIImagePickerController;

enum class UIImagePickerControllerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

// Keys of the picker's result dictionary.
inline constexpr const char* UIImagePickerControllerMediaType = "UIImagePickerControllerMediaType";
inline constexpr const char* UIImagePickerControllerOriginalImage = "UIImagePickerControllerOriginalImage";
inline constexpr const char* UIImagePickerControllerEditedImage = "UIImagePickerControllerEditedImage";
// The media type of a picture.
inline constexpr const char* UIImagePickerMediaTypeImage = "public.image";

// A result dictionary: objects by key (pictures as UIImage, texts as NSString).
using NSDictionary = std::map<std::string, std::shared_ptr<NSObject>>;

// A text as an object of a dictionary.
class NSString : public NSObject {
  public:
    explicit NSString(std::string text) : text_(std::move(text)) {}
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

// What the picker tells its delegate. Without an override, a cancel dismisses the picker.
class UIImagePickerControllerDelegate : public NSObject {
  public:
    virtual void FinishedPickingMedia(UIImagePickerController& picker, const NSDictionary& info);
    virtual void Canceled(UIImagePickerController& picker);
};

// The device's picture sources: whether each is available (a device may have no camera)
// and the folder of the user's picture files that the photo library shows. A service of
// the environment; everything available at first, the library folder unset.
class ImagePickerSources {
  public:
    explicit ImagePickerSources(Environment&) {}
    bool IsAvailable(UIImagePickerControllerSourceType source) const;
    void SetAvailable(UIImagePickerControllerSourceType source, bool available);
    std::filesystem::path LibraryFolder() const;
    void SetLibraryFolder(std::filesystem::path folder);

  private:
    mutable std::mutex mutex_;
    std::map<UIImagePickerControllerSourceType, bool> available_;
    std::filesystem::path libraryFolder_;
};

// The system's picture picker, presented modally over a screen. The camera takes a picture
// and the photo library offers the user's pictures: here both are picture files, which a
// person (the UI driver) chooses, or the person cancels. With editing on, the result holds
// the edited picture too (the stand-in's editor keeps the whole picture). Main thread only.
class UIImagePickerController : public UIViewController {
  public:
    UIImagePickerController() = default;

    static bool IsSourceTypeAvailable(UIImagePickerControllerSourceType source);

    UIImagePickerControllerSourceType SourceType() const { return sourceType_; }
    // Throws std::invalid_argument for a source the device does not have.
    void SetSourceType(UIImagePickerControllerSourceType source);
    bool AllowsEditing() const { return allowsEditing_; }
    void SetAllowsEditing(bool allows) { allowsEditing_ = allows; }
    const std::shared_ptr<UIImagePickerControllerDelegate>& Delegate() const { return delegate_; }
    void SetDelegate(std::shared_ptr<UIImagePickerControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void LoadView() override;

  protected:
    friend class UIDriver;
    // The person chose this picture: the delegate hears of it with the result dictionary.
    void PickedPicture(const std::shared_ptr<UIImage>& picture);
    // The person cancelled.
    void Cancelled();

  private:
    UIImagePickerControllerSourceType sourceType_ = UIImagePickerControllerSourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    std::shared_ptr<UIImagePickerControllerDelegate> delegate_;
};

}  // namespace platform
