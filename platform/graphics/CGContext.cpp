/*
 * Records paints: each takes over the steps it paints, along with the colour and line width in
 * force at that moment.
 */
#include "platform/graphics/CGContext.h"

namespace platform {

void CGContext::AddRect(const CGRect& rect) {
    MoveTo(rect.GetMinX(), rect.GetMinY());
    AddLineToPoint(rect.GetMaxX(), rect.GetMinY());
    AddLineToPoint(rect.GetMaxX(), rect.GetMaxY());
    AddLineToPoint(rect.GetMinX(), rect.GetMaxY());
    ClosePath();
}

void CGContext::StrokePath() {
    paints_.push_back({PaintKind::Stroke, stroke_, lineWidth_, std::move(path_)});
    // A moved-from vector's contents are unspecified, so clearing makes the next path start empty.
    path_.clear();
}

void CGContext::FillPath() {
    paints_.push_back({PaintKind::Fill, fill_, lineWidth_, std::move(path_)});
    path_.clear();
}

void CGContext::FillRect(const CGRect& rect) {
    // Set aside so that a path still being built survives the rectangle's own.
    auto saved = std::move(path_);
    path_.clear();
    AddRect(rect);
    paints_.push_back({PaintKind::FillRect, fill_, lineWidth_, std::move(path_)});
    path_ = std::move(saved);
}

}  // namespace platform
