#pragma once
/// The program's log: one time-stamped line per message, appended and
/// flushed at once.

#include <string>
#include <string_view>

/// Opens (appending) the log file; false when it cannot be opened.
bool LogOpen(const std::string& path);
void LogClose();
bool LogIsOpen();

/// One line formatted printf-style from a format in the program's own code.
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// One line holding `text` verbatim (for text from outside the program).
void LogText(std::string_view text);

/// "Sat Mar 28 09:05:07 2020": asctime's form, without its newline.
std::string LogTimeStamp();
