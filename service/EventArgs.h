#pragma once

namespace hr {

// Event arguments that carry nothing.
struct EventArgs {
    static const EventArgs Empty;
};

inline const EventArgs EventArgs::Empty{};

}  // namespace hr
