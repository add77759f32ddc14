#pragma once
/// The plain text forms of a catalogue export: JSON values and CSV lines.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// `text` as a JSON string, quotes included. Control characters, the quote
/// and the backslash are escaped; everything else (UTF-8 included) is kept.
std::string JsonQuote(std::string_view text);

/// One CSV field: quoted, with inner quotes doubled, only when it holds a
/// comma, a quote, a carriage return or a line feed.
std::string CsvField(std::string_view text);

/// The fields joined by commas and ended with CR LF.
std::string CsvLine(const std::vector<std::string>& fields);

/// The byte-order mark that lets spreadsheets read a CSV file as UTF-8.
extern const char* const kUtf8ByteOrderMark;

/// A parsed JSON value. Numbers keep their text as written, so a decimal
/// such as 8.0 goes back into the catalogue unchanged.
struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;  ///< a string's value or a number's text
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;  ///< in the order written

  /// The member named `name`, or null when there is none (or this is no object).
  const JsonValue* Find(std::string_view name) const;
};

/// Parses a whole JSON text. On failure returns false and `errorText` says
/// where.
bool ParseJson(std::string_view text, JsonValue& value, std::string& errorText);
