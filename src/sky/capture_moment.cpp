/*
 * Turns EXIF date text into a checked wall-clock time, files that time under a night's date and
 * converts between wall-clock times and `time_t`. Parsing and filing are plain calendar
 * arithmetic; only the `time_t` conversions depend on the process's time zone, and those towards
 * `time_t` all go through MomentOf.
 */
#include "sky/capture_moment.h"

#include <cctype>

namespace {

std::time_t MomentOf(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;  // mktime carries day 32 into the next month
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = -1;  // the zone's rules decide summer time
  return std::mktime(&fields);
}

// On failure `value` may hold part of the number, so the caller must drop the result.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t digits, int& value) {
  if (at + digits > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // `month` must be 1 to 12, since it indexes the table.
  return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

CivilDate CaptureDateOf(const LocalDateTime& taken) {
  if (taken.hour >= kNightEndsHour) return taken.date;
  CivilDate date = taken.date;
  // The borrow runs from day to month to year before the month's length is looked up: 2024-03-01
  // 02:30 gives 2024-02-29, and 2024-01-01 02:30 gives 2023-12-31.
  if (--date.day == 0) {
    if (--date.month == 0) {
      date.month = 12;
      --date.year;
    }
    date.day = DaysInMonth(date.year, date.month);
  }
  return date;
}

std::optional<LocalDateTime> ParseExifDateTime(std::string_view text) {
  // "yyyy:mm:dd hh:mm:ss": the separators sit at fixed places.
  if (text.size() < 19) return std::nullopt;
  // Both date separators must be the same, so "2024:03-01" is refused. Characters after the
  // nineteenth are ignored.
  const char dateSeparator = text[4];
  if ((dateSeparator != ':' && dateSeparator != '-') || text[7] != dateSeparator || text[10] != ' ' ||
      text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  LocalDateTime time;
  if (!ReadNumber(text, 0, 4, time.date.year) || !ReadNumber(text, 5, 2, time.date.month) ||
      !ReadNumber(text, 8, 2, time.date.day) || !ReadNumber(text, 11, 2, time.hour) ||
      !ReadNumber(text, 14, 2, time.minute) || !ReadNumber(text, 17, 2, time.second)) {
    return std::nullopt;
  }
  // Cameras without a set clock write zeros; those say nothing.
  if (time.date.year < 1 || time.date.month < 1 || time.date.month > 12 || time.date.day < 1 ||
      time.date.day > DaysInMonth(time.date.year, time.date.month) || time.hour > 23 || time.minute > 59 ||
      time.second > 60) {
    // The month is tested before DaysInMonth indexes with it, so that order must stay. Second 60
    // passes as a leap second, which mktime carries into the next minute.
    return std::nullopt;
  }
  return time;
}

std::time_t LocalMoment(const LocalDateTime& time) {
  return MomentOf(time.date.year, time.date.month, time.date.day, time.hour, time.minute, time.second);
}

std::optional<LocalDateTime> LocalDateTimeOf(std::time_t moment) {
  std::tm local{};
  if (!localtime_r(&moment, &local)) return std::nullopt;
  LocalDateTime time;
  // The summer-time flag is dropped, so a time that occurs twice when clocks go back no longer
  // tells which one it was.
  time.date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  time.hour = local.tm_hour;
  time.minute = local.tm_min;
  time.second = local.tm_sec;
  return time;
}

std::time_t EndOfDayMoment(const CivilDate& date) { return MomentOf(date.year, date.month, date.day + 1, 0, 0, 0); }

// `captureDate` is not compared with `taken`; MoonOnCaptureDate does that before it calls.
std::time_t SkyMoment(const std::optional<LocalDateTime>& taken, const CivilDate& captureDate) {
  return taken ? LocalMoment(*taken) : EndOfDayMoment(captureDate);
}
