#pragma once
/// When a picture was taken: the date the catalogue files it under and the
/// moment the sky is computed for.

#include <ctime>
#include <optional>
#include <string_view>

/// A calendar day, with no time zone of its own.
struct CivilDate {
  int year = 0;
  int month = 0;  ///< 1..12
  int day = 0;    ///< 1..31
  bool operator==(const CivilDate& other) const {
    return year == other.year && month == other.month && day == other.day;
  }
};

/// A wall-clock time as the camera records it: local time, no zone.
struct LocalDateTime {
  CivilDate date;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

/// The hour at which a night ends: a picture taken before it belongs to the
/// night that began the evening before.
constexpr int kNightEndsHour = 6;

/// The date a picture is filed under. A night's session runs past midnight
/// and is one session: anything before 06:00 goes to the previous day, while
/// daytime pictures (the Sun) keep their own day.
CivilDate CaptureDateOf(const LocalDateTime& taken);

/// "yyyy:mm:dd hh:mm:ss" as EXIF writes it (also with '-' in the date).
/// Nothing for a blank, all-zero or impossible date or time.
std::optional<LocalDateTime> ParseExifDateTime(std::string_view text);

/// The moment a local wall-clock time names, in the process's time zone.
std::time_t LocalMoment(const LocalDateTime& time);

/// The wall-clock time `moment` shows in the process's time zone; nothing
/// when the system cannot tell it.
std::optional<LocalDateTime> LocalDateTimeOf(std::time_t moment);

/// Local midnight at the end of `date`: the middle of the night that began
/// that evening, the moment used when the file gives no time of its own.
std::time_t EndOfDayMoment(const CivilDate& date);

/// The moment for a picture's sky: its own time when the file gives one,
/// else local midnight at the end of its capture date.
std::time_t SkyMoment(const std::optional<LocalDateTime>& taken, const CivilDate& captureDate);
