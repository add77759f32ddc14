#include "base/program_thread.h"

#include <pthread.h>

#include <atomic>
#include <system_error>
#include <thread>

namespace {

struct ProgramRun {
  const std::function<int()>* body;
  int result = 0;
};

void* RunProgram(void* argument) {
  auto* run = static_cast<ProgramRun*>(argument);
  run->result = (*run->body)();
  return nullptr;
}

}  // namespace

int RunOnProgramThread(const std::function<int()>& body, std::size_t stackBytes) {
  ProgramRun run{&body};
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return body();
  pthread_t thread;
  const bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                       pthread_create(&thread, &attributes, RunProgram, &run) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) return body();
  pthread_join(thread, nullptr);
  return run.result;
}

void RunWhileWaiting(const std::function<void()>& work, const std::function<void()>& waiting) {
  std::atomic<bool> done{false};
  std::thread worker;
  try {
    worker = std::thread([&] {
      work();
      done = true;
    });
  } catch (const std::system_error&) {
    // No thread to be had: the windows go unpainted while the caller's
    // thread does the work, which beats ending the program over it.
    work();
    return;
  }
  while (!done) waiting();
  worker.join();
}
