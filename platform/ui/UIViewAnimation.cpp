/*
 * Turns property changes made inside nested animation blocks into presentation animations. Begin
 * pushes a block on a per-thread stack, the Record calls note in the innermost block the value a
 * property had before its change, and End pops that block and hands the old values to the views
 * still alive.
 */
#include "platform/ui/UIViewAnimation.h"

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Environment.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIView.h"

namespace platform {
namespace {

// The flag alpha tells which old value counts; the other one is just a filler.
struct Change {
    std::weak_ptr<UIView> view;
    bool alpha;
    CGFloat fromAlpha;
    CGRect fromFrame;
};

struct Block {
    double duration;
    std::vector<Change> changes;
};

thread_local std::vector<Block> blocks;

}  // namespace

bool UIViewAnimation::Recording() {
    return !blocks.empty();
}

void UIViewAnimation::Begin(double duration) {
    blocks.push_back({duration, {}});
}

void UIViewAnimation::SetDuration(double seconds) {
    if (!blocks.empty()) blocks.back().duration = seconds;
}

void UIViewAnimation::End() {
    if (blocks.empty()) return;
    Block block = std::move(blocks.back());
    // Popped before any view is called, so StartPresentation finds the outer block, or none, open.
    blocks.pop_back();
    if (!Environment::HasCurrent() || block.duration <= 0) return;
    const TimePoint now = Environment::Current().GetClock().Now();
    const auto duration = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(block.duration));
    for (const auto& change : block.changes) {
        if (auto view = change.view.lock())
            view->StartPresentation({change.alpha, change.fromAlpha, change.fromFrame, now, duration});
    }
}

void UIViewAnimation::RecordAlpha(UIView& view, CGFloat before) {
    if (blocks.empty()) return;
    auto& changes = blocks.back().changes;
    // Setting alpha from 1 to 0.5 and then to 0 in one block keeps 1 as the start.
    for (const auto& change : changes)
        if (change.alpha && change.view.lock().get() == &view) return;  // the first value counts
    changes.push_back({SharedFrom<UIView>(&view), true, before, {}});
}

void UIViewAnimation::RecordFrame(UIView& view, const CGRect& before) {
    if (blocks.empty()) return;
    auto& changes = blocks.back().changes;
    for (const auto& change : changes)
        if (!change.alpha && change.view.lock().get() == &view) return;
    changes.push_back({SharedFrom<UIView>(&view), false, 0, before});
}

}  // namespace platform
