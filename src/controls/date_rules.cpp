#include "controls/date_rules.h"

#include <wx/datetime.h>

#include <vector>

#include "base/text_util.h"

namespace {

constexpr int kFirstStorableYear = 1000;
constexpr int kLastStorableYear = 9999;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string ZeroPadded(int value, std::size_t digits) {
  bool negative = value < 0;
  std::string text = std::to_string(negative ? -static_cast<long long>(value) : static_cast<long long>(value));
  if (text.size() < digits) text.insert(0, digits - text.size(), '0');
  if (negative) text.insert(0, 1, '-');
  return text;
}

/// "%d-%02d-%02d"
std::string FormatYmd(int year, int month, int day) {
  return std::to_string(year) + "-" + ZeroPadded(month, 2) + "-" + ZeroPadded(day, 2);
}

std::vector<std::string_view> SplitDateParts(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && (text[pos] == '-' || text[pos] == '/')) ++pos;
    if (pos == text.size()) break;
    std::size_t end = text.find_first_of("-/", pos);
    if (end == std::string_view::npos) end = text.size();
    parts.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return parts;
}

/// One "%d" of scanf: blanks, an optional sign and at least one digit.
bool ScanInt(std::string_view text, std::size_t& pos, int& value) {
  while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) ++pos;
  std::size_t start = pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  if (pos == text.size() || !IsDigit(text[pos])) return false;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  value = ParseLeadingInt(text.substr(start, pos - start));
  return true;
}

/// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
/// days_from_civil), in 64-bit arithmetic that no int year can overflow.
long long DayNumber(const CalendarDate& date) {
  long long year = date.month <= 2 ? date.year - 1LL : date.year;
  long long era = (year >= 0 ? year : year - 399) / 400;
  long long yearOfEra = year - era * 400;
  long long monthFromMarch = date.month > 2 ? date.month - 3 : date.month + 9;
  long long dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
  long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

/// The date of a DayNumber. The day numbers a relative date reaches (at most
/// seven digits of weeks from a four-digit year) give years far inside int.
CalendarDate DateOfDayNumber(long long dayNumber) {
  long long shifted = dayNumber + 719468;
  long long era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  long long dayOfEra = shifted - era * 146097;
  long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  long long monthFromMarch = (5 * dayOfYear + 2) / 153;
  CalendarDate date;
  date.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

/// The relative form "+3d": sign run, digit run, unit letter. Empty when the
/// text is not one.
std::string RelativeDate(std::string_view text, const CalendarDate& today) {
  std::size_t signEnd = 0;
  while (signEnd < text.size() && (text[signEnd] == '+' || text[signEnd] == '-')) ++signEnd;
  std::size_t digitEnd = signEnd;
  while (digitEnd < text.size() && IsDigit(text[digitEnd])) ++digitEnd;
  std::size_t signRun = signEnd;
  std::size_t digitRun = digitEnd - signEnd;
  if (signRun == 0 || signRun > kMaxRelativeRunLength) return {};
  if (digitRun == 0 || digitRun > kMaxRelativeRunLength) return {};
  if (digitEnd == text.size()) return {};
  char unit = text[digitEnd];
  if (unit != 'd' && unit != 'w' && unit != 'm' && unit != 'y') return {};

  // At most seven digits: the amount fits an int, and so do seven times it.
  int amount = 0;
  for (std::size_t i = signEnd; i < digitEnd; ++i) amount = amount * 10 + (text[i] - '0');
  if (text[0] == '-') amount = -amount;

  if (!IsValidYmd(today.year, today.month, today.day) || today.year < kFirstStorableYear) return {};

  // Days and weeks are counted on day numbers: the toolkit adds days to the
  // day of the month in an unsigned short, which wraps from 65,536 days on.
  if (unit == 'd' || unit == 'w') {
    long long days = unit == 'w' ? amount * 7LL : amount;
    CalendarDate target = DateOfDayNumber(DayNumber(today) + days);
    if (target.year < kFirstStorableYear || target.year > kLastStorableYear) return {};
    return FormatYmd(target.year, target.month, target.day);
  }

  // Keep the toolkit away from years it cannot represent: the target year
  // of a month or year amount is known to within one, which rules out the
  // far ones first.
  long long roughYear = today.year + (unit == 'y' ? amount : amount / 12);
  if (roughYear < kFirstStorableYear - 2 || roughYear > kLastStorableYear + 2) return {};

  // Noon, so that no daylight-saving shift can move the result to another day.
  wxDateTime date(static_cast<wxDateTime::wxDateTime_t>(today.day), static_cast<wxDateTime::Month>(today.month - 1),
                  today.year, 12, 0, 0, 0);
  if (!date.IsValid()) return {};
  date += unit == 'y' ? wxDateSpan(amount, 0, 0, 0) : wxDateSpan(0, amount, 0, 0);
  if (!date.IsValid()) return {};
  int year = date.GetYear();
  if (year < kFirstStorableYear || year > kLastStorableYear) return {};
  return FormatYmd(year, static_cast<int>(date.GetMonth()) + 1, date.GetDay());
}

}  // namespace

CalendarDate TodayLocal() {
  wxDateTime now = wxDateTime::Now();
  CalendarDate today;
  today.year = now.GetYear();
  today.month = static_cast<int>(now.GetMonth()) + 1;
  today.day = now.GetDay();
  return today;
}

bool ParseDateTokens(std::string_view text, int order, int& year, int& month, int& day) {
  std::vector<std::string_view> parts = SplitDateParts(text);
  if (parts.size() < 3) return false;
  int a = ParseLeadingInt(parts[0]);
  int b = ParseLeadingInt(parts[1]);
  int c = ParseLeadingInt(parts[2]);
  if (a > 999 && Utf8CharCount(parts[0]) == 4) {
    year = a;
    month = b;
    day = c;
    return true;
  }
  if (Utf8CharCount(parts[2]) != 4) return false;
  year = c;
  if (order == kDateOrderDayMonthYear) {
    day = a;
    month = b;
  } else {
    month = a;
    day = b;
  }
  return true;
}

bool IsValidYmd(int year, int month, int day) {
  if (day <= 0 || year < 0 || year > 9999 || month < 1 || month > 12) return false;
  int daysInMonth = 31;
  if (month == 2) {
    bool leap = (year % 400 == 0) || (year % 4 == 0 && year % 100 != 0);
    daysInMonth = leap ? 29 : 28;
  } else if (month == 4 || month == 6 || month == 9 || month == 11) {
    daysInMonth = 30;
  }
  return day <= daysInMonth;
}

std::string NormaliseDateText(std::string_view text, const CalendarDate& today) {
  std::string unchanged(text);
  if (text.empty() || text.size() > kMaxDateTextBytes) return unchanged;

  if (text.front() == '-' || text.front() == '+') {
    std::string relative = RelativeDate(text, today);
    return relative.empty() ? unchanged : relative;
  }

  if (Utf8CharCount(text) == 4) {
    int year = ParseLeadingInt(text);
    // A four-digit text above 1999 is a year; earlier "years" are more
    // likely something else and are left for the user to see.
    if (year < 2000) return unchanged;
    return ZeroPadded(year, 4) + "-01-01";
  }

  int year = 0;
  int month = 0;
  int day = 0;
  if (!ParseDateTokens(text, entryDateOrder, year, month, day)) return unchanged;
  return FormatYmd(year, month, day);
}

bool IsValidDateText(std::string_view value, bool emptyIsValid) {
  if (value.empty()) return emptyIsValid;
  if (value.size() > kMaxDateTextBytes) return false;
  int year = 0;
  int month = 0;
  int day = 0;
  if (!ParseDateTokens(value, entryDateOrder, year, month, day) || !IsValidYmd(year, month, day)) return false;
  // Only the stored form counts: "-2020-3-7" splits into a real date, but it
  // is a failed relative date that NormaliseDateText left as typed.
  return value == FormatYmd(year, month, day);
}

bool ReadStoredDate(std::string_view text, int& year, int& month, int& day) {
  std::size_t pos = 0;
  int numbers[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != '-') return false;
      ++pos;
    }
    if (!ScanInt(text, pos, numbers[i])) return false;
  }
  year = numbers[0];
  month = numbers[1];
  day = numbers[2];
  return true;
}

std::string ToDisplayForm(std::string_view storedDate, int order) {
  if (order != kDateOrderMonthDayYear && order != kDateOrderDayMonthYear) return std::string(storedDate);
  int year = 0;
  int month = 0;
  int day = 0;
  if (!ReadStoredDate(storedDate, year, month, day)) return std::string(storedDate);
  std::string yearText = ZeroPadded(year, 4);
  if (order == kDateOrderMonthDayYear) return ZeroPadded(month, 2) + "-" + ZeroPadded(day, 2) + "-" + yearText;
  return ZeroPadded(day, 2) + "-" + ZeroPadded(month, 2) + "-" + yearText;
}

std::string DateEntryHint() {
  std::string hint = entryDateOrder == kDateOrderDayMonthYear ? "Enter a date as yyyy-mm-dd or dd-mm-yyyy.\n"
                                                              : "Enter a date as yyyy-mm-dd or mm-dd-yyyy.\n";
  hint += "You can use - or / for a separator.\nDouble click for calendar.\n";
  hint += "You can enter just a year for the first of the year.\n";
  return hint;
}
