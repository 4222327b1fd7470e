#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/NSObject.h"
#include "platform/graphics/CGImage.h"
#include "platform/graphics/ImageOrientation.h"
#include "platform/ui/UIEdgeInsets.h"

namespace platform {

enum class UIImageOrientation {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    UpMirrored = 4,
    DownMirrored = 5,
    LeftMirrored = 6,
    RightMirrored = 7
};

// An image over a bitmap, with its scale, orientation and (for resizable copies) cap insets.
class UIImage : public NSObject {
  public:
    UIImage(std::shared_ptr<const platform::CGImage> bitmap, CGFloat scale = 1,
            UIImageOrientation orientation = UIImageOrientation::Up);

    // A file of the application bundle (a relative name) or any file (an absolute path), PNG
    // or JPEG (with the orientation of its EXIF tag). A name without extension also tries
    // ".png"; a "@2x"/"@3x" name has that scale. Null when the file is missing or not a
    // readable image. With a drawn side (the longest side, in pixels, the picture will be
    // drawn at; see PixelSideFor) a large JPEG is read already scaled down toward it. When
    // asked, `tooLarge` tells a picture refused only for its size (PictureLimits).
    static std::shared_ptr<UIImage> FromFile(const std::string& name, int drawnSide = 0,
                                             bool* tooLarge = nullptr);
    // PNG or JPEG bytes; null when they are not a readable image.
    static std::shared_ptr<UIImage> LoadFromData(std::span<const std::uint8_t> bytes, int drawnSide = 0);
    // The longest side, in the main screen's pixels, of a picture drawn at this size in points.
    static int PixelSideFor(CGSize points);

    // The toolkit's orientations and the EXIF values the drawing layer takes.
    static ImageOrientation ToImageOrientation(UIImageOrientation orientation);
    static UIImageOrientation FromImageOrientation(ImageOrientation orientation);

    // Size in points (pixels / scale); left and right orientations swap width and height.
    CGSize Size() const;
    CGFloat CurrentScale() const { return scale_; }
    UIImageOrientation Orientation() const { return orientation_; }
    const std::shared_ptr<const platform::CGImage>& Bitmap() const { return bitmap_; }

    // A copy that stretches between the insets; the original is unchanged.
    std::shared_ptr<UIImage> CreateResizableImage(UIEdgeInsets capInsets) const;
    bool IsResizable() const { return resizable_; }
    UIEdgeInsets CapInsets() const { return capInsets_; }

    // PNG bytes of the bitmap (the orientation is not applied).
    std::vector<std::uint8_t> AsPNG() const;
    // The same, or nullopt when they would pass maxBytes (the encoding stops there).
    std::optional<std::vector<std::uint8_t>> AsPNG(std::size_t maxBytes) const;

    // The name the image was loaded by (file name only), empty for images made in code.
    const std::string& FileName() const { return fileName_; }

  private:
    std::shared_ptr<const platform::CGImage> bitmap_;
    CGFloat scale_;
    UIImageOrientation orientation_;
    bool resizable_ = false;
    UIEdgeInsets capInsets_;
    std::string fileName_;
};

}  // namespace platform
