/*
 * Converts between the Guid byte array and libuuid's type, for random generation and for text.
 */
#include "platform/core/Guid.h"

#include <uuid/uuid.h>

namespace platform {

Guid Guid::NewGuid() {
    uuid_t raw;
    uuid_generate_random(raw);
    Bytes bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = raw[i];
    return Guid(bytes);
}

std::string Guid::ToString() const {
    uuid_t raw;
    for (std::size_t i = 0; i < bytes_.size(); ++i) raw[i] = bytes_[i];
    // 36 characters plus the terminating NUL libuuid writes.
    char text[37];
    uuid_unparse_lower(raw, text);
    return std::string(text, 36);
}

}  // namespace platform
