/*
 * Runs small bodies through the thread helpers and records which thread carried them, so that both
 * the normal path and the fallback can be told apart. The lambdas write to locals of the test by
 * reference, and those are read after the call has returned. When no thread can be started, the
 * work is still done, on the caller.
 */
#include "base/program_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <thread>

#include "support/thread_refusal.h"

namespace {

TEST(ProgramThread, RunsTheBodyOnAnotherThreadWithItsStackAndReturnsItsResult) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ran;
  std::size_t stack = 0;
  const int result = RunOnProgramThread([&] {
    ran = std::this_thread::get_id();
    pthread_attr_t attributes;
    // If the attributes cannot be read, stack stays 0 and the size check below fails instead of
    // passing unnoticed.
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
      pthread_attr_getstacksize(&attributes, &stack);
      pthread_attr_destroy(&attributes);
    }
    return 42;
  });
  EXPECT_EQ(result, 42);
  EXPECT_NE(ran, caller);
  EXPECT_GE(stack, kProgramStackBytes);
}

TEST(ProgramThread, AStackTooSmallForAThreadRunsTheBodyHere) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ran;
  // One byte is below the smallest stack a pthread accepts, so the body has to run on the caller
  // and still hand back its 7.
  EXPECT_EQ(RunOnProgramThread(
                [&] {
                  ran = std::this_thread::get_id();
                  return 7;
                },
                1),
            7);
  EXPECT_EQ(ran, caller);
}

TEST(WorkWhileWaiting, TheWorkRunsBesideTheWaitingCaller) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ran;
  int waits = 0;
  RunWhileWaiting(
      [&] {
        ran = std::this_thread::get_id();
        // Fifty milliseconds of work against one-millisecond waits leaves room for many waits, so
        // the count above zero does not hang on scheduling luck.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      },
      [&] {
        ++waits;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      });
  EXPECT_NE(ran, caller);
  EXPECT_GT(waits, 0);
}

TEST(WorkWhileWaiting, WithNoThreadToBeHadTheCallerDoesTheWork) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ran;
  int waits = 0;
  {
    RefuseNewThreads refused;
    RunWhileWaiting([&] { ran = std::this_thread::get_id(); }, [&] { ++waits; });
  }
  EXPECT_EQ(ran, caller);
  EXPECT_EQ(waits, 0);
}

}  // namespace
