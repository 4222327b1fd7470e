/*
 * Builds images from files or bytes and derives their point size from pixels, scale and
 * orientation. Both loaders pass decoding to ImageDecoder, translate its orientation and construct
 * an image that shares an immutable bitmap. The constructor guarantees that the bitmap is set, so
 * the other methods use it unchecked.
 */
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/Environment.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/PngCodec.h"
#include "platform/ui/UIScreen.h"

namespace platform {

UIImage::UIImage(std::shared_ptr<const platform::CGImage> bitmap, CGFloat scale,
                 UIImageOrientation orientation)
    : bitmap_(std::move(bitmap)), scale_(scale > 0 ? scale : 1), orientation_(orientation) {
    // Tests the member, because the parameter has already been moved from.
    if (!bitmap_) throw std::invalid_argument("an image needs a bitmap");
}

std::shared_ptr<UIImage> UIImage::FromFile(const std::string& name, int drawnSide, bool* tooLarge) {
    if (name.empty()) return nullptr;
    std::filesystem::path path(name);
    if (path.is_relative() && Environment::HasCurrent()) path = Environment::Current().BundleFolder() / path;
    std::error_code error;
    // The suffix is tried only when the plain name is no file, so an existing file without
    // extension wins. "icon.v2" counts as having an extension and gets no suffix.
    if (!std::filesystem::is_regular_file(path, error) && !path.has_extension()) path += ".png";
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    auto picture = ImageDecoder::DecodePictureFile(path, drawnSide);
    // Written before the null check so that a refused picture still reports its reason. The
    // earlier returns leave the caller's value untouched.
    if (tooLarge != nullptr) *tooLarge = picture.TooLarge;
    if (!picture.Bitmap) return nullptr;
    const auto stem = path.stem().string();
    CGFloat scale = 1;
    if (stem.ends_with("@2x")) scale = 2;
    if (stem.ends_with("@3x")) scale = 3;
    auto image = std::make_shared<UIImage>(std::move(picture.Bitmap), scale,
                                           FromImageOrientation(picture.Orientation));
    image->fileName_ = path.filename().string();
    return image;
}

std::shared_ptr<UIImage> UIImage::LoadFromData(std::span<const std::uint8_t> bytes, int drawnSide) {
    auto picture = ImageDecoder::DecodePicture(bytes, drawnSide);
    if (!picture.Bitmap) return nullptr;
    return std::make_shared<UIImage>(std::move(picture.Bitmap), 1, FromImageOrientation(picture.Orientation));
}

int UIImage::PixelSideFor(CGSize points) {
    const double side = std::max(points.Width, points.Height) * UIScreen::MainScreen()->Scale();
    // Written as a negation so that NaN gives 0 as well as zero and negative sides.
    if (!(side > 0)) return 0;
    // Rounds up and clamps before the cast, since converting a double beyond the int range is
    // undefined. At screen scale 2, 100 x 40 points give 200.
    return static_cast<int>(std::min(std::ceil(side), static_cast<double>(std::numeric_limits<int>::max())));
}

ImageOrientation UIImage::ToImageOrientation(UIImageOrientation orientation) {
    switch (orientation) {
        case UIImageOrientation::Down:
            return ImageOrientation::Down;
        case UIImageOrientation::Left:
            return ImageOrientation::Left;
        case UIImageOrientation::Right:
            return ImageOrientation::Right;
        case UIImageOrientation::UpMirrored:
            return ImageOrientation::UpMirrored;
        case UIImageOrientation::DownMirrored:
            return ImageOrientation::DownMirrored;
        case UIImageOrientation::LeftMirrored:
            return ImageOrientation::LeftMirrored;
        case UIImageOrientation::RightMirrored:
            return ImageOrientation::RightMirrored;
        case UIImageOrientation::Up:
        default:
            return ImageOrientation::Up;
    }
}

UIImageOrientation UIImage::FromImageOrientation(ImageOrientation orientation) {
    // Inverts ToImageOrientation by trying its eight inputs, so the mapping is written down only
    // once. A new enumerator needs this bound raised; a value without a match becomes Up.
    for (int value = 0; value <= 7; ++value) {
        const auto candidate = static_cast<UIImageOrientation>(value);
        if (ToImageOrientation(candidate) == orientation) return candidate;
    }
    return UIImageOrientation::Up;
}

CGSize UIImage::Size() const {
    const CGSize pixels{bitmap_->Width() / scale_, bitmap_->Height() / scale_};
    // These four orientations turn the picture by a quarter: 400 x 200 pixels at scale 2 measure
    // 200 x 100 points upright and 100 x 200 when Right.
    switch (orientation_) {
        case UIImageOrientation::Left:
        case UIImageOrientation::Right:
        case UIImageOrientation::LeftMirrored:
        case UIImageOrientation::RightMirrored:
            return {pixels.Height, pixels.Width};
        default:
            return pixels;
    }
}

std::shared_ptr<UIImage> UIImage::CreateResizableImage(UIEdgeInsets capInsets) const {
    // The copy shares the bitmap, so no pixels are duplicated.
    auto copy = std::make_shared<UIImage>(bitmap_, scale_, orientation_);
    copy->resizable_ = true;
    copy->capInsets_ = capInsets;
    copy->fileName_ = fileName_;
    return copy;
}

std::vector<std::uint8_t> UIImage::AsPNG() const {
    return PngCodec::Encode(*bitmap_);
}

std::optional<std::vector<std::uint8_t>> UIImage::AsPNG(std::size_t maxBytes) const {
    return PngCodec::Encode(*bitmap_, maxBytes);
}

}  // namespace platform
