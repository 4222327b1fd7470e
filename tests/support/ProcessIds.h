#pragma once

#include <sys/types.h>

namespace testsupport {

// Starts a child process of this one that waits until killed, with the given id (the kernel
// hands out ids in order, and the next one can be chosen). Returns its id, or -1 when the
// system lets no process choose it (no privilege) or the id stays taken. The caller kills
// and reaps it.
pid_t ProcessWithId(pid_t wanted);

}  // namespace testsupport
