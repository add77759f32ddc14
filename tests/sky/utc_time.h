#pragma once
/// A moment given as a UTC calendar time, for the sky tests' known dates.

#include <ctime>

inline std::time_t Utc(int year, int month, int day, int hour, int minute) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  return timegm(&fields);
}
