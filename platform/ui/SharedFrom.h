#pragma once

#include <memory>

#include "platform/core/NSObject.h"

namespace platform {

// The shared pointer that owns a platform object, as its own type; null while the object
// is still being constructed (or is not owned by a shared pointer).
template <typename T>
std::shared_ptr<T> SharedFrom(const NSObject* object) {
    if (object == nullptr) return nullptr;
    return std::static_pointer_cast<T>(std::const_pointer_cast<NSObject>(object->weak_from_this().lock()));
}

}  // namespace platform
