/*
 * Keeps a tree of views and answers questions about it: where each view lies, which one a touch
 * hits, which has the keyboard and what an animation shows at this moment. A parent owns its
 * subviews through shared pointers, while the links back up are raw and must be cleared whenever a
 * view is detached or its parent dies. Setters write the model value at once, but first record the
 * value now on screen, from which the Presentation methods blend towards the model. A change of
 * size passes down the tree through the autoresizing masks and marks views for LayoutIfNeeded.
 */
#include "platform/ui/UIView.h"

#include <algorithm>
#include <chrono>
#include <typeinfo>

#include "platform/core/Environment.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIGraphics.h"
#include "platform/ui/UIKitState.h"
#include "platform/ui/UIViewAnimation.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace platform {

UIView::UIView() = default;

UIView::UIView(CGRect frame) : frameOrigin_(frame.Origin), size_(frame.Size) {}

// Subviews and recognizers may be held elsewhere and outlive this view, so their raw links to it
// are cleared.
UIView::~UIView() {
    for (auto& subview : subviews_) subview->superview_ = nullptr;
    for (auto& recognizer : recognizers_) recognizer->view_ = nullptr;
}

void UIView::SetFrame(CGRect frame) {
    const CGRect before = Frame();
    if (before == frame) return;
    // Must come before the new values are stored, because it captures the frame on screen, which
    // is computed from the current model frame.
    RecordFrameChange();
    frameOrigin_ = frame.Origin;
    size_ = frame.Size;
    if (before.Size != frame.Size) ResizeSubviews(before.Size);
}

// A change of origin alone shifts the content and leaves the frame as it is. With frame (10, 10,
// 100, 50), a new size of 60 x 30 keeps the centre (60, 35) and moves the frame's origin to (30,
// 20).
void UIView::SetBounds(CGRect bounds) {
    const CGRect before = Frame();
    const CGPoint center = before.Center();
    RecordFrameChange();
    boundsOrigin_ = bounds.Origin;
    if (before.Size == bounds.Size) return;
    size_ = bounds.Size;
    // The centre stays where it is.
    frameOrigin_ = {center.X - size_.Width / 2, center.Y - size_.Height / 2};
    ResizeSubviews(before.Size);
}

void UIView::SetCenter(CGPoint center) {
    RecordFrameChange();
    frameOrigin_ = {center.X - size_.Width / 2, center.Y - size_.Height / 2};
}

void UIView::SetAlpha(CGFloat alpha) {
    // Clamped before the comparison, so setting 1.5 on a view at alpha 1 counts as no change and
    // records nothing.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_) return;
    // Starting from the presented alpha rather than the model lets an animation that interrupts
    // another go on from what is visible, without a jump.
    if (UIViewAnimation::Recording()) UIViewAnimation::RecordAlpha(*this, PresentationAlpha());
    alpha_ = alpha;
}

void UIView::RecordFrameChange() {
    if (UIViewAnimation::Recording()) UIViewAnimation::RecordFrame(*this, PresentationFrame());
}

void UIView::ResizeSubviews(CGSize oldSize) {
    SetNeedsLayout();
    if (!autoresizesSubviews_) return;
    // A copy, so that a change to subviews_ during the loop cannot invalidate the iteration.
    const auto subviews = subviews_;
    for (const auto& subview : subviews) subview->ApplyAutoresizing(oldSize, size_);
}

namespace {

// Shares the change of the superview's length among the flexible parts of one axis, in
// proportion to their present lengths (equally when they are all zero).
void Distribute(CGFloat delta, bool flexLead, bool flexSize, bool flexTrail, CGFloat& lead, CGFloat& size,
                CGFloat trail) {
    const int count = int(flexLead) + int(flexSize) + int(flexTrail);
    if (count == 0 || delta == 0) return;
    // With lead 10, size 60 and trail 30, size and trail flexible and a delta of 90, the sum is
    // 90: size grows by 60 to 120 and trail by 30, while lead stays 10. The new trail is not
    // returned, as it is whatever the superview has left.
    const CGFloat sum = (flexLead ? lead : 0) + (flexSize ? size : 0) + (flexTrail ? trail : 0);
    auto share = [&](CGFloat part) { return sum != 0 ? delta * part / sum : delta / count; };
    const CGFloat leadShare = flexLead ? share(lead) : 0;
    const CGFloat sizeShare = flexSize ? share(size) : 0;
    lead += leadShare;
    size += sizeShare;
}

}  // namespace

// The trailing margin is not stored anywhere, so it is derived from the superview's old size. The
// closing SetFrame carries a change of size on to this view's own subviews.
void UIView::ApplyAutoresizing(CGSize oldSuperSize, CGSize newSuperSize) {
    using enum UIViewAutoresizing;
    if (autoresizingMask_ == None) return;
    CGRect frame = Frame();
    CGFloat x = frame.X(), width = frame.Width(), y = frame.Y(), height = frame.Height();
    Distribute(newSuperSize.Width - oldSuperSize.Width, HasFlag(autoresizingMask_, FlexibleLeftMargin),
               HasFlag(autoresizingMask_, FlexibleWidth), HasFlag(autoresizingMask_, FlexibleRightMargin), x,
               width, oldSuperSize.Width - x - width);
    Distribute(newSuperSize.Height - oldSuperSize.Height, HasFlag(autoresizingMask_, FlexibleTopMargin),
               HasFlag(autoresizingMask_, FlexibleHeight), HasFlag(autoresizingMask_, FlexibleBottomMargin),
               y, height, oldSuperSize.Height - y - height);
    SetFrame({x, y, width, height});
}

std::shared_ptr<UIView> UIView::Superview() const {
    return SharedFrom<UIView>(superview_);
}

void UIView::AddSubview(std::shared_ptr<UIView> view) {
    // The largest std::size_t, which InsertSubview cuts down to the end of the list, that is, the
    // top of the z-order.
    InsertSubview(std::move(view), static_cast<std::size_t>(-1));
}

// The view leaves its old parent before the index is applied, so within the same parent the index
// counts the siblings without it. Null and the view itself are ignored. A mere reorder does not
// call DidMoveToSuperview, and the window callbacks run only when the view goes from no window to
// one or the reverse.
void UIView::InsertSubview(std::shared_ptr<UIView> view, std::size_t index) {
    if (!view || view.get() == this) return;
    const bool hadWindow = view->Window() != nullptr;
    if (view->superview_ != nullptr) {
        auto& siblings = view->superview_->subviews_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), view));
    }
    const bool moved = view->superview_ != this;
    view->superview_ = this;
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                     view);
    view->SetNeedsLayout();
    if (moved) view->DidMoveToSuperview();
    if (hadWindow != (Window() != nullptr)) view->MovedToWindow();
}

void UIView::InsertSubviewBelow(std::shared_ptr<UIView> view, const std::shared_ptr<UIView>& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end()) return AddSubview(std::move(view));
    std::size_t index = static_cast<std::size_t>(it - subviews_.begin());
    if (view && view->superview_ == this) {
        auto own = std::find(subviews_.begin(), subviews_.end(), view);
        // InsertSubview erases the view first, which shifts later siblings down by one. Putting A
        // below C in [A, B, C] turns index 2 into 1 and gives [B, A, C].
        if (own < it) --index;
    }
    InsertSubview(std::move(view), index);
}

void UIView::InsertSubviewAbove(std::shared_ptr<UIView> view, const std::shared_ptr<UIView>& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    // An unknown sibling is no error: the view goes on top.
    if (it == subviews_.end()) return AddSubview(std::move(view));
    std::size_t index = static_cast<std::size_t>(it - subviews_.begin()) + 1;
    if (view && view->superview_ == this) {
        auto own = std::find(subviews_.begin(), subviews_.end(), view);
        // The same shift as in InsertSubviewBelow: putting A above B in [A, B, C] turns index 2
        // into 1 and gives [B, A, C].
        if (own < it) --index;
    }
    InsertSubview(std::move(view), index);
}

void UIView::RemoveFromSuperview() {
    if (superview_ == nullptr) return;
    // The superview may hold the last reference, so this one keeps the view alive through the
    // callbacks after Detach.
    auto keep = SharedFrom<UIView>(this);
    // Read before Detach, since afterwards the path up to the window is gone.
    const bool hadWindow = Window() != nullptr;
    ResignFirstResponderWithin();
    Detach();
    DidMoveToSuperview();
    if (hadWindow) MovedToWindow();
}

void UIView::MovedToWindow() {
    DidMoveToWindow();
    // The loop runs over a copy because DidMoveToWindow overrides may add or remove subviews.
    for (const auto& subview : std::vector(subviews_)) subview->MovedToWindow();
}

// Needs a non-null superview_, which the caller checks. It runs no callbacks; RemoveFromSuperview
// does that.
void UIView::Detach() {
    auto& siblings = superview_->subviews_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& v) { return v.get() == this; });
    if (it != siblings.end()) siblings.erase(it);
    superview_ = nullptr;
}

void UIView::BringSubviewToFront(const std::shared_ptr<UIView>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    // Rotating keeps the order of the others: bringing A to the front of [A, B, C] gives [B, C,
    // A].
    std::rotate(it, it + 1, subviews_.end());
}

void UIView::SendSubviewToBack(const std::shared_ptr<UIView>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    std::rotate(subviews_.begin(), it, it + 1);
}

// A view counts as its own descendant, which EndEditing relies on when the view itself is first
// responder. A null argument gives false.
bool UIView::IsDescendantOfView(const UIView* view) const {
    for (const UIView* v = this; v != nullptr; v = v->superview_)
        if (v == view) return true;
    return false;
}

// Tags start at 0, so a search for 0 stops at the first view nobody has tagged, often this one.
std::shared_ptr<UIView> UIView::ViewWithTag(int tag) {
    if (tag_ == tag) return SharedFrom<UIView>(this);
    for (const auto& subview : subviews_)
        if (auto found = subview->ViewWithTag(tag)) return found;
    return nullptr;
}

std::shared_ptr<UIWindow> UIView::Window() const {
    const UIView* top = this;
    while (top->superview_ != nullptr) top = top->superview_;
    // The cast gives null when the topmost view is not a UIWindow, so a detached tree has no
    // window.
    return std::dynamic_pointer_cast<UIWindow>(SharedFrom<UIView>(top));
}

std::shared_ptr<UIViewController> UIView::OwningViewController() const {
    return SharedFrom<UIViewController>(controller_);
}

void UIView::LayoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the call, so a SetNeedsLayout made inside LayoutSubviews survives for the
        // next pass.
        needsLayout_ = false;
        LayoutSubviews();
    }
    // Copied after LayoutSubviews, so subviews it adds are laid out in this pass. The walk goes
    // down even when this view itself was not marked.
    const auto subviews = subviews_;
    for (const auto& subview : subviews) subview->LayoutIfNeeded();
}

void UIView::SizeToFit() {
    const CGSize fitting = SizeThatFits(size_);
    SetFrame({frameOrigin_, fitting});
}

void UIView::Draw(CGRect) {}

std::shared_ptr<CGContext> UIView::RenderDrawing() {
    auto context = std::make_shared<CGContext>(size_);
    UIGraphics::PushContext(context);
    // Pops the context even when Draw throws; otherwise later drawing would land in this one.
    struct Pop {
        ~Pop() { UIGraphics::PopContext(); }
    } pop;
    Draw(Bounds());
    needsDisplay_ = false;
    return context;
}

bool UIView::PointInside(CGPoint point) const {
    return Bounds().Contains(point);
}

std::shared_ptr<UIView> UIView::HitTest(CGPoint point) {
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
    // A point outside ends the search for the whole subtree, so a subview sticking out of its
    // parent gets no touches there, whether or not the parent clips.
    if (!PointInside(point)) return nullptr;
    const auto subviews = subviews_;
    // Back to front of the list, as the last subview lies on top.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        const auto& subview = *it;
        // For a subview at (20, 10) with bounds origin (0, 100), the point (50, 40) becomes (30,
        // 130).
        const CGPoint local{point.X - subview->frameOrigin_.X + subview->boundsOrigin_.X,
                            point.Y - subview->frameOrigin_.Y + subview->boundsOrigin_.Y};
        if (auto hit = subview->HitTest(local)) return hit;
    }
    return SharedFrom<UIView>(this);
}

// Stops at the topmost view without applying that view's own frame, so the result is in its
// coordinates.
CGPoint UIView::ToTop(CGPoint p) const {
    for (const UIView* v = this; v->superview_ != nullptr; v = v->superview_)
        p = {p.X - v->boundsOrigin_.X + v->frameOrigin_.X, p.Y - v->boundsOrigin_.Y + v->frameOrigin_.Y};
    return p;
}

// Undoes ToTop by taking the same steps from the topmost view down to this one.
CGPoint UIView::FromTop(CGPoint p) const {
    std::vector<const UIView*> chain;
    for (const UIView* v = this; v->superview_ != nullptr; v = v->superview_) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const UIView* v = *it;
        p = {p.X - v->frameOrigin_.X + v->boundsOrigin_.X, p.Y - v->frameOrigin_.Y + v->boundsOrigin_.Y};
    }
    return p;
}

// Goes through the topmost view's coordinates, so the result has meaning only when both views
// share that topmost view.
CGPoint UIView::ConvertPointToView(CGPoint point, const UIView* view) const {
    const CGPoint top = ToTop(point);
    return view == nullptr ? top : view->FromTop(top);
}

CGPoint UIView::ConvertPointFromView(CGPoint point, const UIView* view) const {
    return FromTop(view == nullptr ? point : view->ToTop(point));
}

CGRect UIView::ConvertRectToView(CGRect rect, const UIView* view) const {
    // The conversion only shifts points and never scales, so the size carries over.
    return {ConvertPointToView(rect.Origin, view), rect.Size};
}

void UIView::AddGestureRecognizer(std::shared_ptr<UIGestureRecognizer> recognizer) {
    if (!recognizer) return;
    // A recognizer belongs to one view at a time, so it leaves its former view first. Adding it
    // twice to the same view changes nothing.
    if (recognizer->view_ != nullptr && recognizer->view_ != this)
        recognizer->view_->RemoveGestureRecognizer(recognizer);
    if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) return;
    recognizer->view_ = this;
    recognizers_.push_back(std::move(recognizer));
}

void UIView::RemoveGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    auto it = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
    if (it == recognizers_.end()) return;
    (*it)->view_ = nullptr;
    recognizers_.erase(it);
}

bool UIView::IsFirstResponder() const {
    if (!Environment::HasCurrent()) return false;
    return UIKitState::Current().FirstResponder().get() == this;
}

bool UIView::BecomeFirstResponder() {
    if (!CanBecomeFirstResponder()) return false;
    auto& state = UIKitState::Current();
    auto current = state.FirstResponder();
    if (current.get() == this) return true;
    // The current responder may refuse by an override that returns false; then nothing changes
    // hands.
    if (current && !current->ResignFirstResponder()) return false;
    // Stored before the callback, so FirstResponderChanged already sees this view as first
    // responder.
    state.SetFirstResponder(SharedFrom<UIView>(this));
    FirstResponderChanged(true);
    return true;
}

// Also returns true when this view is not the first responder, as there is nothing to give up.
bool UIView::ResignFirstResponder() {
    if (!Environment::HasCurrent()) return true;
    auto& state = UIKitState::Current();
    if (state.FirstResponder().get() != this) return true;
    state.SetFirstResponder(nullptr);
    FirstResponderChanged(false);
    return true;
}

bool UIView::EndEditing(bool) {
    if (!Environment::HasCurrent()) return true;
    auto current = UIKitState::Current().FirstResponder();
    if (current && current->IsDescendantOfView(this)) return current->ResignFirstResponder();
    return true;
}

// The answer of EndEditing is dropped, so a responder that refuses does not stop
// RemoveFromSuperview.
void UIView::ResignFirstResponderWithin() {
    if (!Environment::HasCurrent()) return;
    EndEditing(true);
}

void UIView::Animate(double duration, const std::function<void()>& animations,
                     std::function<void()> completion) {
    UIViewAnimation::Begin(duration);
    {
        // Closes the animation block even when the callback throws, and before the completion is
        // scheduled.
        struct End {
            ~End() { UIViewAnimation::End(); }
        } end;
        if (animations) animations();
    }
    // The timer does not depend on what the block changed, so the completion is scheduled even if
    // no property moved. A negative duration counts as 0.
    if (completion) {
        const auto delay =
            std::chrono::duration_cast<Duration>(std::chrono::duration<double>(std::max(duration, 0.0)));
        Environment::Current().MainLoop().AddTimer(delay, false, std::move(completion));
    }
}

void UIView::BeginAnimations(const std::string&) {
    UIViewAnimation::Begin(DefaultAnimationDuration);
}

void UIView::SetAnimationDuration(double seconds) {
    UIViewAnimation::SetDuration(seconds);
}

void UIView::CommitAnimations() {
    UIViewAnimation::End();
}

void UIView::StartPresentation(const PresentationAnimation& animation) {
    // The newest entry is last; the Presentation methods search from the back so that it wins.
    presentation_.push_back(animation);
}

namespace {
double Progress(TimePoint start, Duration duration, TimePoint now) {
    // Avoids a division by zero and treats an animation without length as finished.
    if (duration <= Duration::zero()) return 1;
    const double t = std::chrono::duration<double>(now - start) / std::chrono::duration<double>(duration);
    return std::clamp(t, 0.0, 1.0);
}
}  // namespace

CGFloat UIView::PresentationAlpha() const {
    if (presentation_.empty() || !Environment::HasCurrent()) return alpha_;
    const TimePoint now = Environment::Current().GetClock().Now();
    // Finished entries are dropped on reading, which is why presentation_ is mutable.
    std::erase_if(presentation_, [&](const auto& a) { return now >= a.start + a.duration; });
    for (auto it = presentation_.rbegin(); it != presentation_.rend(); ++it) {
        if (!it->alpha) continue;
        const double t = Progress(it->start, it->duration, now);
        // The end point is the current alpha_, not a stored target. Going from 1 to 0 over 0.2 s,
        // 0.05 s in gives t = 0.25 and an alpha of 0.75.
        return it->fromAlpha + (alpha_ - it->fromAlpha) * t;
    }
    return alpha_;
}

// Works like PresentationAlpha on the entries that hold a frame, blending origin and size
// separately by the same t.
CGRect UIView::PresentationFrame() const {
    const CGRect model = Frame();
    if (presentation_.empty() || !Environment::HasCurrent()) return model;
    const TimePoint now = Environment::Current().GetClock().Now();
    std::erase_if(presentation_, [&](const auto& a) { return now >= a.start + a.duration; });
    for (auto it = presentation_.rbegin(); it != presentation_.rend(); ++it) {
        if (it->alpha) continue;
        const double t = Progress(it->start, it->duration, now);
        const CGRect& from = it->fromFrame;
        auto mix = [t](CGFloat a, CGFloat b) { return a + (b - a) * t; };
        return {mix(from.X(), model.X()), mix(from.Y(), model.Y()), mix(from.Width(), model.Width()),
                mix(from.Height(), model.Height())};
    }
    return model;
}

UIViewDescription UIView::Describe() const {
    UIViewDescription description;
    const auto exported = ExportedClassName();
    description.Kind = exported.empty() ? "view" : exported;
    // A plain container says nothing of its own unless it is named or can be tapped.
    const bool plain = typeid(*this) == typeid(UIView);
    // Disabled recognizers do not count, so a plain unnamed view with only those stays unlisted.
    const bool tappable =
        std::any_of(recognizers_.begin(), recognizers_.end(), [](const auto& r) { return r->Enabled(); });
    description.Listed = !plain || !accessibilityIdentifier_.empty() || tappable;
    if (tappable) description.State.push_back("tappable");
    return description;
}

}  // namespace platform
