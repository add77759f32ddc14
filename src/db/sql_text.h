#pragma once
/// Composition of SQL statements. Every value reaches a statement through
/// FormatSql, which escapes text exactly once; nothing else escapes.

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/text_util.h"

/// `text` in the form it takes between single quotes in a statement: NUL,
/// newline, carriage return, backslash, both quotes and Ctrl-Z become
/// backslash sequences (the replacements the client library makes for a
/// utf8mb4 connection, which is the only kind this program opens).
std::string SqlEscape(std::string_view text);

/// Trusted statement text placed as it is: table and column names from the
/// program's code, or a condition FormatSql has already built.
struct SqlFragment {
  explicit SqlFragment(std::string_view text) : text(text) {}
  std::string_view text;
};

/// One argument of FormatSql.
class SqlArg {
 public:
  enum class Kind { Text, Fragment, Int, Decimal, Char };

  SqlArg(std::string_view text) : kind(Kind::Text), text(text) {}  // NOLINT: implicit by design
  SqlArg(const char* text) : kind(Kind::Text), text(text ? text : "") {}
  SqlArg(const std::string& text) : kind(Kind::Text), text(text) {}
  template <std::size_t N>
  SqlArg(const FieldText<N>& text) : kind(Kind::Text), text(text.str()) {}
  SqlArg(SqlFragment fragment) : kind(Kind::Fragment), text(fragment.text) {}
  SqlArg(int value) : kind(Kind::Int), integer(value) {}
  SqlArg(double value) : kind(Kind::Decimal), decimal(value) {}
  SqlArg(float value) : kind(Kind::Decimal), decimal(value) {}
  SqlArg(char value) : kind(Kind::Char), character(value) {}

  Kind kind;
  std::string_view text;
  int integer = 0;
  double decimal = 0;
  char character = 0;
};

/// Fills a printf-like statement pattern: %s takes a text (escaped) or a
/// fragment (as is), %d an integer, %.1f a decimal written with one digit
/// whatever the locale (see FormatDecimal1), %.2f one written with two, %.6f one with six, %c a
/// character (escaped), %% a
/// percent sign. The statement is built in a growable string, so no value can
/// overflow it. An empty statement means it could not be built: the pattern
/// does not match its arguments, or a decimal is NaN or infinite and has no
/// form a statement could hold. DbExecute and DbQuery refuse an empty
/// statement without sending anything, so the store reports failure.
std::string FormatSql(std::string_view pattern, std::initializer_list<SqlArg> args);

/// True when `statement` (one statement, without its ";") only reads: it
/// starts with select, show, describe, desc or explain. Sending it again
/// cannot change anything, and it cannot change the session's database or
/// character set. Anything else, a leading comment or "(" included, counts
/// as possibly changing something.
bool OnlyReads(std::string_view statement);
