#pragma once
/// Type-ahead in the read-only lists: letters typed in quick succession
/// build a prefix, and the list jumps to the first entry that starts with it.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

class TypeAhead {
 public:
  using Clock = std::chrono::steady_clock;

  /// Longer than this between two keys and the next key starts a new prefix.
  static constexpr std::chrono::milliseconds kPause{1000};

  /// Adds one typed character (UTF-8) pressed at `when` and returns the
  /// prefix typed so far.
  const std::string& Add(std::string_view typed, Clock::time_point when);

  const std::string& Prefix() const { return prefix; }

 private:
  std::string prefix;
  Clock::time_point lastKey;
};

/// The index of the first entry that starts with `prefix` (UTF-8 texts),
/// ignoring the case of ASCII and Latin-1 letters; -1 when none does or the
/// prefix is empty.
int FirstEntryStartingWith(const std::vector<std::string>& entries, std::string_view prefix);
