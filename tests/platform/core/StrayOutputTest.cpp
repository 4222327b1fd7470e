#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/StrayOutput.h"
#include "tests/support/PeakMemory.h"

extern "C" void __sanitizer_report_error_summary(const char* summary) __attribute__((weak));
extern char** environ;

namespace {

// One run of the child program: its exit code, its real standard output and error.
struct ChildRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::chrono::steady_clock::duration took{};

    std::vector<std::string> ErrLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

// With `errorLate` the child's standard error is not read until it has ended: a pipe that
// fills stands for a terminal that takes nothing.
ChildRun RunChild(const std::vector<std::string>& args, bool closeInput = false, bool errorLate = false) {
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (closeInput) posix_spawn_file_actions_addclose(&actions, 0);
    std::vector<std::string> texts{STRAY_OUTPUT_CHILD};
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, STRAY_OUTPUT_CHILD, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    ChildRun run;
    if (spawned != 0) throw std::runtime_error("cannot start the child program");
    pollfd fds[2] = {{out[0], POLLIN, 0}, {errorLate ? -1 : err[0], POLLIN, 0}};
    std::string* sinks[] = {&run.out, &run.err};
    const auto deadline = start + std::chrono::seconds(120);
    bool late = false;
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            late = true;
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            const auto got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
    }
    for (const auto& fd : fds)
        if (fd.fd >= 0) ::close(fd.fd);
    if (late) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (errorLate) {
        char buffer[65536];
        ::fcntl(err[0], F_SETFL, O_NONBLOCK);
        for (ssize_t got; (got = ::read(err[0], buffer, sizeof buffer)) > 0;)
            run.err.append(buffer, static_cast<std::size_t>(got));
        ::close(err[0]);
    }
    run.took = std::chrono::steady_clock::now() - start;
    run.exitCode = !late && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

// What another process or a C library writes on the program's standard output or error reaches
// the terminal only as console lines on standard error, escaped, blank lines left out, the last
// one without its line break too; the program's own output stays on standard output alone.
// The run ends through std::exit, whose handlers drain the pipes.
TEST(StrayOutputTest, WhatOthersWriteReachesTheTerminalOnlyAsConsoleLines) {
    const auto run = RunChild(
        {"console", "own line", "cout", "a screen line", "stdio", "said by a library", "write2",
         "written to two\n", "write1", "written to one\n", "sh",
         "printf '\\n(helper:1): Gtk-WARNING **: Locale not supported\\n\\tUsing the fallback  \\n   \\n' "
         ">&2;"
         "printf 'on its output\\n'; printf '\\033]0;retitled\\007\\n' >&2; printf 'no line break' >&2",
         "exit", "7"});
    EXPECT_EQ(run.exitCode, 7) << run.err;
    EXPECT_EQ(run.out, "a screen line\n");
    auto lines = run.ErrLines();
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> expected{"child: own line",
                                      "child: said by a library",
                                      "child: written to two",
                                      "child: written to one",
                                      "child: (helper:1): Gtk-WARNING **: Locale not supported",
                                      "child: Using the fallback",
                                      "child: on its output",
                                      "child: \\x1b]0;retitled\\x07",
                                      "child: no line break"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected) << run.err;
}

// A line of 64 MiB costs the reader no more than its bound, and a flood of lines is cut to a
// few per spell; every line left out is counted.
TEST(StrayOutputTest, ALongLineAndAFloodAreBounded) {
    const int flood = 1000;
    const auto run = RunChild(
        {"peak", "head -c 67108864 /dev/zero | tr '\\0' x >&2; printf '\\n' >&2; i=0; while [ $i -lt " +
                     std::to_string(flood) + " ]; do echo flood $i >&2; i=$((i+1)); done"});
    ASSERT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
    std::smatch growth;
    ASSERT_TRUE(std::regex_search(run.out, growth, std::regex("growth (\\d+)"))) << run.out;
    EXPECT_LT(std::stod(growth[1]), 16.0 * (1 << 20) * testsupport::HeapByteCost()) << "bytes";

    const auto lines = run.ErrLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "child: " + std::string(platform::StrayOutput::LineLimit, 'x') + "...");
    long written = 0;
    long leftOut = 0;
    const std::regex leftOutLine(
        "child: Left out (\\d+) more lines that other processes wrote to standard output or error");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::smatch match;
        if (std::regex_match(lines[i], match, leftOutLine)) {
            leftOut += std::stol(match[1]);
        } else {
            EXPECT_EQ(lines[i], "child: flood " + std::to_string(written));
            ++written;
        }
    }
    EXPECT_EQ(written + leftOut, flood);
    // Each spell that began admits its lines again.
    const long spells = 1 + std::chrono::duration_cast<std::chrono::seconds>(run.took).count() /
                                platform::StrayOutput::SpellSeconds;
    EXPECT_GE(written, platform::StrayOutput::LinesPerSpell - 1);
    EXPECT_LE(written + 1, spells * platform::StrayOutput::LinesPerSpell);
}

// A sanitizer's report goes to the real standard error as the sanitizer wrote it, never through
// the pipe, which a crash would not drain.
TEST(StrayOutputTest, ASanitizersReportReachesTheTerminalItself) {
    if (__sanitizer_report_error_summary == nullptr) GTEST_SKIP() << "no sanitizer in this build";
    const auto run = RunChild({"write2", "before\n", "report", "SUMMARY: probe report", "exit", "0"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto lines = run.ErrLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SUMMARY: probe report"), lines.end()) << run.err;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "child: before"), lines.end()) << run.err;
}

// A program started with its standard input closed keeps it closed: no pipe of the take-over
// becomes descriptor 0, where the front end would read it.
TEST(StrayOutputTest, AClosedStandardInputStaysClosed) {
    const auto run = RunChild({"stdin", "", "write2", "still written\n"}, true);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "stdin closed\n");
    EXPECT_EQ(run.err, "child: still written\n");
}

// A terminal that takes nothing more (its pipe full) holds the reader, not the program: the
// drain at exit waits for it a bounded time, and the program ends.
TEST(StrayOutputTest, AReaderThatCannotWriteDoesNotHoldTheExit) {
    const auto run = RunChild({"sh",
                               "i=0; while [ $i -lt 100 ]; do head -c 1000 /dev/zero | tr '\\0' y >&2; "
                               "echo >&2; i=$((i+1)); done"},
                              false, true);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LT(run.took, std::chrono::seconds(60));
    EXPECT_GT(run.err.size(), 60000u);
}
