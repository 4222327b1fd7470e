/*
 * Runs a private Xvfb server whose lifetime is tied to one object. Start() finds the program,
 * makes a folder with a fresh cookie file, forks, and waits on a pipe until the server reports its
 * display number. The folder and the process id go into the object as soon as they exist, so an
 * exception at a later step lets the destructor stop the child and delete the folder. Everything
 * the child needs is built before the fork, because the child must not allocate.
 */
#include "platform/web/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/TemporaryFolder.h"

namespace platform {

namespace {

// Walks PATH from left to right and returns the first executable match, or an empty path. With
// "/usr/bin:/bin" the first piece is characters 0 to 7, and the next search starts at 9. An unset
// or empty PATH falls back to the fixed list.
std::filesystem::path FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr && *path != '\0' ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        auto end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
        // An empty piece, as in "/bin::/usr/bin", gives a bare name without a parent; it is
        // skipped, so the current folder is not searched.
        if (!candidate.parent_path().empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Writes a two-byte length, high byte first, and then the bytes. The 18 characters of
// "MIT-MAGIC-COOKIE-1" are preceded by 0x00 0x12. Lengths above 65535 would not fit.
void PutField(std::string& out, const std::string& bytes) {
    out += static_cast<char>((bytes.size() >> 8) & 0xff);
    out += static_cast<char>(bytes.size() & 0xff);
    out += bytes;
}

// One entry of the X authority file format that matches every display (family "wild").
void WriteAuthorityFile(const std::filesystem::path& file) {
    std::random_device random;
    std::string cookie;
    for (int i = 0; i < 16; ++i) cookie += static_cast<char>(random() & 0xff);
    std::string entry;
    entry += static_cast<char>(0xff);
    entry += static_cast<char>(0xff);
    PutField(entry, "");
    PutField(entry, "");
    PutField(entry, "MIT-MAGIC-COOKIE-1");
    PutField(entry, cookie);
    // O_EXCL refuses a file that already exists, and mode 0600 keeps the cookie readable by its
    // owner only.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write the display's cookie file " + file.string());
    const bool written = write(fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
    close(fd);
    if (!written) throw std::runtime_error("cannot write the display's cookie file " + file.string());
}

// Polls for the child's end without blocking. A child that is already gone (ECHILD) counts as
// ended, and the status is checked at least once even when the time allowed is zero.
bool Reap(pid_t pid, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        const pid_t done = waitpid(pid, nullptr, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

std::unique_ptr<XvfbDisplay> XvfbDisplay::Start() {
    const auto program = FindProgram("Xvfb");
    if (program.empty())
        throw std::runtime_error(
            "the web view needs an X display: DISPLAY is not set and Xvfb is not installed (Debian package "
            "xvfb)");

    std::unique_ptr<XvfbDisplay> display(new XvfbDisplay());
    std::string folderTemplate = (TemporaryFolder::Path() / "hrclient-display-XXXXXX").string();
    if (mkdtemp(folderTemplate.data()) == nullptr)
        throw std::runtime_error("cannot make a folder for the private display");
    display->folder_ = folderTemplate;
    display->authorityFile_ = display->folder_ / "Xauthority";
    WriteAuthorityFile(display->authorityFile_);

    std::array<int, 2> ready{};
    if (pipe2(ready.data(), O_CLOEXEC) != 0) throw std::runtime_error("cannot start Xvfb: no pipe");
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    const std::string fdText = std::to_string(ready[1]);
    const std::string program_ = program.string();
    const std::string authority = display->authorityFile_.string();
    // These pointers refer to the strings above, which must stay alive until exec; execv needs the
    // closing nullptr.
    std::vector<const char*> argv{"Xvfb", "-displayfd",   fdText.c_str(),    "-nolisten",
                                  "tcp",  "-auth",        authority.c_str(), "-screen",
                                  "0",    "1280x1024x24", "-noreset",        nullptr};
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent ended before prctl took effect, no death signal would come, so the child
        // leaves by itself.
        if (getppid() != parent) _exit(127);
        // A group of its own: the terminal's Ctrl-C is for the program, which stops the
        // server itself when it ends.
        setpgid(0, 0);
        // Clears close-on-exec in the child alone, so the server inherits the pipe's write end
        // under the number given in fdText.
        fcntl(ready[1], F_SETFD, 0);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execv(program_.c_str(), const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    if (devNull >= 0) close(devNull);
    // With the parent's copy closed, a server that dies early ends the pipe, and read returns 0
    // instead of waiting out the deadline.
    close(ready[1]);
    if (pid < 0) {
        close(ready[0]);
        throw std::runtime_error("cannot start Xvfb: fork failed");
    }
    // Stored before the wait, so that the destructor can stop the child if the wait fails.
    display->pid_ = pid;

    // Xvfb writes its display number and a line break once it accepts connections.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool complete = false;
    while (!complete) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd wait{ready[0], POLLIN, 0};
        const int polled = poll(&wait, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) break;
        char buffer[16];
        const ssize_t got = read(ready[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        // The number may arrive in pieces: "9" and then "9\n" give "99", hence the name ":99".
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n')
                complete = true;
            else
                number += buffer[i];
        }
    }
    close(ready[0]);
    if (!complete || number.empty()) {
        // The destructor stops the server and removes the folder.
        throw std::runtime_error("Xvfb did not start: the web view has no display");
    }
    display->name_ = ":" + number;
    return display;
}

XvfbDisplay::~XvfbDisplay() {
    // The initial -1 must not reach kill, where it would address every process this user may
    // signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        if (!Reap(pid_, std::chrono::seconds(3))) {
            kill(pid_, SIGKILL);
            Reap(pid_, std::chrono::seconds(3));
        }
    }
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

}  // namespace platform
