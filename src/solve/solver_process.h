#pragma once
/// Running one of the solver's programs as a separate process in a process
/// group of its own, so that whatever it starts can be ended with it, and
/// a crash in its code never reaches this program.

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

enum class ProcessEnd {
  kExited,      ///< ended by itself; see exitCode
  kSignalled,   ///< killed by a signal it did not ask for (a crash)
  kCancelled,   ///< ended because the caller asked
  kTimedOut,    ///< ended because it ran past the time allowed
  kNotStarted,  ///< the program could not be started
};

struct ProcessResult {
  ProcessEnd end = ProcessEnd::kNotStarted;
  int exitCode = -1;
  int signal = 0;
  /// What it wrote to its output and error streams together (the last
  /// 64 KiB of it).
  std::string output;
};

/// How long a cancelled group gets to end on SIGTERM before SIGKILL ends it.
inline constexpr std::chrono::milliseconds kProcessTermGrace{200};

/// Runs `arguments` (the program first, searched in PATH) with the
/// environment of this process, its input from /dev/null. Returns when the
/// program has ended, or, once `cancel` turns true or `timeout` has passed,
/// after the whole group has been ended (SIGTERM, then SIGKILL after
/// kProcessTermGrace): within half a second.
ProcessResult RunProcessGroup(const std::vector<std::string>& arguments, const std::atomic<bool>& cancel,
                              std::chrono::milliseconds timeout);

/// Whether `program` names an executable file, as given or in PATH.
bool ProgramAvailable(const std::string& program);

/// The executable `program` names: itself when it holds a "/", else the
/// first match in PATH; empty when there is none.
std::string ProgramPath(const std::string& program);
