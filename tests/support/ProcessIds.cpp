#include "tests/support/ProcessIds.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace testsupport {

namespace {

bool SetLastId(pid_t last) {
    const int file = open("/proc/sys/kernel/ns_last_pid", O_WRONLY | O_CLOEXEC);
    if (file < 0) return false;
    const std::string text = std::to_string(last);
    const bool written = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(file) == 0 && written;
}

}  // namespace

pid_t ProcessWithId(pid_t wanted) {
    // Another process of the system may take the id first: a few tries.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (!SetLastId(wanted - 1)) return -1;
        const pid_t child = fork();
        if (child == 0)
            for (;;) pause();
        if (child == wanted) return child;
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    return -1;
}

}  // namespace testsupport
