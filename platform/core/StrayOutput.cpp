#include "platform/core/StrayOutput.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/Console.h"

// The sanitizers' runtime, when the build has one: where their reports go.
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));

namespace platform {
namespace {

// Unbuffered output to a descriptor: each write of the stream is one write(2) loop and no state
// is shared between writers, so threads may write as they did to the standard streams.
class DescriptorBuffer : public std::streambuf {
  public:
    explicit DescriptorBuffer(int fd) : fd_(fd) {}

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char character = traits_type::to_char_type(c);
        return Write(&character, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* data, std::streamsize size) override { return Write(data, size); }

  private:
    std::streamsize Write(const char* data, std::streamsize size) const {
        std::streamsize done = 0;
        while (done < size) {
            const auto wrote = ::write(fd_, data + done, static_cast<std::size_t>(size - done));
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) break;
            done += wrote;
        }
        return done;
    }
    const int fd_;
};

struct PipeState {
    int outRead = -1;
    int errRead = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::FILE* terminalOutput = nullptr;
    std::mutex mutex;
    std::condition_variable drained;
    long drains = 0;  // asked for
    long done = 0;    // done by the reader
    bool ended = false;
};

// Never destroyed: the reader reads on while the program's statics go at exit.
PipeState& State() {
    static auto* state = new PipeState;
    return *state;
}

// What both pipes may write in a spell, and what they were refused.
struct Spell {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int written = 0;
    long leftOut = 0;

    void SayLeftOut() {
        if (leftOut == 0) return;
        Console::WriteLine("Left out " + std::to_string(leftOut) +
                           " more lines that other processes wrote to standard output or error");
        leftOut = 0;
    }
    bool Admit() {
        const auto now = std::chrono::steady_clock::now();
        if (now - start >= std::chrono::seconds(StrayOutput::SpellSeconds)) {
            SayLeftOut();
            start = now;
            written = 0;
        }
        if (written >= StrayOutput::LinesPerSpell) {
            ++leftOut;
            return false;
        }
        ++written;
        return true;
    }
};

// One pipe's line being read; it holds LineLimit bytes and one more at most.
class LineReader {
  public:
    explicit LineReader(Spell& spell) : spell_(spell) {}

    void Feed(std::string_view bytes) {
        while (!bytes.empty()) {
            const auto end = bytes.find('\n');
            const auto part = bytes.substr(0, end);
            if (line_.size() <= StrayOutput::LineLimit)
                line_.append(part.substr(0, StrayOutput::LineLimit + 1 - line_.size()));
            if (end == std::string_view::npos) return;
            Emit();
            bytes.remove_prefix(end + 1);
        }
    }
    // The line read so far, without its line break.
    void Emit() {
        std::string line = std::move(line_);
        line_.clear();
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos) return;
        line = line.substr(start, line.find_last_not_of(" \t\r") + 1 - start);
        if (line.size() > StrayOutput::LineLimit) {
            std::size_t end = StrayOutput::LineLimit;
            // Not inside a character.
            while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
            line = line.substr(0, end) + "...";
        }
        if (spell_.Admit()) Console::WriteLine(line);
    }

  private:
    Spell& spell_;
    std::string line_;
};

// Reads what the descriptor holds now, no more: a writer that keeps on writing cannot hold
// the exit.
void ReadHeld(int fd, LineReader& reader) {
    int held = 0;
    if (fd < 0 || ::ioctl(fd, FIONREAD, &held) != 0) return;
    char buffer[4096];
    while (held > 0) {
        const auto got = ::read(fd, buffer, std::min(sizeof buffer, static_cast<std::size_t>(held)));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        reader.Feed({buffer, static_cast<std::size_t>(got)});
        held -= static_cast<int>(got);
    }
}

void Read(PipeState& state) {
    int outRead = -1;
    int errRead = -1;
    int wakeRead = -1;
    {
        std::lock_guard lock(state.mutex);
        outRead = state.outRead;
        errRead = state.errRead;
        wakeRead = state.wakeRead;
    }
    Spell spell;
    LineReader out(spell);
    LineReader err(spell);
    LineReader* readers[] = {&out, &err};
    pollfd waits[3] = {{outRead, POLLIN, 0}, {errRead, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    char buffer[4096];
    while (waits[0].fd >= 0 || waits[1].fd >= 0) {
        if (::poll(waits, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if ((waits[2].revents & POLLIN) != 0) {
            char wake[16];
            (void)!::read(wakeRead, wake, sizeof wake);
            long asked = 0;
            {
                std::lock_guard lock(state.mutex);
                asked = state.drains;
            }
            for (int i = 0; i < 2; ++i) {
                ReadHeld(waits[i].fd, *readers[i]);
                readers[i]->Emit();
            }
            spell.SayLeftOut();
            std::lock_guard lock(state.mutex);
            state.done = asked;
            state.drained.notify_all();
            // What poll saw may have been read: a read now could wait.
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (waits[i].fd < 0 || waits[i].revents == 0) continue;
            const auto got = ::read(waits[i].fd, buffer, sizeof buffer);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got > 0) {
                readers[i]->Feed({buffer, static_cast<std::size_t>(got)});
            } else {
                // Every writer gone: nothing more can come.
                readers[i]->Emit();
                waits[i].fd = -1;
            }
        }
    }
    spell.SayLeftOut();
    std::lock_guard lock(state.mutex);
    state.ended = true;
    state.drained.notify_all();
}

// A sanitizer's options that name a log file of their own keep it.
bool SanitizerLogNamed() {
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "LSAN_OPTIONS"}) {
        const char* options = std::getenv(name);
        if (options != nullptr && std::strstr(options, "log_path") != nullptr) return true;
    }
    return false;
}

// A closed standard input would otherwise get a pipe's end as descriptor 0.
int AboveStandard(int fd) {
    if (fd > STDERR_FILENO) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

bool Take() {
    int fds[8];
    std::fill(std::begin(fds), std::end(fds), -1);
    auto& [terminalOut, terminalErr, outRead, outWrite, errRead, errWrite, wakeRead, wakeWrite] = fds;
    auto fail = [&] {
        for (const int fd : fds)
            if (fd >= 0) ::close(fd);
        return false;
    };
    terminalOut = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    terminalErr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (terminalOut < 0 || terminalErr < 0) return fail();
    const std::pair<int*, int*> pipes[] = {
        {&outRead, &outWrite}, {&errRead, &errWrite}, {&wakeRead, &wakeWrite}};
    for (const auto& [readEnd, writeEnd] : pipes) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return fail();
        *readEnd = AboveStandard(ends[0]);
        *writeEnd = AboveStandard(ends[1]);
        if (*readEnd < 0 || *writeEnd < 0) return fail();
    }
    std::FILE* terminalOutput = ::fdopen(terminalOut, "w");
    if (terminalOutput == nullptr) return fail();

    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    // Inherited by every process started from now on (dup2 leaves close-on-exec off).
    ::dup2(outWrite, STDOUT_FILENO);
    ::dup2(errWrite, STDERR_FILENO);
    ::close(outWrite);
    ::close(errWrite);
    // Never destroyed: the streams are written to until the very end.
    static auto* output = new DescriptorBuffer(terminalOut);
    static auto* error = new DescriptorBuffer(terminalErr);
    std::cout.rdbuf(output);
    std::cerr.rdbuf(error);
    std::clog.rdbuf(error);
    if (__sanitizer_set_report_fd != nullptr && !SanitizerLogNamed())
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(terminalErr)));

    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.outRead = outRead;
    state.errRead = errRead;
    state.wakeRead = wakeRead;
    state.wakeWrite = wakeWrite;
    state.terminalOutput = terminalOutput;
    // The reader takes no signal: they stay with the threads that wait for them.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    std::thread(Read, std::ref(state)).detach();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    std::atexit(StrayOutput::Drain);
    return true;
}

}  // namespace

bool StrayOutput::TakeOver() {
    static const bool taken = Take();
    return taken;
}

void StrayOutput::Drain() {
    auto& state = State();
    std::unique_lock lock(state.mutex);
    if (state.wakeWrite < 0) return;
    const long drain = ++state.drains;
    const char wake = 1;
    while (::write(state.wakeWrite, &wake, 1) < 0 && errno == EINTR) {
    }
    // A reader stuck on a terminal that takes nothing does not hold the program.
    state.drained.wait_for(lock, std::chrono::seconds(2), [&] { return state.ended || state.done >= drain; });
}

std::FILE* StrayOutput::TerminalOutput() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.terminalOutput != nullptr ? state.terminalOutput : stdout;
}

}  // namespace platform
