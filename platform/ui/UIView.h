#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/NSObject.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/CGGeometry.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIViewDescription.h"

namespace platform {

class UIGestureRecognizer;
class UIViewController;
class UIWindow;

// Autoresizing mask bits: which margins and dimensions follow the superview's size.
enum class UIViewAutoresizing : unsigned {
    None = 0,
    FlexibleLeftMargin = 1,
    FlexibleWidth = 2,
    FlexibleRightMargin = 4,
    FlexibleTopMargin = 8,
    FlexibleHeight = 16,
    FlexibleBottomMargin = 32,
    FlexibleDimensions = 18,
    FlexibleMargins = 45,
    All = 63
};
constexpr UIViewAutoresizing operator|(UIViewAutoresizing a, UIViewAutoresizing b) {
    return static_cast<UIViewAutoresizing>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(UIViewAutoresizing mask, UIViewAutoresizing flag) {
    return (static_cast<unsigned>(mask) & static_cast<unsigned>(flag)) != 0;
}

enum class UIViewContentMode {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12
};

// A rectangle of the screen: geometry, appearance, subviews in z-order (the last on top),
// touches and the first-responder role. Headless: nothing is drawn, everything is readable.
// Views live in std::shared_ptr; a view's superview is a non-owning link. Main thread only.
class UIView : public NSObject {
  public:
    UIView();
    explicit UIView(CGRect frame);
    ~UIView() override;
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    // --- Geometry. The frame is in the superview's coordinates, the bounds in the view's
    // own; a change of size resizes the subviews by their autoresizing masks.
    CGRect Frame() const { return {frameOrigin_, size_}; }
    void SetFrame(CGRect frame);
    CGRect Bounds() const { return {boundsOrigin_, size_}; }
    void SetBounds(CGRect bounds);
    CGPoint Center() const { return Frame().Center(); }
    void SetCenter(CGPoint center);

    // --- Appearance.
    UIColor BackgroundColor() const { return backgroundColor_; }
    virtual void SetBackgroundColor(const UIColor& color) { backgroundColor_ = color; }
    CGFloat Alpha() const { return alpha_; }
    void SetAlpha(CGFloat alpha);
    bool Hidden() const { return hidden_; }
    virtual void SetHidden(bool hidden) { hidden_ = hidden; }
    bool Opaque() const { return opaque_; }
    void SetOpaque(bool opaque) { opaque_ = opaque; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    bool UserInteractionEnabled() const { return userInteractionEnabled_; }
    void SetUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool ClipsToBounds() const { return layer_->MasksToBounds(); }
    void SetClipsToBounds(bool clips) { layer_->SetMasksToBounds(clips); }
    UIViewAutoresizing AutoresizingMask() const { return autoresizingMask_; }
    void SetAutoresizingMask(UIViewAutoresizing mask) { autoresizingMask_ = mask; }
    bool AutoresizesSubviews() const { return autoresizesSubviews_; }
    void SetAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }
    UIViewContentMode ContentMode() const { return contentMode_; }
    void SetContentMode(UIViewContentMode mode) { contentMode_ = mode; }
    const std::shared_ptr<CALayer>& Layer() const { return layer_; }
    // The name tests and the UI driver find the view by; interface files set it to the outlet name.
    const std::string& AccessibilityIdentifier() const { return accessibilityIdentifier_; }
    void SetAccessibilityIdentifier(std::string identifier) {
        accessibilityIdentifier_ = std::move(identifier);
    }

    // --- Hierarchy.
    std::shared_ptr<UIView> Superview() const;
    const std::vector<std::shared_ptr<UIView>>& Subviews() const { return subviews_; }
    // Adding a view that has a superview moves it; adding it again brings it to the front.
    void AddSubview(std::shared_ptr<UIView> view);
    void InsertSubview(std::shared_ptr<UIView> view, std::size_t index);
    void InsertSubviewBelow(std::shared_ptr<UIView> view, const std::shared_ptr<UIView>& sibling);
    void InsertSubviewAbove(std::shared_ptr<UIView> view, const std::shared_ptr<UIView>& sibling);
    void RemoveFromSuperview();
    void BringSubviewToFront(const std::shared_ptr<UIView>& view);
    void SendSubviewToBack(const std::shared_ptr<UIView>& view);
    bool IsDescendantOfView(const UIView* view) const;
    // This view or the first descendant (depth first) with the tag.
    std::shared_ptr<UIView> ViewWithTag(int tag);
    std::shared_ptr<UIWindow> Window() const;
    // The controller whose root view this is, if any.
    std::shared_ptr<UIViewController> OwningViewController() const;

    // Called after the view moved to another superview (or none).
    virtual void DidMoveToSuperview() {}
    // Called after the view came into a window or left its window, with a view it lies in
    // (a screen shown again after a pop or a tab switch, or left for another).
    virtual void DidMoveToWindow() {}

    // --- Layout: LayoutSubviews runs from LayoutIfNeeded after SetNeedsLayout; a change of
    // size and a new subview mark the view.
    virtual void LayoutSubviews() {}
    void SetNeedsLayout() { needsLayout_ = true; }
    bool NeedsLayout() const { return needsLayout_; }
    void LayoutIfNeeded();
    virtual CGSize SizeThatFits(CGSize size) const { return size_.Width > 0 ? size_ : size; }
    void SizeToFit();

    // --- Drawing: Draw paints into UIGraphics::GetCurrentContext().
    virtual void Draw(CGRect rect);
    void SetNeedsDisplay() { needsDisplay_ = true; }
    bool NeedsDisplay() const { return needsDisplay_; }
    // Runs Draw(Bounds()) into a fresh recording context and returns what it drew.
    std::shared_ptr<CGContext> RenderDrawing();

    // --- Touches. A hidden view, one at alpha below 0.01 and one without user interaction
    // take no touches, nor do their subviews; points are in the view's own coordinates.
    virtual std::shared_ptr<UIView> HitTest(CGPoint point);
    virtual bool PointInside(CGPoint point) const;
    // Null view: the window (topmost superview) coordinates.
    CGPoint ConvertPointToView(CGPoint point, const UIView* view) const;
    CGPoint ConvertPointFromView(CGPoint point, const UIView* view) const;
    CGRect ConvertRectToView(CGRect rect, const UIView* view) const;
    void AddGestureRecognizer(std::shared_ptr<UIGestureRecognizer> recognizer);
    void RemoveGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& GestureRecognizers() const {
        return recognizers_;
    }

    // --- First responder (the view that has the keyboard); one per application.
    virtual bool CanBecomeFirstResponder() const { return false; }
    virtual bool BecomeFirstResponder();
    virtual bool ResignFirstResponder();
    bool IsFirstResponder() const;
    // Resigns the first responder if it is this view or inside it.
    bool EndEditing(bool force);

    // --- Animation. A property set inside an animation takes its new value at once; only
    // its presentation moves (linearly) over the duration on the run loop's clock, and the
    // completion runs on the main loop when the duration has passed.
    static constexpr double DefaultAnimationDuration = 0.2;
    static void Animate(double duration, const std::function<void()>& animations,
                        std::function<void()> completion = {});
    static void BeginAnimations(const std::string& name = {});
    static void SetAnimationDuration(double seconds);
    static void CommitAnimations();
    // What is on screen at this moment of an animation (the model value when none runs).
    CGFloat PresentationAlpha() const;
    CGRect PresentationFrame() const;

    // --- The UI driver's view of this view. A plain view is "view" (or its exported class
    // name) and has a line of its own only when it is named, tappable or of a subclass; the
    // toolkit's views say what they are ("button", "label" ...); client views override this.
    virtual UIViewDescription Describe() const;
    // The views the driver lists under this one (the subviews by default).
    virtual std::vector<std::shared_ptr<UIView>> DriverChildren() const { return subviews_; }
    // Whether the page this view shows is still loading; none for a view that shows no page.
    virtual std::optional<bool> PageLoading() const { return std::nullopt; }
    // A new wait for the page this view shows begins (a person's command): what the page has
    // under way now is its own doing, and PageLoading no longer counts it.
    virtual void StartPageWait() {}
    // Content that scrolls on its own, not through a scroll view (a page): whether there is
    // any, and a person's swipe that moves it by the distance, stopping at its ends.
    virtual bool ScrollsContent() const { return false; }
    virtual void SwipeContent(CGPoint /*distance*/) {}

  protected:
    // Called when becoming or resigning first responder, after the change.
    virtual void FirstResponderChanged(bool /*isFirstResponder*/) {}

  private:
    friend class UIViewController;
    friend class UIViewAnimation;

    struct PresentationAnimation {
        bool alpha;  // else the frame
        CGFloat fromAlpha;
        CGRect fromFrame;
        TimePoint start;
        Duration duration;
    };

    void ResizeSubviews(CGSize oldSize);
    void ApplyAutoresizing(CGSize oldSuperSize, CGSize newSuperSize);
    void Detach();
    // Tells the view and everything in it that it came into a window or left it.
    void MovedToWindow();
    void ResignFirstResponderWithin();
    void RecordFrameChange();
    CGPoint ToTop(CGPoint point) const;
    CGPoint FromTop(CGPoint point) const;
    void StartPresentation(const PresentationAnimation& animation);

    CGPoint frameOrigin_;
    CGPoint boundsOrigin_;
    CGSize size_;
    UIColor backgroundColor_ = UIColor::Clear();
    CGFloat alpha_ = 1;
    bool hidden_ = false;
    bool opaque_ = true;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    UIViewAutoresizing autoresizingMask_ = UIViewAutoresizing::None;
    bool autoresizesSubviews_ = true;
    UIViewContentMode contentMode_ = UIViewContentMode::ScaleToFill;
    std::shared_ptr<CALayer> layer_ = std::make_shared<CALayer>();
    std::string accessibilityIdentifier_;
    UIView* superview_ = nullptr;  // cleared by the superview when it lets go or dies
    std::vector<std::shared_ptr<UIView>> subviews_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers_;
    UIViewController* controller_ = nullptr;  // set and cleared by the owning controller
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
    mutable std::vector<PresentationAnimation> presentation_;
};

}  // namespace platform
