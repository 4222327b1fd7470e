/*
 * Starts the program on a pseudo-terminal and plays the person in front of it. What the program
 * writes gathers in one growing buffer, filled only while WaitFor or Wait is running, and WaitFor
 * searches that buffer, so text that came earlier is still found. Wait reaps the child and marks
 * it as gone, which the destructor relies on.
 */
#include "tests/host/program/TerminalRun.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace programtest {

TerminalRun::TerminalRun(const std::vector<std::string>& args) {
    std::vector<std::string> texts{HRCLIENT_PATH};
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings above, which must not change or move until exec has
    // run.
    for (auto& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    // Everything the child needs is made before the fork: after it only exec runs.
    child_ = ::forkpty(&near_, nullptr, nullptr, nullptr);
    if (child_ < 0) throw std::runtime_error("no pseudo-terminal");
    if (child_ == 0) {
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
}

TerminalRun::~TerminalRun() {
    // A zero deadline kills a child that is still running and reaps it. The terminal is closed
    // afterwards because Wait still reads from it.
    if (child_ > 0) Wait(std::chrono::seconds(0));
    if (near_ >= 0) ::close(near_);
}

void TerminalRun::Type(const std::string& keys) {
    if (::write(near_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        throw std::runtime_error("cannot type at the terminal");
}

bool TerminalRun::ReadSome(std::chrono::milliseconds wait) {
    pollfd fd{near_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return false;
    char buffer[4096];
    const auto got = ::read(near_, buffer, sizeof buffer);
    // A closed far end counts as nothing read, just like a timeout or an error.
    if (got <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(got));
    return true;
}

bool TerminalRun::WaitFor(const std::string& text, std::chrono::seconds deadline, std::size_t from) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // The buffer is searched before the clock is checked, so text from the last read still counts.
    while (output_.find(text, from) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        ReadSome(left);
    }
    return true;
}

int TerminalRun::Wait(std::chrono::seconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(child_, &status, WNOHANG);
        if (ended == child_) break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (ended < 0 || left.count() <= 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, &status, 0);
            child_ = -1;
            return -1;
        }
        // The program's last words are read while it ends, so it never blocks on a full terminal.
        if (!ReadSome(std::min(left, std::chrono::milliseconds(100)))) continue;
    }
    // Output written just before the exit may still be in the terminal, so it is drained here.
    while (ReadSome(std::chrono::milliseconds(0))) {
    }
    child_ = -1;
    // A program ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace programtest
