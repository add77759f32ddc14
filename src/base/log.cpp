/*
 * Appends time-stamped lines to one log file. Both message functions build their text and pass it
 * to a shared writer, which adds the stamp. The file handle is the only state: it is null until a
 * successful open and after a close, and messages are then dropped silently.
 */
#include "base/log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

std::FILE* logFile = nullptr;

// The line is written in one piece and flushed at once, so it is already with the system if the
// program crashes next.
void WriteLine(std::string_view message, bool withSeparator) {
  if (!logFile) return;
  std::string line = LogTimeStamp();
  if (withSeparator) line += " : ";
  line.append(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), logFile);
  std::fflush(logFile);
}

}  // namespace

bool LogOpen(const std::string& path) {
  // Closing first keeps a second open from leaking the handle. If the new file then fails to open,
  // the log stays closed.
  LogClose();
  logFile = std::fopen(path.c_str(), "a+");
  return logFile != nullptr;
}

void LogClose() {
  if (logFile) std::fclose(logFile);
  logFile = nullptr;
}

bool LogIsOpen() { return logFile != nullptr; }

std::string LogTimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[64];  // asctime_r needs 26 bytes
  if (!asctime_r(&local, buffer)) return std::string();
  std::string stamp(buffer);
  while (!stamp.empty() && (stamp.back() == '\n' || stamp.back() == '\r')) stamp.pop_back();
  return stamp;
}

void LogMessage(const char* format, ...) {
  if (!logFile || !format) return;
  if (*format == '\0') {
    WriteLine({}, false);
    return;
  }
  va_list args;
  va_start(args, format);
  // Measuring uses up an argument list, so it works on a copy and the real formatting on the
  // original.
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // The extra byte is for vsnprintf's terminator: "id %d" with 42 measures 5, gets 6 bytes and
  // logs 5. A formatting error logs an empty message.
  std::vector<char> text(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  WriteLine(std::string_view(text.data(), length > 0 ? static_cast<std::size_t>(length) : 0), true);
}

// The text never serves as a format, so a "%" in it stays as it is.
void LogText(std::string_view text) { WriteLine(text, !text.empty()); }
