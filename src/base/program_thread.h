#pragma once
/// Where the program runs: on a thread of its own rather than the process's
/// first thread.
///
/// The embedded database server asks for the calling thread's stack bounds
/// on every statement. For the process's first thread the C library can only
/// find them by reading and parsing /proc/self/maps, which takes longer than
/// the statement itself (a select by id: 0.4-0.8 ms there, 0.03 ms on any
/// other thread); for every other thread it knows them.

#include <cstddef>
#include <functional>

/// The program thread's stack: twice what the first thread gets by default,
/// reserved address space only until used.
constexpr std::size_t kProgramStackBytes = 16 * 1024 * 1024;

/// Runs `body` on a new thread with a stack of `stackBytes` and returns what
/// it returns; the calling thread waits. When no thread can be started,
/// `body` runs on the calling thread.
int RunOnProgramThread(const std::function<int()>& body, std::size_t stackBytes = kProgramStackBytes);

/// Runs `work` on a worker thread while the calling thread calls `waiting`
/// over and over (each call should pause a little) until `work` has ended.
/// When no thread can be started, `work` runs on the calling thread and
/// `waiting` is never called. Returns once `work` has ended either way.
void RunWhileWaiting(const std::function<void()>& work, const std::function<void()>& waiting);
