// Reaps the programs we start and do not wait for (the installers), so that
// none lingers as a zombie while we run. One thread waits for all of them;
// it is joined when the process ends, and touches nothing but its own list.
#pragma once

#include <sys/types.h>

namespace bd::sys {

// Collects the child's exit status once it ends.
void ReapWhenEnded(pid_t pid);

}  // namespace bd::sys
