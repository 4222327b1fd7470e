#pragma once

#include <string>
#include <vector>

#include "web/WebBridge.h"

namespace hr {

// The page path of a form opened from a list: every value (user key, profile values) is
// percent-encoded before it goes into the path format, so that none can change its shape.
inline std::string ListFormPath(const char* format, const std::vector<std::string>& values) {
    std::vector<std::string> encoded;
    encoded.reserve(values.size());
    for (const auto& value : values) encoded.push_back(webbridge::PercentEncode(value));
    return webbridge::FormatText(format, encoded);
}

}  // namespace hr
