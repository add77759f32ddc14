/*
 * Builds the statement text sent to the server and judges by its first word whether a statement
 * only reads. FormatSql walks the pattern once, taking one argument per placeholder in order; text
 * and characters pass through SqlEscape on the way in, fragments do not. The functions share no
 * state, and FormatSql reports every failure as an empty string.
 */
#include "db/sql_text.h"

#include <cassert>
#include <cctype>

std::string SqlEscape(std::string_view text) {
  std::string escaped;
  // Room for about one escape in eight characters: 80 characters reserve 92. More escapes than
  // that only cost a reallocation.
  escaped.reserve(text.size() + text.size() / 8 + 2);
  for (char c : text) {
    switch (c) {
      case '\0':
        escaped += "\\0";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\\':
        escaped += "\\\\";
        break;
      case '\'':
        escaped += "\\'";
        break;
      case '"':
        escaped += "\\\"";
        break;
      // Octal 32 is byte 26, Ctrl-Z.
      case '\032':
        escaped += "\\Z";
        break;
      default:
        escaped += c;
        break;
    }
  }
  return escaped;
}

std::string FormatSql(std::string_view pattern, std::initializer_list<SqlArg> args) {
  std::string sql;
  sql.reserve(pattern.size() + 64);
  auto next = args.begin();
  // Where assertions are compiled out, a mismatch still ends in the empty statement that stands
  // for failure.
  auto mismatch = [] {
    assert(!"statement pattern does not match its arguments");
    return std::string();
  };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c != '%') {
      sql += c;
      continue;
    }
    // A '%' at the very end leaves `rest` empty, which substr allows; it then matches no
    // placeholder and ends as a mismatch.
    std::string_view rest = pattern.substr(i + 1);
    if (rest.substr(0, 1) == "%") {
      sql += '%';
      i += 1;
      continue;
    }
    if (next == args.end()) return mismatch();
    const SqlArg& arg = *next++;
    if (rest.substr(0, 1) == "s") {
      if (arg.kind == SqlArg::Kind::Text) {
        sql += SqlEscape(arg.text);
      } else if (arg.kind == SqlArg::Kind::Fragment) {
        sql.append(arg.text);
      } else {
        return mismatch();
      }
      i += 1;
    } else if (rest.substr(0, 1) == "d") {
      // Kinds are never converted: an int given to %.2f is as much a mismatch as a text given to
      // %d.
      if (arg.kind != SqlArg::Kind::Int) return mismatch();
      sql += std::to_string(arg.integer);
      i += 1;
    } else if (rest.substr(0, 3) == ".1f" || rest.substr(0, 3) == ".2f" || rest.substr(0, 3) == ".6f") {
      if (arg.kind != SqlArg::Kind::Decimal) return mismatch();
      // A value without a decimal form comes from data, not from a wrong
      // pattern: no statement, but no assertion either.
      std::string decimal = rest[1] == '1'   ? FormatDecimal1(arg.decimal)
                            : rest[1] == '2' ? FormatDecimal2(arg.decimal)
                                             : FormatDecimal6(arg.decimal);
      if (decimal.empty()) return std::string();
      sql += decimal;
      // Skips the three characters after the '%'; the loop's own step passes the '%' itself.
      i += 3;
    } else if (rest.substr(0, 1) == "c") {
      if (arg.kind != SqlArg::Kind::Char) return mismatch();
      sql += SqlEscape(std::string_view(&arg.character, 1));
      i += 1;
    } else {
      return mismatch();
    }
  }
  // Arguments left over are as wrong as missing ones.
  if (next != args.end()) return mismatch();
  return sql;
}

bool OnlyReads(std::string_view statement) {
  std::size_t start = 0;
  while (start < statement.size() && std::isspace(static_cast<unsigned char>(statement[start]))) ++start;
  std::size_t end = start;
  while (end < statement.size() && std::isalpha(static_cast<unsigned char>(statement[end]))) ++end;
  if (end == start) return false;
  // The keyword must end there: "selection" is not "select".
  if (end < statement.size() && (std::isalnum(static_cast<unsigned char>(statement[end])) || statement[end] == '_')) {
    return false;
  }
  std::string keyword(statement.substr(start, end - start));
  // The cast to unsigned char matters, since tolower is undefined for negative values, which bytes
  // above 127 can be.
  for (char& c : keyword) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return keyword == "select" || keyword == "show" || keyword == "describe" || keyword == "desc" || keyword == "explain";
}
