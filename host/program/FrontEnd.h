#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "host/program/Command.h"
#include "host/program/TypeTarget.h"
#include "platform/core/Environment.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDriver.h"

namespace host {

// The person at the terminal: performs commands on the visible screen through the UI driver
// and says what the screen shows afterwards. Main thread only.
//
// After every command it lets the client settle: it runs the main loop until no service call
// is outstanding (the busy probe, bounded by quietTimeout) and no page on screen is loading
// or about to (bounded by pageTimeout), then prints the screen. On the
// virtual clock "wait" advances that clock, so a replay prints the same screens every time;
// on the real clock it moves that clock ahead, so a person need not sit out a day.
//
// Local notifications that come due are printed as the phone shows them (their text and fire
// time): within a command's printout, or at once through the notice sink between commands.
// After a type command on the same screen only the lines that changed are printed.
class FrontEnd {
  public:
    struct Options {
        // How long a step waits at most for outstanding calls: longer than a call's own
        // time-outs, so the client's failure handling is what shows.
        std::chrono::milliseconds quietTimeout{std::chrono::seconds(90)};
        // How long a step waits at most for the pages on screen to finish loading; a page
        // still loading then prints so.
        std::chrono::milliseconds pageTimeout{std::chrono::seconds(5)};
    };
    // True while a service call is outstanding.
    using BusyProbe = std::function<bool()>;

    struct Outcome {
        std::string echo;  // the command as a transcript shows it: typed secrets masked, control
                           // characters escaped
        std::string text;  // what to print: the screen, an error line or the help
        bool quit = false;
        bool failed = false;  // the command could not be read or done
        std::string error;    // why, when it failed
    };
    using NoticeSink = std::function<void(const std::string&)>;

    FrontEnd(platform::Environment& environment, Options options, BusyProbe busy);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // One line from the terminal or the script.
    Outcome Perform(const std::string& line);
    // The line as a transcript shows it: a type line's text masked unless it goes into a field
    // known not to be secure, and its first word too when that may be the secret's
    // (TypeTarget); control characters escaped; empty for a blank line or a comment.
    std::string Echo(const std::string& line);
    // Lets the client settle and describes the screen.
    std::string Screen();
    // Any thread: the screen as last described, for a person who stopped waiting while the
    // main thread is still busy (nothing on screen changes until it is free again).
    std::string ShownScreen() const;
    // From any thread (Ctrl-C): the command being performed stops waiting for the client to
    // settle and prints the screen as it stands, said so when that cut its wait short.
    void Interrupt();
    // From any thread: the person stopped waiting for the command being performed (a
    // synchronous call holds it), so an interrupt given for that wait no longer cuts short the
    // settling that follows the call.
    void Left();
    // What a screen needs before `open` may show it now (empty: nothing); said instead.
    using ScreenNeeds = std::function<std::string(const platform::UIViewController&)>;
    void SetScreenNeeds(ScreenNeeds needs) { screenNeeds_ = std::move(needs); }
    // Where notices that arrive between commands go (main thread).
    void SetNoticeSink(NoticeSink sink) { sink_ = std::move(sink); }
    // Any thread: what the client's settling waits for now, for a person kept waiting ("a
    // service call to answer").
    std::string Awaited() const;

  private:
    void Execute(const Command& command);
    // What a type line's words reach: its echo and its typing both ask here.
    TypeTarget Target(const std::vector<std::string>& words);
    std::string Echo(const std::string& line, const Command& command);
    std::string UnreadableEcho(const std::string& line);
    // What the line holds from `from` on, masked after a blank; empty when nothing follows.
    static std::string Masked(const std::string& line, std::size_t from);
    // Lets the client settle and describes the screen; cut: an interrupt ended the wait while
    // the client was still busy.
    std::string SettledScreen(bool& cut);
    void Type(const Command& command);
    void ChooseButton(const std::string& name);
    void ChooseTab(const std::string& name);
    void Scroll(const Command& command);
    std::string Notifications();
    void Watch();
    void Notice(const std::string& text);
    // The lines of the screen that a type command changed, or the whole screen.
    std::string Changes(const std::string& before, const std::string& after) const;
    // Pushes a new screen of the exported class onto the navigation stack on screen.
    void Open(const std::string& className);
    void Wait(std::chrono::milliseconds duration);
    // True when an interrupt ended the wait before the client was quiet.
    bool WaitUntilQuiet();

    platform::Environment& environment_;
    Options options_;
    BusyProbe busy_;
    platform::UIDriver driver_;
    NoticeSink sink_;
    ScreenNeeds screenNeeds_;
    bool watching_ = false;
    std::weak_ptr<platform::UIApplication> watched_;
    std::uint64_t watch_ = 0;
    bool performing_ = false;
    std::atomic<bool> interrupted_{false};
    enum class Awaiting { Nothing, Calls, Pages };
    std::atomic<Awaiting> awaiting_{Awaiting::Nothing};
    std::string notices_;     // arrived during the command being performed
    std::string lastScreen_;  // as last printed
    mutable std::mutex shownMutex_;
    std::string shown_;  // a copy of lastScreen_ for other threads
};

}  // namespace host
