/*
 * Runs a program as a child process with pipes for its three standard streams and gathers what it
 * prints until both outputs close or the deadline passes. The public functions differ only in what
 * they hand to Run: the program, its input and environment, and whether a signal is sent. Run
 * writes the whole input first, spawns the child, then polls both outputs together, so that a
 * child filling one pipe is not stuck while the other is read. Last it reaps the child and turns
 * its status into the exit code.
 */
#include "tests/host/program/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace programtest {

namespace {

// Owns both ends; -1 marks one that is already closed, so the destructor does not close it twice.
// Close-on-exec keeps the child from inheriting the ends as they are: a child holding the write
// end of its own input would never see that input end.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        read = ends[0];
        write = ends[1];
    }
    ~Pipe() {
        if (read >= 0) ::close(read);
        if (write >= 0) ::close(write);
    }
};

}  // namespace

ProgramRun ProgramRun::Start(const std::vector<std::string>& args, const std::string& input,
                             std::chrono::seconds deadline, const std::vector<std::string>& environment) {
    // Signal 0 stands for no signal, which also makes Run close the child's input after writing
    // it.
    return Run(HRCLIENT_PATH, args, input, deadline, Signalling{{}, 0, environment});
}

ProgramRun ProgramRun::StartCopy(const std::string& program, const std::vector<std::string>& args) {
    return Run(program, args, "", std::chrono::seconds(120), Signalling{});
}

ProgramRun ProgramRun::StartThenSignal(const std::vector<std::string>& args, const std::string& input,
                                       const std::string& seen, int signal,
                                       const std::vector<std::string>& environment) {
    return Run(HRCLIENT_PATH, args, input, std::chrono::seconds(120), Signalling{seen, signal, environment});
}

ProgramRun ProgramRun::Run(const std::string& program, const std::vector<std::string>& args,
                           const std::string& input, std::chrono::seconds deadline,
                           const Signalling& signalling) {
    // Small inputs only: the whole input is written before the program runs.
    if (input.size() > 4096) throw std::invalid_argument("the input is larger than a pipe holds");
    Pipe in, out, err;
    if (!input.empty() && ::write(in.write, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        throw std::runtime_error("cannot write the program's input");
    // Closing the write end lets the child reach the end of its input. When a signal is to be sent
    // the end stays open, or the child could finish by itself before the signal comes.
    if (signalling.signal == 0) {
        ::close(in.write);
        in.write = -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made as 0, 1 and 2 do not carry close-on-exec, so these three survive into the
    // program.
    posix_spawn_file_actions_adddup2(&actions, in.read, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);

    std::vector<std::string> texts{program};
    texts.insert(texts.end(), args.begin(), args.end());
    // The pointers lead into the strings of texts, which must therefore not grow or change until
    // the spawn is done. The same holds for envp and variables below.
    std::vector<char*> argv;
    for (auto& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    // The added entries stand before the inherited ones, so a lookup that takes the first match,
    // as getenv commonly does, finds the added TMPDIR and not the inherited one.
    std::vector<std::string> variables = signalling.environment;
    for (char** variable = environ; *variable != nullptr; ++variable) variables.emplace_back(*variable);
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + program);
    ::close(out.write);
    ::close(err.write);
    // With the parent's copies of the write ends closed, the reads below can meet the end of the
    // output once the child is gone.
    out.write = err.write = -1;

    ProgramRun run;
    const auto end = std::chrono::steady_clock::now() + deadline;
    std::array<pollfd, 2> fds{{{out.read, POLLIN, 0}, {err.read, POLLIN, 0}}};
    std::string* sinks[] = {&run.out, &run.err};
    int open = 2;
    bool late = false;
    bool signalled = false;
    while (open > 0) {
        // The search covers all the output so far, so a text split over two reads is still found.
        // The flag keeps the signal to a single sending.
        if (signalling.signal != 0 && !signalled && run.out.find(signalling.seen) != std::string::npos) {
            ::kill(child, signalling.signal);
            signalled = true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            late = true;
            break;
        }
        // An interrupted poll goes round again, and the time left is worked out afresh, so
        // interruptions do not stretch the deadline.
        if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0) continue;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const auto got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got < 0 && errno == EINTR) {
                continue;
            } else {
                // poll passes over negative descriptors, so a finished stream no longer wakes the
                // loop while the other goes on.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    if (late) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal it did not handle also gives -1. A code such as 143 thus shows
    // that the program caught SIGTERM and exited by itself.
    run.exitCode = !late && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace programtest
