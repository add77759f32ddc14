#include "base/memory_tuning.h"

#include <malloc.h>

namespace {

// Freed memory at the top of the heap beyond this goes back to the system:
// a few pictures' worth stays for reuse.
constexpr int kKeepFreeBytes = 512 * 1024 * 1024;

}  // namespace

void ReuseLargeBuffers() {
  // Blocks above the mapping threshold (32 MB at most) would always be
  // mapped afresh; from the heap they are reused once freed.
  mallopt(M_MMAP_MAX, 0);
  // One arena for every thread: a worker's own arena cannot hold a block of
  // more than 64 MB, so a picture decoded there would always be mapped
  // afresh, and touching new pages costs several times the decode itself
  // (a 24 MP JPEG: 90 ms from the reused heap, 350 ms from a fresh mapping).
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_TRIM_THRESHOLD, kKeepFreeBytes);
  mallopt(M_TOP_PAD, 16 * 1024 * 1024);
}

void ReleaseLargeBuffers() {
  mallopt(M_MMAP_MAX, 65536);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  mallopt(M_TOP_PAD, 0);
  malloc_trim(0);
}

void ReturnFreeMemory() { malloc_trim(0); }
