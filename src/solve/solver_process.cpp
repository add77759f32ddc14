#include "solve/solver_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

namespace {

constexpr std::size_t kOutputKeepBytes = 64 * 1024;
constexpr int kPollMilliseconds = 10;

// A file descriptor closed on every path.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

bool GroupAlive(pid_t group) { return ::kill(-group, 0) == 0; }

// Ends the group: a polite request first, then no choice. Returns once the
// leader has been reaped; the rest of the group ends with SIGKILL at once.
void EndGroup(pid_t group, int& status) {
  ::kill(-group, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kProcessTermGrace;
  bool reaped = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(group, &status, WNOHANG) == group) {
      reaped = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Children the leader started may outlive it: the whole group goes.
  ::kill(-group, SIGKILL);
  if (!reaped) {
    while (::waitpid(group, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

void Keep(std::string& output, std::string_view more) {
  output.append(more);
  if (output.size() > 2 * kOutputKeepBytes) output.erase(0, output.size() - kOutputKeepBytes);
}

}  // namespace

ProcessResult RunProcessGroup(const std::vector<std::string>& arguments, const std::atomic<bool>& cancel,
                              std::chrono::milliseconds timeout) {
  ProcessResult result;
  if (arguments.empty()) return result;
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return result;
  Descriptor readEnd(pipeEnds[0]);
  Descriptor writeEnd(pipeEnds[1]);
  // A program the group leader started may hold the pipe after the leader
  // has gone: reading never waits on it.
  ::fcntl(readEnd.Get(), F_SETFL, ::fcntl(readEnd.Get(), F_GETFL) | O_NONBLOCK);
  // The search through PATH allocates, which the child of a threaded
  // program must not: it is done here.
  const std::string program = ProgramPath(arguments[0]);
  if (program.empty()) return result;
  // Everything exec needs is made before fork: the child may only call
  // async-signal-safe functions.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) return result;
  if (child == 0) {
    ::setpgid(0, 0);
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
    ::dup2(writeEnd.Get(), STDOUT_FILENO);
    ::dup2(writeEnd.Get(), STDERR_FILENO);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // Set from both sides: whichever runs first, the group exists before the
  // parent might signal it.
  ::setpgid(child, child);
  writeEnd.Close();

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  bool ended = false;
  bool pipeOpen = true;
  char buffer[4096];
  while (!ended) {
    if (pipeOpen) {
      pollfd waitFor{readEnd.Get(), POLLIN, 0};
      if (::poll(&waitFor, 1, kPollMilliseconds) > 0) {
        const ssize_t got = ::read(readEnd.Get(), buffer, sizeof buffer);
        if (got > 0) {
          Keep(result.output, std::string_view(buffer, static_cast<std::size_t>(got)));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
          pipeOpen = false;
        }
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
    }
    const pid_t waited = ::waitpid(child, &status, WNOHANG);
    if (waited == child) {
      ended = true;
      break;
    }
    if (cancel.load()) {
      EndGroup(child, status);
      result.end = ProcessEnd::kCancelled;
      return result;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      EndGroup(child, status);
      result.end = ProcessEnd::kTimedOut;
      return result;
    }
  }
  // The leader is gone; what it left running in its group goes too.
  if (GroupAlive(child)) ::kill(-child, SIGKILL);
  for (ssize_t got; pipeOpen && (got = ::read(readEnd.Get(), buffer, sizeof buffer)) > 0;) {
    Keep(result.output, std::string_view(buffer, static_cast<std::size_t>(got)));
  }
  if (result.output.size() > kOutputKeepBytes) result.output.erase(0, result.output.size() - kOutputKeepBytes);
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
    result.end = result.exitCode == 127 ? ProcessEnd::kNotStarted : ProcessEnd::kExited;
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
    result.end = ProcessEnd::kSignalled;
  }
  return result;
}

bool ProgramAvailable(const std::string& program) { return !ProgramPath(program).empty(); }

std::string ProgramPath(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0 ? program : std::string();
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    std::string_view folder = folders.substr(0, colon);
    if (!folder.empty()) {
      const std::string candidate = (std::filesystem::path(folder) / program).string();
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return {};
}
