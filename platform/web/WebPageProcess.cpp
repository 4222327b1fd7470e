#include "platform/web/WebPageProcess.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/web/LeavingPages.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebMemoryWatch.h"
#include "platform/web/WebPageTurn.h"

namespace platform {

namespace {

const char* const Unanswering = "The page's process stopped answering and was ended";

}  // namespace

WebPageProcess& WebPageProcess::Shared() {
    // As the engine's process is, reachable until the program ends.
    static WebPageProcess process;
    return process;
}

void WebPageProcess::Join(Member& member) {
    members_[&member];
}

void WebPageProcess::Leave(Member& member) {
    if (prober_ == &member) StopWatch();
    if (ender_ == &member) ender_ = nullptr;
    members_.erase(&member);
}

void WebPageProcess::Probe(Member& member, std::shared_ptr<bool> turn) {
    probe_ = std::move(turn);
    probeHeld_ = member.DialogsHeld();
    AwaitAnswer(member);
}

void WebPageProcess::ProbeAnswering(Member& member) {
    if (timer_ != 0) return;
    // A process that answers takes its page's next turn.
    Probe(member, StartNextPageTurn(member.EngineView()));
}

void WebPageProcess::ReportedUnanswering(Member& member) {
    AwaitAnswer(member);
}

void WebPageProcess::AwaitAnswer(Member& member) {
    if (timer_ != 0 || !Environment::HasCurrent()) return;
    const auto limit = Environment::Current().Service<WebEngine>().UnresponsiveLimit();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limit).count();
    // A GLib timeout: it also runs while an evaluation pumps the engine's events.
    timer_ = g_timeout_add(static_cast<guint>(std::max<long long>(ms, 0)), EndUnanswering, this);
    prober_ = &member;
    if (state_ == State::Running) state_ = State::Probed;
}

void WebPageProcess::StopWatch() {
    if (timer_ != 0) g_source_remove(timer_);
    timer_ = 0;
    prober_ = nullptr;
    probe_.reset();
    if (state_ == State::Probed) state_ = State::Running;
}

int WebPageProcess::EndUnanswering(void* data) {
    auto* self = static_cast<WebPageProcess*>(data);
    self->timer_ = 0;
    Member& prober = *self->prober_;
    // A page waiting for a person to answer its dialog is not failing to answer: no probe
    // counts while a dialog is open, and one that a dialog held meanwhile is sent again.
    if (prober.DialogOpen()) {
        self->AwaitAnswer(prober);
        return G_SOURCE_REMOVE;
    }
    // A page left before still holds the process, ahead of this one: its own watch names it.
    if (LeavingPages::Pending()) {
        self->probe_.reset();
        self->AwaitAnswer(prober);
        return G_SOURCE_REMOVE;
    }
    if (self->probe_ && prober.DialogsHeld() != self->probeHeld_) {
        self->probe_.reset();
        self->ProbeAnswering(prober);
        return G_SOURCE_REMOVE;
    }
    const bool probeUnanswered = self->probe_ && !*self->probe_;
    self->StopWatch();
    if (probeUnanswered || !webkit_web_view_get_is_web_process_responsive(prober.EngineView())) {
        Console::WriteLine(std::string(Unanswering) + ": " + prober.ShownPage());
        WebKitWebView* view = prober.EngineView();
        self->End(
            view, Unanswering, [view] { webkit_web_view_terminate_web_process(view); }, &prober);
    }
    return G_SOURCE_REMOVE;
}

void WebPageProcess::End(const void* blamed, const std::string& cause, const std::function<void()>& end,
                         Member* ender) {
    note_ = Note{blamed, cause};
    state_ = State::Ending;
    ender_ = ender;
    end();
}

WebPageProcess::Verdict WebPageProcess::Ended(Member& member, bool overMemory) {
    // Nothing is left to probe.
    StopWatch();
    Verdict verdict{false, overMemory ? "The page's process ran out of memory" : "The page's process ended"};
    if (note_ && note_->blamed != nullptr) {
        verdict.Blamed = ender_ == &member || note_->blamed == member.EngineView();
        verdict.Why = note_->cause;
    } else {
        // Which page it was, neither the system nor the memory limit says: the one on screen.
        verdict.Blamed = member.OnScreen();
        if (note_) verdict.Why = note_->cause;
    }
    members_[&member].unheard = true;
    state_ = State::Ended;
    return verdict;
}

void WebPageProcess::EndHeard(Member& member, std::string lostPage) {
    auto& record = members_[&member];
    record.unheard = false;
    record.lostPage = std::move(lostPage);
    if (ender_ == &member) ender_ = nullptr;
}

bool WebPageProcess::Ending(const Member& member) const {
    if (state_ == State::Ending && ender_ == &member) return true;
    const auto found = members_.find(&member);
    return found != members_.end() && found->second.unheard;
}

const std::string& WebPageProcess::LostPage(const Member& member) const {
    static const std::string none;
    const auto found = members_.find(&member);
    return found != members_.end() ? found->second.lostPage : none;
}

std::string WebPageProcess::TakeLostPage(Member& member) {
    return std::exchange(members_[&member].lostPage, std::string());
}

void WebPageProcess::LoadStarted() {
    // A load starts a new process only where the one before ended: the memory watch then reads
    // the processes again at once, not at its next round.
    if (state_ == State::Ended || state_ == State::Ending) WebMemoryWatch::ProcessesMayHaveChanged();
}

void WebPageProcess::DocumentCommitted() {
    note_.reset();
    // A process that is being ended through a view still reports to it.
    if (state_ == State::Ended || (state_ == State::Ending && ender_ == nullptr)) state_ = State::Running;
}

}  // namespace platform
