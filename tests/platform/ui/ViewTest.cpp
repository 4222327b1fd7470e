/*
 * Pins down the behaviour of the view tree without a screen: geometry, parent and child links,
 * autoresizing, hit testing, point conversion, layer attributes, drawing and layout. Each test
 * builds a small tree, changes one view through its setters and reads the result back from that
 * view or its relatives. The expected numbers follow from frames being in the superview's
 * coordinates and bounds in the view's own, so a changed bounds origin shifts the children.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIGraphics.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;

TEST(ViewTest, FrameBoundsAndCenterDescribeTheSameRectangle) {
    auto view = std::make_shared<UIView>(CGRect(10, 20, 100, 50));
    EXPECT_EQ(view->Bounds(), CGRect(0, 0, 100, 50));
    // The centre is in the superview's coordinates: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    EXPECT_EQ(view->Center(), CGPoint(60, 45));
    view->SetCenter({100, 100});
    EXPECT_EQ(view->Frame(), CGRect(50, 75, 100, 50));
    // A new size through the bounds keeps the centre.
    view->SetBounds({0, 0, 40, 10});
    // The origin is worked out from the kept centre: 100 - 40 / 2 = 80 and 100 - 10 / 2 = 95.
    EXPECT_EQ(view->Frame(), CGRect(80, 95, 40, 10));
    EXPECT_EQ(view->Center(), CGPoint(100, 100));
}

// Subviews are listed from back to front, so the last entry is the one on top.
TEST(ViewTest, SubviewsKeepZOrderAndMoveBetweenSuperviews) {
    auto parent = std::make_shared<UIView>();
    auto other = std::make_shared<UIView>();
    auto a = std::make_shared<UIView>(), b = std::make_shared<UIView>(), c = std::make_shared<UIView>();
    parent->AddSubview(a);
    parent->AddSubview(b);
    parent->AddSubview(c);
    parent->BringSubviewToFront(a);
    EXPECT_EQ(parent->Subviews(), (std::vector<std::shared_ptr<UIView>>{b, c, a}));
    parent->SendSubviewToBack(c);
    EXPECT_EQ(parent->Subviews(), (std::vector<std::shared_ptr<UIView>>{c, b, a}));
    parent->AddSubview(c);  // adding again brings it to the front
    EXPECT_EQ(parent->Subviews().back(), c);

    // A view has one superview at a time: adding it elsewhere takes it out of the old parent's
    // list, and the remaining views keep their order.
    other->AddSubview(b);
    EXPECT_EQ(b->Superview(), other);
    EXPECT_EQ(parent->Subviews(), (std::vector<std::shared_ptr<UIView>>{a, c}));
    a->RemoveFromSuperview();
    EXPECT_EQ(a->Superview(), nullptr);
    EXPECT_EQ(parent->Subviews(), (std::vector<std::shared_ptr<UIView>>{c}));
    EXPECT_TRUE(c->IsDescendantOfView(parent.get()));
    EXPECT_FALSE(a->IsDescendantOfView(parent.get()));
    c->SetTag(7);
    EXPECT_EQ(parent->ViewWithTag(7), c);
}

// The child is owned here as well as by its parent, so it survives the inner scope. Its way back
// to the superview must then read as null and not as a dangling pointer.
TEST(ViewTest, SubviewsOutliveTheirSuperviewWithoutALink) {
    auto child = std::make_shared<UIView>();
    {
        auto parent = std::make_shared<UIView>();
        parent->AddSubview(child);
    }
    EXPECT_EQ(child->Superview(), nullptr);
}

struct AutoresizingCase {
    const char* name;
    UIViewAutoresizing mask;
    CGRect expected;  // the child (20, 10, 60, 30) after the parent grows from 100 x 50 to 200 x 150
};

class AutoresizingTest : public testing::TestWithParam<AutoresizingCase> {};

TEST_P(AutoresizingTest, FollowsTheSuperviewsNewSize) {
    const auto& c = GetParam();
    auto parent = std::make_shared<UIView>(CGRect(0, 0, 100, 50));
    auto child = std::make_shared<UIView>(CGRect(20, 10, 60, 30));
    child->SetAutoresizingMask(c.mask);
    // The child has to be in the tree before the parent's frame changes, since the mask is applied
    // to the change in size. Both dimensions grow by 100, which keeps the shares in the cases easy
    // to read.
    parent->AddSubview(child);
    parent->SetFrame({0, 0, 200, 150});
    EXPECT_EQ(child->Frame(), c.expected);
}

using enum UIViewAutoresizing;
// The growth goes to the flexible parts in proportion to their old lengths, and with a single
// flexible part it takes everything: a left margin of 20 becomes 120. For TopAndHeight the parts
// are 10 : 30, so the top gains 25 and the height 75, giving 35 and 105. With no flexible part the
// frame stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Masks, AutoresizingTest,
    testing::Values(AutoresizingCase{"None", None, {20, 10, 60, 30}},
                    AutoresizingCase{"Width", FlexibleWidth, {20, 10, 160, 30}},
                    AutoresizingCase{"Dimensions", FlexibleDimensions, {20, 10, 160, 130}},
                    // Left and right margins share the growth by their lengths (20 : 20): centred.
                    AutoresizingCase{"Margins", FlexibleMargins, {70, 60, 60, 30}},
                    AutoresizingCase{"LeftMargin", FlexibleLeftMargin, {120, 10, 60, 30}},
                    AutoresizingCase{"TopAndHeight", FlexibleTopMargin | FlexibleHeight, {20, 35, 60, 105}},
                    // Width and right margin: 60 : 20 of the growth of 100.
                    AutoresizingCase{
                        "WidthAndRight", FlexibleWidth | FlexibleRightMargin, {20, 10, 135, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewTest, AutoresizingReachesNestedViewsAndCanBeTurnedOff) {
    auto outer = std::make_shared<UIView>(CGRect(0, 0, 100, 100));
    auto middle = std::make_shared<UIView>(CGRect(0, 0, 100, 100));
    auto inner = std::make_shared<UIView>(CGRect(0, 0, 50, 50));
    middle->SetAutoresizingMask(FlexibleDimensions);
    inner->SetAutoresizingMask(FlexibleWidth);
    outer->AddSubview(middle);
    middle->AddSubview(inner);
    outer->SetFrame({0, 0, 200, 100});
    // The outer view's extra 100 widens the middle one to 200, and that change in turn widens the
    // inner one from 50 to 150.
    EXPECT_EQ(inner->Frame(), CGRect(0, 0, 150, 50));
    // The switch concerns the view's own children only: the middle view still follows the outer
    // one to 300, while the inner one stays at 150.
    middle->SetAutoresizesSubviews(false);
    outer->SetFrame({0, 0, 300, 100});
    EXPECT_EQ(middle->Frame().Width(), 300);
    EXPECT_EQ(inner->Frame().Width(), 150);
}

TEST(ViewTest, HitTestingSkipsHiddenTransparentAndNonInteractiveViews) {
    auto root = std::make_shared<UIView>(CGRect(0, 0, 100, 100));
    auto below = std::make_shared<UIView>(CGRect(0, 0, 100, 100));
    auto above = std::make_shared<UIView>(CGRect(10, 10, 50, 50));
    root->AddSubview(below);
    root->AddSubview(above);
    // Both children contain this point, and the frontmost one wins.
    EXPECT_EQ(root->HitTest({20, 20}), above);
    EXPECT_EQ(root->HitTest({80, 80}), below);
    // A point outside the root's own bounds hits nothing.
    EXPECT_EQ(root->HitTest({120, 20}), nullptr);

    above->SetHidden(true);
    EXPECT_EQ(root->HitTest({20, 20}), below);
    above->SetHidden(false);
    above->SetAlpha(0);
    EXPECT_EQ(root->HitTest({20, 20}), below);
    // Nearly transparent counts as transparent, so the rule is a threshold and not a comparison
    // with zero.
    above->SetAlpha(0.005);
    EXPECT_EQ(root->HitTest({20, 20}), below);
    above->SetAlpha(1);
    above->SetUserInteractionEnabled(false);
    EXPECT_EQ(root->HitTest({20, 20}), below);
    // Labels take no touches by default: the touch reaches the button around its title.
    auto button = std::make_shared<UIButton>(CGRect(0, 0, 100, 40));
    button->SetTitle("Go", UIControlState::Normal);
    button->LayoutIfNeeded();
    EXPECT_EQ(button->HitTest(button->Bounds().Center()), button);
}

TEST(ViewTest, ConvertsPointsThroughFramesAndScrolledBounds) {
    auto root = std::make_shared<UIView>(CGRect(0, 0, 320, 480));
    auto scrolled = std::make_shared<UIView>(CGRect(10, 100, 300, 200));
    auto child = std::make_shared<UIView>(CGRect(5, 250, 50, 50));
    root->AddSubview(scrolled);
    scrolled->AddSubview(child);
    scrolled->SetBounds({0, 200, 300, 200});  // scrolled down by 200
    // With no target view the point ends up in the coordinates at the top of the tree: x is 10 + 5
    // = 15, and y is 100 + 250 - 200 = 150, the scrolled origin being subtracted.
    EXPECT_EQ(child->ConvertPointToView({0, 0}, nullptr), CGPoint(15, 150));
    EXPECT_EQ(child->ConvertPointFromView({15, 150}, nullptr), CGPoint(0, 0));
    // Hit testing goes the other way: (20, 160) becomes (10, 260) inside the scrolled view, then
    // (5, 10) inside the child.
    EXPECT_EQ(root->HitTest({20, 160}), child);
}

TEST(ViewTest, LayerAttributesAndClippingAreOneFlag) {
    auto view = std::make_shared<UIView>(CGRect(0, 0, 60, 60));
    view->Layer()->SetCornerRadius(30);
    view->Layer()->SetBorderWidth(2);
    view->Layer()->SetBorderColor(UIColor::White().AsCGColor());
    view->Layer()->SetShadowOffset({4, 4});
    view->Layer()->SetShadowOpacity(0.5f);
    view->SetClipsToBounds(true);
    // Clipping was set on the view and is read from its layer, so the two must share one value.
    EXPECT_TRUE(view->Layer()->MasksToBounds());
    EXPECT_EQ(view->Layer()->CornerRadius(), 30);
    EXPECT_EQ(view->Layer()->BorderColor(), (CGColor{1, 1, 1, 1}));
    EXPECT_EQ(view->Layer()->ShadowOffset(), CGSize(4, 4));
    EXPECT_FLOAT_EQ(view->Layer()->ShadowOpacity(), 0.5f);
}

namespace {
class RuledView : public UIView {
  public:
    using UIView::UIView;
    // Needs a current context, which exists only while the drawing is being rendered. The
    // rectangle passed in is the view's whole bounds here, so the line ends at x = 200 - 10 = 190.
    void Draw(CGRect rect) override {
        auto context = UIGraphics::GetCurrentContext();
        context->SetStrokeColor(0, 0, 0, 1);
        context->SetLineWidth(1);
        context->BeginPath();
        context->MoveTo(rect.X() + 10, 26.5);
        context->AddLineToPoint(rect.Width() - 10, 27.5);
        context->ClosePath();
        context->StrokePath();
    }
};
}  // namespace

TEST(ViewTest, DrawingOverrideDrawsIntoTheCurrentContext) {
    auto view = std::make_shared<RuledView>(CGRect(0, 0, 200, 100));
    EXPECT_EQ(UIGraphics::GetCurrentContext(), nullptr);
    auto drawn = view->RenderDrawing();
    // The context must be gone again after rendering, or later drawing code would find a stale
    // one.
    EXPECT_EQ(UIGraphics::GetCurrentContext(), nullptr);
    ASSERT_EQ(drawn->Paints().size(), 1u);
    // Element 0 of the path is the move, so element 1 is the end of the line.
    EXPECT_EQ(drawn->Paints()[0].Path[1].Point, CGPoint(190, 27.5));
    // The base view draws nothing.
    EXPECT_TRUE(std::make_shared<UIView>(CGRect(0, 0, 10, 10))->RenderDrawing()->Paints().empty());
}

TEST(ViewTest, LayoutRunsOnlyWhenNeeded) {
    struct Counting : UIView {
        int layouts = 0;
        void LayoutSubviews() override { ++layouts; }
    };
    auto view = std::make_shared<Counting>();
    // A new view starts out needing layout; the second call finds nothing to do.
    view->LayoutIfNeeded();
    view->LayoutIfNeeded();
    EXPECT_EQ(view->layouts, 1);
    view->SetFrame({0, 0, 10, 10});
    view->LayoutIfNeeded();
    EXPECT_EQ(view->layouts, 2);
    // Only a change of size asks for layout again, so the count stays at 2.
    view->SetFrame({5, 5, 10, 10});  // moved, same size
    view->LayoutIfNeeded();
    EXPECT_EQ(view->layouts, 2);
}
