#pragma once

// Texts of the web-form screens: the page addresses, the bridge commands and the page
// functions they call must match the company's form pages.
namespace hr {

// Base address, then the page path.
inline constexpr const char* FormPageAddressFormat = "{}{}";
// Page functions; the arguments are JavaScript string literals (or a JSON record).
inline constexpr const char* PictureResultScript = "setPicture({}, {});";
inline constexpr const char* AttachmentNameScript = "getAttachmentName();";
inline constexpr const char* ShowAttachmentNameScript = "getShowAttachmentName();";
inline constexpr const char* PageDataScriptFormat = "setPageData({});";
inline constexpr const char* PhoneChangeScriptFormat =
    "setPhoneChange({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});";
inline constexpr const char* TakePhotoCommand = "takephoto";
inline constexpr const char* ViewAttachmentCommand = "viewattachment";

inline constexpr const char* AttachmentErrorText = "The attachment could not be shown.";
inline constexpr const char* CloseButtonImage = "Images/Close.png";

inline constexpr const char* PictureNibName = "PictureViewcontroller";
inline constexpr const char* SaveButtonTitle = "Save";
inline constexpr const char* PictureTitle = "Picture";
inline constexpr const char* FileNameRequiredText = "Please enter a file name.";
inline constexpr const char* UploadErrorText = "The picture could not be uploaded.";
inline constexpr const char* PictureTooLargeText = "The picture is too large to upload.";
inline constexpr const char* UploadSuccessText = "The picture was uploaded.";

}  // namespace hr
