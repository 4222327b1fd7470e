#pragma once

#include <cstdint>

namespace platform {

class Environment;

// Whether what a page answered the UI driver may stand for a later read of it (one Environment
// service). A page asked again answers only after the task it is busy with: a page busy in long
// slices would cost a person's command a slice for every read. So while a command runs (Hold),
// a page's read stands until the page is known to have changed (an action on it, a report of its
// engine, a client's script, a new size) or the command has waited for anything (Forget), when
// the page's own timers may have changed it. Outside a hold every read is fresh. Main thread only.
class UIPageReads {
  public:
    explicit UIPageReads(Environment&) {}
    UIPageReads(const UIPageReads&) = delete;
    UIPageReads& operator=(const UIPageReads&) = delete;

    void Hold(bool hold) {
        held_ = hold;
        ++era_;
    }
    void Forget() { ++era_; }
    // The era a read belongs to: reads of the same era stand for each other; 0 when none does.
    std::uint64_t Era() const { return held_ ? era_ : 0; }

    // While set, the driver looks for views only (a back button, a scroll view), never for what
    // a page shows: the pages are not asked at all.
    void SetViewsOnly(bool only) { viewsOnly_ = only; }
    bool ViewsOnly() const { return viewsOnly_; }

  private:
    bool held_ = false;
    bool viewsOnly_ = false;
    std::uint64_t era_ = 0;
};

}  // namespace platform
