#include "web/BridgeCommandRun.h"

namespace hr {

BridgeCommandRun::Verdict BridgeCommandRun::Admit(bool onTop, std::uint64_t gestures, Clock::time_point now,
                                                  Clock::duration gap) {
    if (gestures_ != gestures) {
        // The person acted on the page since the last command: a new run, and any cut ends.
        gestures_ = gestures;
        acted_ = 0;
        cut_ = false;
        any_ = false;
    }
    // A run goes on while the page's commands come within the gap of one another; only a
    // person's action ends a cut.
    const bool continues = any_ && now - last_ < gap;
    any_ = true;
    last_ = now;
    if (cut_) return Verdict::Dropped;
    if (!continues) acted_ = 0;
    if (!onTop) return Verdict::NotOnTop;
    if (++acted_ <= RunLimit) return Verdict::Acts;
    cut_ = true;
    return Verdict::Cut;
}

}  // namespace hr
