#include "support/thread_refusal.h"

// <pthread.h> stays out: its declaration of pthread_create would clash with
// the stand-in below, which the test program puts before the C library's.
#include <dlfcn.h>
#include <errno.h>

namespace {

int refusals = 0;

using ThreadCreate = int (*)(void*, const void*, void* (*)(void*), void*);

}  // namespace

extern "C" int pthread_create(void* thread, const void* attributes, void* (*start)(void*), void* argument) {
  if (__atomic_load_n(&refusals, __ATOMIC_SEQ_CST) > 0) return EAGAIN;
  static const auto real = reinterpret_cast<ThreadCreate>(dlsym(RTLD_NEXT, "pthread_create"));
  return real(thread, attributes, start, argument);
}

RefuseNewThreads::RefuseNewThreads() { __atomic_add_fetch(&refusals, 1, __ATOMIC_SEQ_CST); }
RefuseNewThreads::~RefuseNewThreads() { __atomic_sub_fetch(&refusals, 1, __ATOMIC_SEQ_CST); }
