#pragma once
/// Test helpers that change process-wide state for one scope and put it back.

#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

/// Switches every locale category to `name` (say "de_DE.UTF-8", whose
/// decimal separator is a comma) until the end of the scope. Check
/// IsActive(): the locale may not be installed.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name) : previous(std::setlocale(LC_ALL, nullptr)) {
    active = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ScopedLocale() { std::setlocale(LC_ALL, previous.c_str()); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

  bool IsActive() const { return active; }

 private:
  std::string previous;
  bool active = false;
};

/// Makes `folder` the working folder until the end of the scope: the
/// program reads its INI file, Resources and update script from there.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder) : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::filesystem::path previous;
};

/// Sets the environment variable `name` to `value` (nullptr: unsets it)
/// until the end of the scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name(name) {
    const char* old = std::getenv(name);
    hadValue = old != nullptr;
    if (old) previous = old;
    Set(value);
  }
  ~ScopedVariable() { Set(hadValue ? previous.c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Set(const char* value) {
    if (value) {
      ::setenv(name.c_str(), value, 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

  std::string name;
  std::string previous;
  bool hadValue = false;
};

/// Sets the process's time zone (the TZ variable, POSIX rules such as
/// "CET-1CEST,M3.5.0,M10.5.0/3") until the end of the scope.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) : variable(std::in_place, "TZ", zone) { tzset(); }
  ~ScopedTimeZone() {
    variable.reset();
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<ScopedVariable> variable;
};
