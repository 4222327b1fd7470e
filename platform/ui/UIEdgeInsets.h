/*
 * Holds four edge distances and shrinks a rectangle by them.
 */
#pragma once

#include "platform/graphics/CGGeometry.h"

namespace platform {

struct UIEdgeInsets {
    CGFloat Top = 0;
    CGFloat Left = 0;
    CGFloat Bottom = 0;
    CGFloat Right = 0;

    constexpr UIEdgeInsets() = default;
    constexpr UIEdgeInsets(CGFloat top, CGFloat left, CGFloat bottom, CGFloat right)
        : Top(top), Left(left), Bottom(bottom), Right(right) {}
    bool operator==(const UIEdgeInsets&) const = default;

    // Moves the origin by Left and Top and takes both sides off the size: {0, 0, 100, 50} with
    // insets (10, 20, 10, 20) gives {20, 10, 60, 30}.
    CGRect InsetRect(const CGRect& rect) const {
        return {rect.X() + Left, rect.Y() + Top, rect.Width() - Left - Right, rect.Height() - Top - Bottom};
    }
};

}  // namespace platform
