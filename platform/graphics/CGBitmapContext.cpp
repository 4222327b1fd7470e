#include "platform/graphics/CGBitmapContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/graphics/PictureLimits.h"

namespace platform {
namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Cairo's ARGB32 is a native-endian 32-bit word with premultiplied colours. The picture goes
// in reduced by whole factors, each pixel the mean of its block (taken premultiplied), so that
// a large picture drawn small costs a surface of about its drawn size, not a copy of itself.
SurfacePtr SurfaceOf(const CGImage& image, int factorX, int factorY) {
    const int width = (image.Width() + factorX - 1) / factorX;
    const int height = (image.Height() + factorY - 1) / factorY;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a drawing surface for the picture");
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const auto& rgba = image.Rgba();
    // Per pixel of a reduced row: the sums of premultiplied red, green, blue (colour times
    // alpha) and of alpha.
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(width) * 4);
    for (int outY = 0; outY < height; ++outY) {
        std::fill(sums.begin(), sums.end(), 0);
        const int top = outY * factorY;
        const int bottom = std::min(image.Height(), top + factorY);
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* p = &rgba[static_cast<std::size_t>(y) * image.Width() * 4];
            for (int x = 0; x < image.Width(); ++x, p += 4) {
                std::uint64_t* sum = &sums[static_cast<std::size_t>(x / factorX) * 4];
                const std::uint64_t a = p[3];
                sum[0] += p[0] * a;
                sum[1] += p[1] * a;
                sum[2] += p[2] * a;
                sum[3] += a;
            }
        }
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(outY) * stride);
        for (int outX = 0; outX < width; ++outX) {
            const int left = outX * factorX;
            const std::uint64_t count =
                static_cast<std::uint64_t>(bottom - top) * (std::min(image.Width(), left + factorX) - left);
            const std::uint64_t* sum = &sums[static_cast<std::size_t>(outX) * 4];
            const auto colour = [count](std::uint64_t s) {
                return static_cast<std::uint32_t>((s + 255 * count / 2) / (255 * count));
            };
            const auto a = static_cast<std::uint32_t>((sum[3] + count / 2) / count);
            row[outX] = (a << 24) | (colour(sum[0]) << 16) | (colour(sum[1]) << 8) | colour(sum[2]);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// The whole factor to reduce a side of `pixels` by when it is drawn over `drawn` pixels: it
// keeps at least twice the drawn size, for the drawing's own filter to work from.
int ReductionFor(int pixels, double drawn) {
    if (!(drawn > 0)) return 1;
    return std::max(1, static_cast<int>(pixels / (2 * std::ceil(drawn))));
}

// Source pixel (u, v) of a w x h bitmap to the unit square of the upright picture.
cairo_matrix_t UnitMatrix(ImageOrientation orientation, double w, double h) {
    cairo_matrix_t m;
    switch (orientation) {
        case ImageOrientation::UpMirrored:
            cairo_matrix_init(&m, -1 / w, 0, 0, 1 / h, 1, 0);
            break;
        case ImageOrientation::Down:
            cairo_matrix_init(&m, -1 / w, 0, 0, -1 / h, 1, 1);
            break;
        case ImageOrientation::DownMirrored:
            cairo_matrix_init(&m, 1 / w, 0, 0, -1 / h, 0, 1);
            break;
        case ImageOrientation::LeftMirrored:  // X = v/h, Y = u/w
            cairo_matrix_init(&m, 0, 1 / w, 1 / h, 0, 0, 0);
            break;
        case ImageOrientation::Right:  // X = 1 - v/h, Y = u/w
            cairo_matrix_init(&m, 0, 1 / w, -1 / h, 0, 1, 0);
            break;
        case ImageOrientation::RightMirrored:  // X = 1 - v/h, Y = 1 - u/w
            cairo_matrix_init(&m, 0, -1 / w, -1 / h, 0, 1, 1);
            break;
        case ImageOrientation::Left:  // X = v/h, Y = 1 - u/w
            cairo_matrix_init(&m, 0, -1 / w, 1 / h, 0, 0, 1);
            break;
        case ImageOrientation::Up:
        default:
            cairo_matrix_init(&m, 1 / w, 0, 0, 1 / h, 0, 0);
            break;
    }
    return m;
}

}  // namespace

CGBitmapContext::CGBitmapContext(int width, int height, int bitsPerComponent, std::size_t bytesPerRow,
                                 CGImageAlphaInfo /*alphaInfo*/)
    : width_(width), height_(height), bytesPerRow_(bytesPerRow) {
    if (bitsPerComponent != 8) throw std::invalid_argument("a bitmap context has 8 bits per component");
    if (width < 1 || height < 1 || width > PictureLimits::MaxDimension ||
        height > PictureLimits::MaxDimension)
        throw std::invalid_argument("a bitmap context's size is outside 1 to 16384");
    if (bytesPerRow < static_cast<std::size_t>(width) * 4 || bytesPerRow % 4 != 0)
        throw std::invalid_argument("a bitmap context's rows hold at least 4 bytes a pixel, a multiple of 4");
    memory_.assign(bytesPerRow * static_cast<std::size_t>(height), 0);
    surface_ = cairo_image_surface_create_for_data(memory_.data(), CAIRO_FORMAT_ARGB32, width, height,
                                                   static_cast<int>(bytesPerRow));
    cairo_ = cairo_create(surface_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS ||
        cairo_status(cairo_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cairo_);
        cairo_surface_destroy(surface_);
        throw std::invalid_argument("cairo refused the bitmap context's layout");
    }
}

CGBitmapContext::~CGBitmapContext() {
    cairo_destroy(cairo_);
    cairo_surface_destroy(surface_);
}

void CGBitmapContext::DrawImage(const CGRect& rect, const CGImage& image, ImageOrientation orientation) {
    if (rect.IsEmpty() || image.Width() == 0 || image.Height() == 0) return;
    // The bitmap's rows run across the rectangle, or down it when the orientation turns it.
    const bool turned = SwapsDimensions(orientation);
    const int factorX = ReductionFor(image.Width(), turned ? rect.Height() : rect.Width());
    const int factorY = ReductionFor(image.Height(), turned ? rect.Width() : rect.Height());
    auto source = SurfaceOf(image, factorX, factorY);
    const int width = cairo_image_surface_get_width(source.get());
    const int height = cairo_image_surface_get_height(source.get());
    cairo_save(cairo_);
    cairo_matrix_t place;
    cairo_matrix_init(&place, rect.Width(), 0, 0, rect.Height(), rect.X(), rect.Y());
    cairo_matrix_t unit = UnitMatrix(orientation, width, height);
    cairo_matrix_t whole;
    cairo_matrix_multiply(&whole, &unit, &place);  // unit first, then place
    cairo_transform(cairo_, &whole);
    cairo_set_source_surface(cairo_, source.get(), 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cairo_);
    // Pad: the picture's edge pixels reach the rectangle's edge instead of fading out.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_rectangle(cairo_, 0, 0, width, height);
    cairo_fill(cairo_);
    cairo_restore(cairo_);
}

std::shared_ptr<const CGImage> CGBitmapContext::ToImage() const {
    cairo_surface_flush(surface_);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        std::uint32_t row[1];
        for (int x = 0; x < width_; ++x) {
            std::memcpy(row, memory_.data() + static_cast<std::size_t>(y) * bytesPerRow_ + x * 4u, 4);
            const std::uint32_t a = row[0] >> 24;
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * width_ + x) * 4];
            const auto straight = [a](std::uint32_t c) -> std::uint8_t {
                return a == 0
                           ? 0
                           : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            out[0] = straight((row[0] >> 16) & 0xFF);
            out[1] = straight((row[0] >> 8) & 0xFF);
            out[2] = straight(row[0] & 0xFF);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return std::make_shared<const CGImage>(width_, height_, std::move(rgba));
}

}  // namespace platform
