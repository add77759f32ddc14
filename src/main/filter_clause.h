#pragma once
/// The rule that turns the main window's filter controls into the condition
/// of the image list's statement, kept free of windows so it can be tested.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "sky/designation.h"

struct AppSettings;

/// A name text of at least this many characters also finds rows by the
/// numbers of the catalogue objects so named; a shorter one names too many.
inline constexpr std::size_t kNameObjectsMinLength = 4;

/// More objects than this by one name make the search by number a broad
/// match that would slow the list, so the name alone is searched.
inline constexpr std::size_t kNameObjectsMaxCount = 50;

/// What the filter controls hold at the moment of a search. Texts are the
/// plain UTF-8 text the user sees, never SQL-literal text.
struct FilterControlValues {
  std::string type;            ///< type combo text, as shown
  std::string year;            ///< year combo text ("" for any)
  int month = 0;               ///< MonthFilterIndex of the month combo, 0 for any
  std::string catalogNumbers;  ///< catalogue-number field, untrimmed
  std::string name;            ///< name field, untrimmed
  std::string constellation;   ///< constellation combo text, as shown
  std::string keywords;        ///< keyword field, untrimmed
  bool favorite = false;
  /// The designations of each built-in catalogue object whose name holds
  /// the name text, one entry per object, as the window's caller looked
  /// them up; empty when it did not.
  std::vector<std::vector<Designation>> nameObjects;
  /// The compact designation ("NGC1982") under which solved pictures keep
  /// the catalogue object that the catalogue-number text names, as the
  /// window's caller looked it up; empty when it did not (or the catalogue
  /// keeps no solved fields).
  std::string fieldObject;
};

/// Whether the (untrimmed) name text is long enough for the window to look
/// up the catalogue objects it names.
bool NameSeeksObjects(std::string_view name);

/// A regular expression (MariaDB's REGEXP) that finds any of
/// `designations` as a whole token in every form users type: "M31",
/// "m 031", "Messier 31", "NGC224". Empty for no designations.
std::string DesignationPattern(const std::vector<Designation>& designations);

/// The month names offered by the month combo, January first.
extern const std::array<const char*, 12> kMonthNames;

/// 1 to 12 for a month name (case-sensitive), 0 for anything else.
int MonthFromName(std::string_view text);

/// The condition (without "where") the values describe; "" when no filter is
/// active. Every value reaches the condition through FormatSql. A name text
/// that seeks objects, with 1 to kNameObjectsMaxCount `nameObjects`, also
/// takes rows whose catalogue numbers hold one of their designations. A
/// `fieldObject` also takes the rows whose solved field holds it. With
/// `store`, each visited value is also copied into the filter fields of
/// `*store` (cut to the field's size).
std::string BuildFilterClause(const FilterControlValues& values, AppSettings* store);

/// For the year filter's text, a condition that holds for the same rows as
/// BuildFilterClause's year clause but that the server answers from the
/// capture-date index: the dates after the last day of the year before and
/// before the first day of the year after, which takes in a date with a zero
/// month or day too. "" for an empty text or a year outside 1001 to 9998.
std::string CaptureYearRange(std::string_view yearText);

/// `text` as a LIKE pattern that matches exactly that text: the pattern
/// characters '%' and '_' and LIKE's escape character '\' are escaped.
std::string LikeLiteral(std::string_view text);

/// The image list's statement with `condition` (from BuildFilterClause) as
/// its where-part; rows come in capture-date order.
std::string ImageListStatement(std::string_view condition);
