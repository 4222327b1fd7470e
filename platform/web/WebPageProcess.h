#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// The engine's own type; only the web view's kin include the engine's headers.
typedef struct _WebKitWebView WebKitWebView;

namespace platform {

// The life of the web process that the engine's views share (each relates to the engine's
// resident view, so there is one at a time; after an end, the next load starts the next), held
// by its one owner: whether it answers (the engine's report, or a probe: a page's next turn),
// its end (unanswered, over its memory limit, or held by a page left), why it ended and whose
// page was to blame, and what each view of it hears of the end: the page to blame fails, any
// other lost its page through no fault of its own and loads it again when on screen. The
// memory watch and the pages left end the process through it. Main thread only.
//
//   Running --a probe, or the engine reports no answer--> Probed --answered--> Running
//   Running, Probed --End: unanswered, over its memory, held by a page left--> Ending
//   any --the engine reports the end--> Ended --a document commits--> Running
class WebPageProcess {
  public:
    enum class State { Running, Probed, Ending, Ended };

    // A web view of the process, as the watch and the blame see it.
    class Member {
      public:
        virtual WebKitWebView* EngineView() const = 0;
        // The page shown (not a load that has yet to replace it).
        virtual std::string ShownPage() const = 0;
        virtual bool OnScreen() const = 0;
        // The page's dialog waits for a person; how many dialogs the page has held.
        virtual bool DialogOpen() const = 0;
        virtual int DialogsHeld() const = 0;
        virtual ~Member() = default;
    };

    // What a view hears of the end of its process.
    struct Verdict {
        // Its page is the one to blame: a failed load; else it lost its page.
        bool Blamed = false;
        std::string Why;
    };

    static WebPageProcess& Shared();

    State Current() const { return state_; }

    // A view joins when it starts and leaves before it goes.
    void Join(Member& member);
    void Leave(Member& member);

    // The member's page's next turn goes out as a probe: unanswered after the unresponsive
    // limit, the process is ended.
    void Probe(Member& member, std::shared_ptr<bool> turn);
    // As Probe, with a turn sent now, unless the process is watched already.
    void ProbeAnswering(Member& member);
    // The engine reports, through the member's view, that the process does not answer.
    void ReportedUnanswering(Member& member);
    // A probe or the engine's report is being checked.
    bool Watched() const { return timer_ != 0; }

    // Ends the process: notes why and whose view's page is to blame (none when no one can
    // tell: the page on screen is taken for it), then `end` ends it. The member named as
    // `ender` (the view through which it is ended) counts as ending until it has heard.
    void End(const void* blamed, const std::string& cause, const std::function<void()>& end,
             Member* ender = nullptr);
    // The member's view reports the end; it counts as ending until EndHeard.
    Verdict Ended(Member& member, bool overMemory);
    // The member took the end in (its screen saw it); `lostPage` is the page it lost through no
    // fault of its own, empty when it was to blame.
    void EndHeard(Member& member, std::string lostPage);
    // The member is ending the process, or has yet to take its end in.
    bool Ending(const Member& member) const;

    // The page the member lost, loaded again when it is on screen; TakeLostPage forgets it.
    const std::string& LostPage(const Member& member) const;
    std::string TakeLostPage(Member& member);

    // A load starts: after an end it starts a new process, whose memory the watch then reads.
    void LoadStarted();
    // A document commits: after an end, the next process runs, and why the last one ended is over.
    void DocumentCommitted();

  private:
    struct Record {
        bool unheard = false;
        std::string lostPage;
    };

    void AwaitAnswer(Member& member);
    static int EndUnanswering(void* data);
    void StopWatch();

    State state_ = State::Running;
    std::map<const Member*, Record> members_;
    // Why the client ended the process, and whose page it blamed.
    struct Note {
        const void* blamed = nullptr;
        std::string cause;
    };
    std::optional<Note> note_;
    Member* ender_ = nullptr;
    // The check of a probe or of the engine's report, and the member whose page it asked.
    unsigned timer_ = 0;
    Member* prober_ = nullptr;
    std::shared_ptr<bool> probe_;
    int probeHeld_ = 0;
};

}  // namespace platform
