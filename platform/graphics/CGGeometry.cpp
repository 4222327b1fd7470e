/*
 * Implements the edge tests, insetting and printing of the geometry values.
 */
#include "platform/graphics/CGGeometry.h"

namespace platform {

bool CGRect::Contains(CGPoint point) const {
    return point.X >= GetMinX() && point.X < GetMaxX() && point.Y >= GetMinY() && point.Y < GetMaxY();
}

bool CGRect::Intersects(const CGRect& other) const {
    // Needed because the comparisons below would on their own accept a zero-width rectangle lying
    // inside the other.
    if (IsEmpty() || other.IsEmpty()) return false;
    return GetMinX() < other.GetMaxX() && other.GetMinX() < GetMaxX() && GetMinY() < other.GetMaxY() &&
           other.GetMinY() < GetMaxY();
}

// Each side moves in, so the size loses twice the inset: a width of 10 with dx 6 becomes -2. A
// negative inset enlarges.
CGRect CGRect::Inset(CGFloat dx, CGFloat dy) const {
    return {Origin.X + dx, Origin.Y + dy, Size.Width - 2 * dx, Size.Height - 2 * dy};
}

std::ostream& operator<<(std::ostream& out, const CGPoint& point) {
    return out << "(" << point.X << ", " << point.Y << ")";
}

std::ostream& operator<<(std::ostream& out, const CGSize& size) {
    return out << size.Width << " x " << size.Height;
}

std::ostream& operator<<(std::ostream& out, const CGRect& rect) {
    return out << "(" << rect.X() << ", " << rect.Y() << ", " << rect.Width() << ", " << rect.Height() << ")";
}

}  // namespace platform
