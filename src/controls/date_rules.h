#pragma once
/// The rules of the date field: reading typed dates, relative dates and bare
/// years, checking calendar dates and the display form of a stored date.
/// The stored form of a date is yyyy-mm-dd.

#include <cstddef>
#include <string>
#include <string_view>

/// Date orders: how the three numbers of a date are arranged.
constexpr int kDateOrderYearMonthDay = 1;
constexpr int kDateOrderMonthDayYear = 2;
constexpr int kDateOrderDayMonthYear = 3;

/// How a stored date is shown in the date field.
constexpr int displayDateOrder = kDateOrderYearMonthDay;
/// How a typed date whose year comes last is read, and which hint is shown.
constexpr int entryDateOrder = kDateOrderYearMonthDay;

/// Longer texts are not dates: they are handed back unchanged and never valid.
constexpr std::size_t kMaxDateTextBytes = 31;
/// Longest sign run and digit run of a relative date ("+3d").
constexpr std::size_t kMaxRelativeRunLength = 7;

/// A day of the local calendar.
struct CalendarDate {
  int year = 0;
  int month = 0;  ///< 1 to 12
  int day = 0;
};

/// Today in local time.
CalendarDate TodayLocal();

/// Splits a date written with "-" or "/" separators (runs count as one,
/// leading ones are skipped; parts after the third are ignored) into its
/// three numbers, each read as atoi reads it. A first part of exactly four
/// characters above 999 is the year (year-month-day). Otherwise the third
/// part must have exactly four characters and is the year: order 3 reads the
/// first two as day and month; every other order, including the program's
/// year-month-day order, reads them as month and day, which is what the
/// field's hint offers ("mm-dd-yyyy"). On failure the outputs are untouched.
bool ParseDateTokens(std::string_view text, int order, int& year, int& month, int& day);

/// True for a real Gregorian calendar day with a year from 0 to 9999.
bool IsValidYmd(int year, int month, int day);

/// What the date field hands out for a typed `text`, "today" being `today`:
/// - a four-character text is a bare year: 2000 and later give the first of
///   January of that year, earlier years stay as typed;
/// - a text starting with "+" or "-" is relative to today: a sign run, a run
///   of digits and one of the lowercase unit letters d, w, m, y ("-2w",
///   "+1m"); the first sign counts. Months and years keep the day where the
///   target month has it and cut it to the month's last day otherwise
///   (31 March + 1m = 30 April). A result outside the years 1000 to 9999
///   (those a stored date can hold) is not a date;
/// - anything else is split by ParseDateTokens under entryDateOrder and
///   written as year-month-day with two-digit month and day.
/// Text that is none of these (or longer than kMaxDateTextBytes) is returned
/// unchanged.
std::string NormaliseDateText(std::string_view text, const CalendarDate& today);

/// Whether a normalised date text (see NormaliseDateText) is a real
/// calendar date in the stored form yyyy-mm-dd; an empty text gives
/// `emptyIsValid`.
bool IsValidDateText(std::string_view value, bool emptyIsValid);

/// Reads the three numbers of a "year-month-day" text the way the format
/// "%d-%d-%d" of scanf does. False when any of them is missing.
bool ReadStoredDate(std::string_view text, int& year, int& month, int& day);

/// How a stored date is shown under `order`: "mm-dd-yyyy" under order 2,
/// "dd-mm-yyyy" under order 3, the stored text itself otherwise (and when it
/// does not hold three numbers).
std::string ToDisplayForm(std::string_view storedDate, int order = displayDateOrder);

/// The tool tip of the date field, matching entryDateOrder.
std::string DateEntryHint();
