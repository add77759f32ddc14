#include "base/program_thread.h"

#include <pthread.h>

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
