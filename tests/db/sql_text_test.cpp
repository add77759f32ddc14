/*
 * Checks how values become SQL text: SqlEscape alone, then FormatSql, which fills a printf-like
 * pattern from a list of typed arguments. The expected strings are complete statements, so
 * quoting, digits and length are compared exactly, without a database.
 */
#include "db/sql_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(SqlEscape, EscapesEverySpecialCharacterOnce) {
  EXPECT_EQ(SqlEscape("O'Neil's"), "O\\'Neil\\'s");
  EXPECT_EQ(SqlEscape(""), "");
  EXPECT_EQ(SqlEscape("C:\\Data"), "C:\\\\Data");
  EXPECT_EQ(SqlEscape("say \"hi\"\n\r\x1a"), "say \\\"hi\\\"\\n\\r\\Z");
  // The explicit length keeps the zero byte, where a plain literal would end after "a".
  EXPECT_EQ(SqlEscape(std::string("a\0b", 3)), "a\\0b");
  EXPECT_EQ(SqlEscape("\xCE\xA9 Centauri"), "\xCE\xA9 Centauri");
}

TEST(FormatSql, FillsEachKindOfValue) {
  EXPECT_EQ(FormatSql("insert into t values ('%s',%d,%.1f,'%c');", {"O'Neil", 42, 8.0, 'Y'}),
            "insert into t values ('O\\'Neil',42,8.0,'Y');");
  // SqlFragment text goes in as it is, for names of columns and tables. "%%" in the pattern gives
  // one percent sign, while the one in the argument "50%" is kept and not read as a pattern.
  EXPECT_EQ(FormatSql("select %s from %s where a like '%%%s%%'", {SqlFragment("name"), SqlFragment("image"), "50%"}),
            "select name from image where a like '%50%%'");
}

TEST(FormatSql, DecimalsTakeTheDigitsThePatternAsksFor) {
  EXPECT_EQ(FormatSql("update camera set pixelSize=%.2f,width=%.1f where id=%d;", {3.76f, 23.46f, 7}),
            "update camera set pixelSize=3.76,width=23.5 where id=7;");
  EXPECT_EQ(FormatSql("select %.2f;", {2.0}), "select 2.00;");
  // Sky positions keep milli-arc-seconds.
  EXPECT_EQ(FormatSql("select %.6f,%.6f;", {83.8221234567, -5.391}), "select 83.822123,-5.391000;");
}

TEST(FormatSql, LargeDecimalsAreWrittenInFull) {
  // The double nearest to -1e62, digit for digit as "%.1f" writes it.
  EXPECT_EQ(FormatSql("update scope set fRatio=%.1f where id=%d;", {-1e62, 7}),
            "update scope set fRatio=-100000000000000003502199685943161173046080317798311825604870144.0 where id=7;");
}

TEST(FormatSql, NonFiniteDecimalsGiveNoStatement) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const SqlArg values[] = {nan, inf, -inf, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
  // The whole statement is dropped, not just the value, so callers get an empty string to deal
  // with.
  for (const SqlArg& value : values) {
    EXPECT_EQ(FormatSql("update scope set fRatio=%.1f where id=%d;", {value, 7}), "") << value.decimal;
  }
}

TEST(FormatSql, HostileTextStaysInsideItsLiteral) {
  std::string sql = FormatSql("delete from image where name='%s';", {"x'; delete from image; --"});
  EXPECT_EQ(sql, "delete from image where name='x\\'; delete from image; --';");
}

TEST(FormatSql, LongValuesDoNotOverflow) {
  std::string longText(5000, '\'');
  std::string sql = FormatSql("update settings set value='%s' where name='%s';", {longText, "n"});
  // Each of the 5000 quotes becomes two characters, 10000 in all; the pattern's fixed text and "n"
  // make up the other 44.
  EXPECT_EQ(sql.size(), 10000u + 44u);
}

}  // namespace
