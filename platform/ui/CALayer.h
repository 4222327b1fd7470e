/*
 * Stores a layer's corner, border, shadow and masking settings as plain values. Each setter
 * overwrites one field and the matching getter returns a copy, with no range check and no link
 * between fields, so a negative radius reads back as given. There is no lock, so sharing one layer
 * between threads needs outside synchronization.
 */
#pragma once

#include "platform/graphics/CGColor.h"
#include "platform/graphics/CGGeometry.h"

namespace platform {

// The drawing attributes of a view's layer. Headless: held and read back, nothing is drawn.
class CALayer {
  public:
    CGFloat CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(CGFloat radius) { cornerRadius_ = radius; }
    CGFloat BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(CGFloat width) { borderWidth_ = width; }
    CGColor BorderColor() const { return borderColor_; }
    void SetBorderColor(const CGColor& color) { borderColor_ = color; }
    CGColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(const CGColor& color) { shadowColor_ = color; }
    CGSize ShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(CGSize offset) { shadowOffset_ = offset; }
    float ShadowOpacity() const { return shadowOpacity_; }
    void SetShadowOpacity(float opacity) { shadowOpacity_ = opacity; }
    CGFloat ShadowRadius() const { return shadowRadius_; }
    void SetShadowRadius(CGFloat radius) { shadowRadius_ = radius; }
    // The same flag as the view's clips-to-bounds.
    bool MasksToBounds() const { return masksToBounds_; }
    void SetMasksToBounds(bool masks) { masksToBounds_ = masks; }

  private:
    CGFloat cornerRadius_ = 0;
    CGFloat borderWidth_ = 0;
    CGColor borderColor_{0, 0, 0, 1};
    CGColor shadowColor_{0, 0, 0, 1};
    // The shadow starts with Core Animation's usual values: offset and radius are already set, but
    // opacity 0 means no shadow until it is raised.
    CGSize shadowOffset_{0, -3};
    float shadowOpacity_ = 0;
    CGFloat shadowRadius_ = 3;
    bool masksToBounds_ = false;
};

}  // namespace platform
