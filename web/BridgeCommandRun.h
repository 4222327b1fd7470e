#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace hr {

// The pace of a page's bridge commands. As a browser opens a popup only shortly after the
// person's own gesture, a command acts in answer to the person's action on the page (a tap,
// typing or return: UIWebView::Gestures). Without one, commands that each come within the gap
// of the one before form a run, and a run acts at most RunLimit times; the rest are dropped
// until the person acts on the page again, so a page cannot keep a person busy with sheets,
// banners or screens. The screen coming on screen again is no such action: a list page that
// pushes a screen whenever it is shown cannot hold the person either. Commands dropped because
// their screen was not on top continue the run but do not count in it. Main thread only.
class BridgeCommandRun {
  public:
    static constexpr int RunLimit = 3;
    using Clock = std::chrono::steady_clock;

    enum class Verdict {
        Acts,
        NotOnTop,
        // This command ends the run: it and the rest are dropped.
        Cut,
        // The run was cut before.
        Dropped,
    };

    // A command of the page came, at `now`, after the person's `gestures`th action on the page.
    Verdict Admit(bool onTop, std::uint64_t gestures, Clock::time_point now, Clock::duration gap);

  private:
    std::optional<std::uint64_t> gestures_;
    int acted_ = 0;
    bool cut_ = false;
    bool any_ = false;
    Clock::time_point last_{};
};

}  // namespace hr
