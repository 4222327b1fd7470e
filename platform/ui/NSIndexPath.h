#pragma once

#include <compare>
#include <ostream>

namespace platform {

// A row of a table: its section and its row within the section.
struct NSIndexPath {
    long Section = 0;
    long Row = 0;

    static NSIndexPath FromRowSection(long row, long section) { return {section, row}; }
    auto operator<=>(const NSIndexPath&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const NSIndexPath& path) {
    return out << "[" << path.Section << ", " << path.Row << "]";
}

}  // namespace platform
