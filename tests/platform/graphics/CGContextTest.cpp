/*
 * Checks that the context records painting as a list instead of pixels: each entry holds its kind,
 * colour, line width and path as they were when the paint was made.
 */
#include <gtest/gtest.h>

#include "platform/graphics/CGContext.h"

using platform::CGColor;
using platform::CGContext;
using platform::CGPoint;
using platform::CGRect;

TEST(CGContextTest, RecordsStrokesWithTheStateTheyWereMadeIn) {
    CGContext context({100, 50});
    context.SetStrokeColor(0, 0, 0, 1);
    context.SetLineWidth(2);
    context.BeginPath();
    context.MoveTo(10, 26.5);
    context.AddLineToPoint(90, 27.5);
    context.ClosePath();
    context.StrokePath();
    context.SetStrokeColor(CGColor{1, 0, 0, 1});
    context.StrokePath();  // an empty path still records its paint

    ASSERT_EQ(context.Paints().size(), 2u);
    const auto& first = context.Paints()[0];
    EXPECT_EQ(first.Kind, CGContext::PaintKind::Stroke);
    EXPECT_EQ(first.Color, (CGColor{0, 0, 0, 1}));
    EXPECT_EQ(first.LineWidth, 2);
    // The move, the line and the close make three elements; BeginPath adds none.
    ASSERT_EQ(first.Path.size(), 3u);
    EXPECT_EQ(first.Path[0].Point, CGPoint(10, 26.5));
    EXPECT_EQ(first.Path[1].Point, CGPoint(90, 27.5));
    EXPECT_EQ(first.Path[2].Element, CGContext::PathElement::Close);
    // The first stroke used up the path, so the second has none, while its new colour leaves the
    // first entry black.
    EXPECT_TRUE(context.Paints()[1].Path.empty());
    EXPECT_EQ(context.Paints()[1].Color, (CGColor{1, 0, 0, 1}));
}

TEST(CGContextTest, FillRectKeepsThePathBeingBuilt) {
    CGContext context;
    context.MoveTo(1, 1);
    context.SetFillColor(0.5, 0.5, 0.5, 1);
    context.FillRect(CGRect(0, 0, 4, 2));
    // Only the MoveTo is here: the rectangle's outline goes to the paint's own path.
    EXPECT_EQ(context.CurrentPath().size(), 1u);
    ASSERT_EQ(context.Paints().size(), 1u);
    EXPECT_EQ(context.Paints()[0].Kind, CGContext::PaintKind::FillRect);
    // The third point is the corner opposite the origin, (0 + 4, 0 + 2).
    EXPECT_EQ(context.Paints()[0].Path[2].Point, CGPoint(4, 2));
}
