/*
 * Gives points, sizes and rectangles as plain values of doubles, with constructors and accessors
 * that also work at compile time. A rectangle stores its origin and size; its edges, middles and
 * centre are worked out on each call, so they can't go stale when a field is changed. Nothing
 * normalises or rejects a negative size, and equality compares the doubles exactly, with no
 * tolerance.
 */
#pragma once

#include <ostream>

namespace platform {

// Points, sizes and rectangles in points, as the drawing and view layers share them.
using CGFloat = double;

struct CGPoint {
    CGFloat X = 0;
    CGFloat Y = 0;

    constexpr CGPoint() = default;
    constexpr CGPoint(CGFloat x, CGFloat y) : X(x), Y(y) {}
    bool operator==(const CGPoint&) const = default;
};

struct CGSize {
    CGFloat Width = 0;
    CGFloat Height = 0;

    constexpr CGSize() = default;
    constexpr CGSize(CGFloat width, CGFloat height) : Width(width), Height(height) {}
    bool operator==(const CGSize&) const = default;
};

struct CGRect {
    CGPoint Origin;
    CGSize Size;

    constexpr CGRect() = default;
    constexpr CGRect(CGFloat x, CGFloat y, CGFloat width, CGFloat height)
        : Origin(x, y), Size(width, height) {}
    constexpr CGRect(CGPoint origin, CGSize size) : Origin(origin), Size(size) {}
    bool operator==(const CGRect&) const = default;

    constexpr CGFloat X() const { return Origin.X; }
    constexpr CGFloat Y() const { return Origin.Y; }
    constexpr CGFloat Width() const { return Size.Width; }
    constexpr CGFloat Height() const { return Size.Height; }
    constexpr CGFloat GetMinX() const { return Origin.X; }
    constexpr CGFloat GetMidX() const { return Origin.X + Size.Width / 2; }
    constexpr CGFloat GetMaxX() const { return Origin.X + Size.Width; }
    constexpr CGFloat GetMinY() const { return Origin.Y; }
    constexpr CGFloat GetMidY() const { return Origin.Y + Size.Height / 2; }
    constexpr CGFloat GetMaxY() const { return Origin.Y + Size.Height; }
    constexpr CGPoint Center() const { return {GetMidX(), GetMidY()}; }

    // Negative sizes count as empty too, which is what Inset yields when it takes off more than
    // there is.
    bool IsEmpty() const { return Size.Width <= 0 || Size.Height <= 0; }
    // Half-open, as hit testing treats edges: the maximum edges are outside.
    bool Contains(CGPoint point) const;
    // Rectangles that only share an edge don't intersect, and an empty one intersects nothing.
    bool Intersects(const CGRect& other) const;
    CGRect Inset(CGFloat dx, CGFloat dy) const;
};

std::ostream& operator<<(std::ostream& out, const CGPoint& point);
std::ostream& operator<<(std::ostream& out, const CGSize& size);
std::ostream& operator<<(std::ostream& out, const CGRect& rect);

}  // namespace platform
