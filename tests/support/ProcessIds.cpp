#include "tests/support/ProcessIds.h"

#include <linux/sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace testsupport {

pid_t ProcessWithId(pid_t wanted) {
    // clone3 with the id asked for: the kernel gives that id or none, with no race against
    // the other processes of the system.
    clone_args args{};
    args.exit_signal = SIGCHLD;
    pid_t id = wanted;
    args.set_tid = reinterpret_cast<std::uint64_t>(&id);
    args.set_tid_size = 1;
    const long child = syscall(SYS_clone3, &args, sizeof args);
    if (child == 0)
        for (;;) pause();
    return child == wanted ? wanted : -1;
}

}  // namespace testsupport
