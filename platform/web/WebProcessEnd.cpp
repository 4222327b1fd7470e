/*
 * Keeps at most one noted end for the whole program, in a function's static that Note overwrites,
 * Noted reads and Clear empties.
 */
#include "platform/web/WebProcessEnd.h"

namespace platform {

namespace {

std::optional<WebProcessEnd>& NotedEnd() {
    static std::optional<WebProcessEnd> noted;
    return noted;
}

}  // namespace

void WebProcessEnd::Note(const void* blamed, std::string cause) {
    NotedEnd() = WebProcessEnd{blamed, std::move(cause)};
}

const std::optional<WebProcessEnd>& WebProcessEnd::Noted() {
    return NotedEnd();
}

void WebProcessEnd::Clear() {
    NotedEnd().reset();
}

}  // namespace platform
