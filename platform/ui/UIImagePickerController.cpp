/*
 * Implements the picture picker: its screen, its sources and the report of its outcome. Source
 * availability and the library folder live in ImagePickerSources, a service of the current
 * environment guarded by a mutex. The controller checks that service when a source is set, and its
 * view reads the folder again for each description. A choice or a cancel then goes to the
 * delegate, which decides what happens next.
 */
#include "platform/ui/UIImagePickerController.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/core/Environment.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIScreen.h"

namespace platform {
namespace {

const char* SourceName(UIImagePickerControllerSourceType source) {
    switch (source) {
        case UIImagePickerControllerSourceType::Camera:
            return "camera";
        case UIImagePickerControllerSourceType::SavedPhotosAlbum:
            return "saved photos";
        default:
            return "photo library";
    }
}

// How many of the library's pictures the picker's line names.
constexpr std::size_t ListedPictures = 40;

// The picker's screen as the driver prints it: its source and, for the library, the
// picture files it offers.
class PickerView : public UIView {
  public:
    // The picker is held weakly, so the view does not keep its own controller alive.
    PickerView(CGRect frame, std::weak_ptr<UIImagePickerController> picker)
        : UIView(frame), picker_(std::move(picker)) {}

    UIViewDescription Describe() const override {
        UIViewDescription description;
        description.Kind = "image picker";
        auto picker = picker_.lock();
        if (!picker) return description;
        description.Text = SourceName(picker->SourceType());
        if (picker->AllowsEditing()) description.State.push_back("editing");
        // LibraryFolder returns a copy, so its lock is not held during the directory scan.
        const auto folder = Environment::Current().Service<ImagePickerSources>().LibraryFolder();
        std::error_code error;
        // Both sources hand over a picture file; the library's are listed for the person.
        if (!folder.empty() && std::filesystem::is_directory(folder, error)) {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder, error))
                if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
            // Directory iteration has no specified order; sorting makes the output repeatable and
            // fixes which names come first.
            std::sort(names.begin(), names.end());
            // Each as pick takes it back; a library of thousands lists its first few.
            std::string list;
            for (std::size_t i = 0; i < names.size() && i < ListedPictures; ++i)
                list += (list.empty() ? "" : ", ") + UIViewDescription::Quote(names[i]);
            // With 43 files the text ends in " and 3 more".
            if (names.size() > ListedPictures)
                list += " and " + std::to_string(names.size() - ListedPictures) + " more";
            description.Detail = "pictures: " + (list.empty() ? std::string("none") : list);
        }
        return description;
    }
    std::vector<std::shared_ptr<UIView>> DriverChildren() const override { return {}; }

  private:
    std::weak_ptr<UIImagePickerController> picker_;
};

}  // namespace

void UIImagePickerControllerDelegate::FinishedPickingMedia(UIImagePickerController&, const NSDictionary&) {}

void UIImagePickerControllerDelegate::Canceled(UIImagePickerController& picker) {
    picker.DismissViewController(true);
}

bool ImagePickerSources::IsAvailable(UIImagePickerControllerSourceType source) const {
    std::lock_guard lock(mutex_);
    auto it = available_.find(source);
    // A source without an entry counts as available, so only one switched off explicitly is
    // refused.
    return it == available_.end() || it->second;
}

void ImagePickerSources::SetAvailable(UIImagePickerControllerSourceType source, bool available) {
    std::lock_guard lock(mutex_);
    available_[source] = available;
}

std::filesystem::path ImagePickerSources::LibraryFolder() const {
    std::lock_guard lock(mutex_);
    return libraryFolder_;
}

void ImagePickerSources::SetLibraryFolder(std::filesystem::path folder) {
    std::lock_guard lock(mutex_);
    libraryFolder_ = std::move(folder);
}

bool UIImagePickerController::IsSourceTypeAvailable(UIImagePickerControllerSourceType source) {
    return Environment::Current().Service<ImagePickerSources>().IsAvailable(source);
}

void UIImagePickerController::SetSourceType(UIImagePickerControllerSourceType source) {
    // Checked before the assignment, so a refused source leaves the previous one in place.
    // Switching a source off later does not change pickers already set to it.
    if (!IsSourceTypeAvailable(source))
        throw std::invalid_argument(std::string("the ") + SourceName(source) + " is not available");
    sourceType_ = source;
}

void UIImagePickerController::LoadView() {
    // The view needs a shared pointer to this controller, so the controller must already be owned
    // by one when its view loads.
    auto view =
        std::make_shared<PickerView>(UIScreen::MainScreen()->Bounds(),
                                     std::static_pointer_cast<UIImagePickerController>(shared_from_this()));
    view->SetBackgroundColor(UIColor::Black());
    SetView(view);
}

// Neither this method nor the default handler dismisses the picker; that is left to the delegate's
// override. Without a delegate the choice has no effect.
void UIImagePickerController::PickedPicture(const std::shared_ptr<UIImage>& picture) {
    NSDictionary info;
    info[UIImagePickerControllerMediaType] = std::make_shared<NSString>(UIImagePickerMediaTypeImage);
    info[UIImagePickerControllerOriginalImage] = picture;
    // Both keys refer to the same image object. Without editing the key is absent, so a delegate
    // must look it up before using it.
    if (allowsEditing_) info[UIImagePickerControllerEditedImage] = picture;
    auto keep = shared_from_this();  // the delegate may drop the last other reference
    if (delegate_) delegate_->FinishedPickingMedia(*this, info);
}

void UIImagePickerController::Cancelled() {
    // Dismissal or the delegate may release the last other reference while this method is still
    // running.
    auto keep = shared_from_this();
    if (delegate_) {
        // The delegate takes over the dismissal: the default Canceled does it, and an override
        // that skips the base version has to do it itself.
        delegate_->Canceled(*this);
    } else {
        DismissViewController(true);
    }
}

}  // namespace platform
