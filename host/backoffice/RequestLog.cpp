/*
 * Turns each SOAP request into one line of text and appends it to a file that stays open for the
 * object's lifetime. The constructor opens the descriptor or throws, Write appends through it
 * under the lock, and the destructor closes it. Format uses no object state, so threads can build
 * their lines in parallel and queue only for the write itself.
 */
#include "host/backoffice/RequestLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string_view>

#include "platform/core/OwnFolder.h"

namespace host {

namespace {

constexpr std::string_view Mask = "***";
constexpr std::size_t LongValue = 64;  // longer values (pictures in base-64) are shortened
constexpr std::size_t KeptOfLongValue = 16;

// Matches the exact pair of operation and parameter, so an operation that gains a password
// parameter needs its own pair here or the value is logged in plain text.
bool IsSecret(const SoapRequest& request, std::string_view parameter) {
    return (request.operation == "Login" && parameter == "password") ||
           (request.operation == "ResetPassword" && parameter == "newPassword");
}

// Quoted, with control characters escaped so that a value cannot break the line.
std::string Quote(std::string_view value) {
    std::string quoted = "\"";
    // The bytes are read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative, pass
    // the `< 0x20` test and get escaped.
    for (unsigned char c : value) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            // A line feed becomes the four characters \x0a. A typed backslash is doubled above, so
            // the two stay distinguishable.
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02x", c);
            quoted += escaped.data();
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

std::string Timestamp(std::chrono::system_clock::time_point time) {
    auto seconds = std::chrono::system_clock::to_time_t(time);
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    std::tm utc{};
    // gmtime_r fills the caller's own struct; gmtime's shared buffer would not do, as several
    // threads may format at once.
    gmtime_r(&seconds, &utc);
    std::array<char, 32> text{};
    auto length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &utc);
    // Continues at strftime's end, over its terminator: 7 ms past the second adds ".007Z".
    std::snprintf(text.data() + length, text.size() - length, ".%03dZ", static_cast<int>(millis));
    return text.data();
}

}  // namespace

RequestLog::RequestLog(const std::filesystem::path& file) {
    // A bare file name has an empty parent path, so the current folder stands in for it.
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    try {
        std::filesystem::create_directories(folder);
        // A link planted at the name is set aside: the log never appends to what it names.
        fd_ = platform::OwnFolder(folder, {}).OpenFile(file.filename().string(), O_WRONLY | O_APPEND);
    } catch (const std::exception& error) {
        throw std::runtime_error("cannot open the request log " + file.string() + ": " + error.what());
    }
}

RequestLog::~RequestLog() {
    if (fd_ >= 0) ::close(fd_);
}

void RequestLog::Write(const SoapRequest& request) {
    // Formatted before the lock is taken, to keep the locked part short.
    const auto line = Format(request) + '\n';
    std::lock_guard lock(mutex_);
    // One write per line: appended whole. A log that cannot be written loses the line only.
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t written = ::write(fd_, line.data() + done, line.size() - done);
        // An interrupted call wrote nothing and is repeated; a short write continues from `done`.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        done += static_cast<std::size_t>(written);
    }
}

std::string RequestLog::Format(const SoapRequest& request) {
    std::string line = Timestamp(request.time);
    line += ' ';
    line += ServiceName(request.service);
    line += ' ';
    line += request.operation.empty() ? std::string("(unreadable)") : request.operation;
    for (const auto& parameter : request.parameters) {
        line += ' ';
        line += parameter.name;
        line += '=';
        // Tested before the mask, so a nil password reads as nil and not as a hidden value.
        if (parameter.nil) {
            line += "nil";
        } else if (IsSecret(request, parameter.name)) {
            line += Mask;
        } else if (parameter.value.size() > LongValue) {
            // A value of 5000 bytes shows its first 16 and "..." in quotes, then (5000 chars); one
            // of exactly 64 is still written whole.
            line += Quote(parameter.value.substr(0, KeptOfLongValue) + "...");
            line += "(" + std::to_string(parameter.value.size()) + " chars)";
        } else {
            line += Quote(parameter.value);
        }
    }
    return line;
}

}  // namespace host
