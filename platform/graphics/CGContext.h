#pragma once

#include <string>
#include <vector>

#include "platform/graphics/CGColor.h"
#include "platform/graphics/CGGeometry.h"

namespace platform {

// A drawing context that records what is drawn instead of rasterising it: the state
// (stroke and fill colour, line width), the path being built, and every stroke or fill
// with the state it was made in. Views' drawing overrides draw into one of these.
class CGContext {
  public:
    enum class PathElement { MoveTo, LineTo, Close };
    struct PathStep {
        PathElement Element;
        CGPoint Point;  // unused for Close
        bool operator==(const PathStep&) const = default;
    };
    enum class PaintKind { Stroke, Fill, FillRect };
    struct Paint {
        PaintKind Kind;
        CGColor Color;
        CGFloat LineWidth;
        std::vector<PathStep> Path;  // FillRect: the rectangle as a closed path
    };

    explicit CGContext(CGSize size = {}) : size_(size) {}

    CGSize Size() const { return size_; }

    void SetStrokeColor(CGFloat r, CGFloat g, CGFloat b, CGFloat a) { stroke_ = {r, g, b, a}; }
    void SetStrokeColor(const CGColor& color) { stroke_ = color; }
    void SetFillColor(CGFloat r, CGFloat g, CGFloat b, CGFloat a) { fill_ = {r, g, b, a}; }
    void SetFillColor(const CGColor& color) { fill_ = color; }
    void SetLineWidth(CGFloat width) { lineWidth_ = width; }
    CGColor StrokeColor() const { return stroke_; }
    CGColor FillColor() const { return fill_; }
    CGFloat LineWidth() const { return lineWidth_; }

    // Path building; painting a path consumes it.
    void BeginPath() { path_.clear(); }
    void MoveTo(CGFloat x, CGFloat y) { path_.push_back({PathElement::MoveTo, {x, y}}); }
    void AddLineToPoint(CGFloat x, CGFloat y) { path_.push_back({PathElement::LineTo, {x, y}}); }
    void AddRect(const CGRect& rect);
    void ClosePath() { path_.push_back({PathElement::Close, {}}); }
    const std::vector<PathStep>& CurrentPath() const { return path_; }

    void StrokePath();
    void FillPath();
    void FillRect(const CGRect& rect);

    // Everything painted so far, in order.
    const std::vector<Paint>& Paints() const { return paints_; }

  private:
    CGSize size_;
    CGColor stroke_{0, 0, 0, 1};
    CGColor fill_{0, 0, 0, 1};
    CGFloat lineWidth_ = 1;
    std::vector<PathStep> path_;
    std::vector<Paint> paints_;
};

}  // namespace platform
