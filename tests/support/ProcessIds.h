#pragma once

#include <sys/types.h>

namespace testsupport {

// Starts a child process of this one that waits until killed, with the given id. Returns its
// id, or -1 when the system lets no process choose its id (no privilege) or the id is taken.
// The caller kills and reaps it.
pid_t ProcessWithId(pid_t wanted);

}  // namespace testsupport
