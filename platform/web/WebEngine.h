#pragma once

#include <functional>
#include <memory>

#include "platform/core/Clock.h"

namespace platform {

class Environment;

// The web engine (WebKitGTK) as one environment sees it. The engine itself is one per
// process: GTK is initialised once, on the display found in DISPLAY or (none given, or one
// that cannot be opened) on a private Xvfb started on the first use and stopped when the process ends (GTK
// cannot move to another display once initialised), and one engine context serves every web view, so its
// helper processes start once. This service hooks GLib's main context into the environment's main loop, so
// engine events arrive on the main thread between the loop's steps.
class WebEngine {
  public:
    // Starts the engine if this is the first use in the process; throws std::runtime_error
    // with a readable cause when there is no display to be had.
    explicit WebEngine(Environment& env);
    ~WebEngine();
    WebEngine(const WebEngine&) = delete;
    WebEngine& operator=(const WebEngine&) = delete;

    // Decides the engine's display now rather than at the first page: the one in DISPLAY if
    // it opens, otherwise (with a console line when one was given) a private Xvfb. Throws
    // std::runtime_error when there is none to be had. Main thread only.
    static void OpenDisplay();

    // The process's WebKitWebContext.
    void* NativeContext() const;
    // A new WebKitWebView (floating reference) related to the engine's own resident view, so
    // that every view of the process shares one web process and a new screen starts none.
    void* NewRelatedView();
    // That resident view (a WebKitWebView, never destroyed) while its web process runs; none
    // once that process ended (later views run in another).
    void* ResidentView() const;

    // How long a page's script may run before its result counts as empty (as on the phone,
    // about 10 s).
    Duration EvaluationLimit() const { return evaluationLimit_; }
    void SetEvaluationLimit(Duration limit) { evaluationLimit_ = limit; }

    // How long a page's process may go on not answering, once the engine reports it so (the
    // engine notices after about 3 s without an answer), before the client ends it; every
    // view of that process then has a failed load and the next load starts a new process.
    Duration UnresponsiveLimit() const { return unresponsiveLimit_; }
    void SetUnresponsiveLimit(Duration limit) { unresponsiveLimit_ = limit; }

    // How soon after a person answered a page's dialog the page's next dialog still counts as
    // one more of a run (WebPageDialogs::RunLimit), in real time.
    std::chrono::steady_clock::duration DialogGap() const { return dialogGap_; }
    void SetDialogGap(std::chrono::steady_clock::duration gap) { dialogGap_ = gap; }

    // Runs only the engine's own events (never a step or timer of the main loop) until done()
    // holds or the real-time limit passes; returns done(). Main thread only.
    static bool PumpUntil(const std::function<bool()>& done, Duration limit);
    // True while PumpUntil runs: engine callbacks then wait for the main loop.
    static bool Pumping();

  private:
    Environment& env_;
    Duration evaluationLimit_ = std::chrono::seconds(10);
    Duration unresponsiveLimit_ = std::chrono::seconds(2);
    std::chrono::steady_clock::duration dialogGap_ = std::chrono::seconds(3);
};

}  // namespace platform
