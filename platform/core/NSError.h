#pragma once

#include <string>

namespace platform {

// A failure reported by a platform facility: its domain, code and a description a person
// can read.
struct NSError {
    std::string Domain;
    long Code = 0;
    std::string LocalizedDescription;
};

}  // namespace platform
