#include "base/thread_priority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

void LowerThisThreadPriority(int niceness) {
#if defined(__linux__)
  // Linux gives each thread a niceness of its own, set through its thread id.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), niceness);
#else
  (void)niceness;
#endif
}
