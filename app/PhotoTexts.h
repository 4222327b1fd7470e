#pragma once

#include "platform/ui/UIImagePickerController.h"

// Texts of picking a picture with the camera helper: the home screen's profile photo, and
// the photo attachments of the web-form screens.
namespace hr {

inline constexpr const char* CameraButtonText = "Take a photo";
inline constexpr const char* PhotoLibraryButtonText = "Choose from photos";
inline constexpr const char* CameraUnavailableText = "This device has no camera that can be used.";
inline constexpr const char* PhotoLibraryUnavailableText = "The photo library is not available.";
inline constexpr const char* NoPictureText = "No picture was chosen.";
// The edited picture in the image picker's result dictionary.
inline constexpr const char* PickedImageKey = platform::UIImagePickerControllerEditedImage;

}  // namespace hr
