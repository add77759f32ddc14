/*
 * Checks, without a database, the text work behind an SQL console: splitting input into
 * statements, telling which of them just read, turning typographic quotes into plain ones, and
 * finding the id in an XA start statement. Tables pair an input with its exact expected result.
 * The long-input test runs PrepareConsoleText before SplitStatements, so quotes are already plain
 * when the splitter looks for them.
 */
#include "prefs/console_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The name becomes part of the test's name, so it must be unique in its table and hold just
// letters, digits and underscores.
struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> statements;
};

class Splitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Splitting, GivesTheStatementsWhole) { EXPECT_EQ(SplitStatements(GetParam().text), GetParam().statements); }

// A semicolon splits outside quotes, backticks and comments, and blanks around a piece are
// trimmed. "--" opens a comment when a blank follows, so "select 1--1; select 9" gives two
// statements, while the first semicolon of "select 1 -- no; split" stays inside. A backslash
// escapes a quote in quoted text but not in backticks, where `a\` is already closed. A piece made
// up of comments is dropped, and an unclosed quote swallows the rest.
INSTANTIATE_TEST_SUITE_P(
    Console, Splitting,
    ::testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"OnlySeparatorsAndBlanks", " ; ;;\n\t; ", {}},
        SplitCase{"EmptyPiecesSkipped", "select 1; ; select 2", {"select 1", "select 2"}},
        SplitCase{"NoFinalSeparator", "select 1", {"select 1"}},
        SplitCase{"SeparatorInSingleQuotes",
                  "insert into t values ('a;b'); select 2",
                  {"insert into t values ('a;b')", "select 2"}},
        SplitCase{"SeparatorInDoubleQuotes", "select \"x;y\";select 3", {"select \"x;y\"", "select 3"}},
        SplitCase{"EscapedQuoteDoesNotEndText", "select 'it\\'s;here'; select 4", {"select 'it\\'s;here'", "select 4"}},
        SplitCase{"DoubledQuoteDoesNotEndText", "select 'it''s;here'; select 5", {"select 'it''s;here'", "select 5"}},
        SplitCase{"SeparatorInBackticks", "select 1 as `a;b`; select 6", {"select 1 as `a;b`", "select 6"}},
        SplitCase{"BackslashIsPlainInBackticks", "select 1 as `a\\`; select 7", {"select 1 as `a\\`", "select 7"}},
        SplitCase{"DashComment", "select 1 -- no; split\n; select 8", {"select 1 -- no; split", "select 8"}},
        SplitCase{"DashWithoutBlankIsArithmetic", "select 1--1; select 9", {"select 1--1", "select 9"}},
        SplitCase{"HashComment", "select 1 # a;b\n", {"select 1 # a;b"}},
        SplitCase{"BlockComment", "select /* a;b */ 1; select 10", {"select /* a;b */ 1", "select 10"}},
        SplitCase{"CommentOnlyPieceSkipped", "select 1; -- the end;\n/* ; */ ;", {"select 1"}},
        SplitCase{"OpenQuoteRunsToTheEnd", "select 'a; select 2", {"select 'a; select 2"}},
        SplitCase{"MultiByteTextKept", "select '\xC3\x92;\xE2\x80\x99'", {"select '\xC3\x92;\xE2\x80\x99'"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

// The first word decides, in either case and after leading blanks. It must match whole:
// "select(1)" reads, "selection" does not count.
TEST(ConsoleText, OnlyStatementsThatReadNeedNoRestoring) {
  for (const char* reads : {"select 1", "  SELECT * from image", "show tables", "Describe image", "desc image",
                            "explain select 1", "select(1)"}) {
    EXPECT_TRUE(OnlyReads(reads)) << reads;
  }
  // Doubtful input falls on the changing side: an empty text, or a select with a comment in front,
  // is not taken as reading.
  for (const char* changes : {"use information_schema", "set names latin1", "set autocommit=0", "call p()", "selection",
                              "/* c */ select 1", "-- c\nselect 1", "", "update image set name=''"}) {
    EXPECT_FALSE(OnlyReads(changes)) << changes;
  }
}

TEST(ConsoleText, LongInputIsSplitWithoutCuttingAStatement) {
  // Far beyond any buffer a console might once have used.
  std::string where = "update image set name='x' where id in (0";
  // The numbers 1 to 4999 with their commas add 23,888 characters to this one statement.
  for (int i = 1; i < 5000; ++i) where += "," + std::to_string(i);
  where += ")";
  std::string text = "select 1;\n" + where + ";\nselect 2";
  std::vector<std::string> statements = SplitStatements(PrepareConsoleText(text));
  ASSERT_EQ(statements.size(), 3u);
  // Equality with `where` also shows that the line break after "select 1;" is not carried into the
  // second statement.
  EXPECT_EQ(statements[1], where);
}

struct ApostropheCase {
  const char* name;
  std::string typed;
  std::string prepared;
};

class TypographicQuotes : public ::testing::TestWithParam<ApostropheCase> {};

TEST_P(TypographicQuotes, BecomePlainQuotes) { EXPECT_EQ(PrepareConsoleText(GetParam().typed), GetParam().prepared); }

// The single quotation marks are E2 80 98 and E2 80 99, the double ones E2 80 9C and E2 80 9D, so
// just the third byte tells them apart and the whole sequence has to match. The literals are
// broken around "a" because a hex escape would otherwise take that letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Console, TypographicQuotes,
    ::testing::Values(ApostropheCase{"RightQuote", "select \xE2\x80\x99M31\xE2\x80\x99", "select 'M31'"},
                      ApostropheCase{"LeftAndRight", "select \xE2\x80\x98M31\xE2\x80\x99", "select 'M31'"},
                      // "Ò" is C3 92 in UTF-8: its second byte is the code page's
                      // typographic apostrophe, which must not turn into a quote.
                      ApostropheCase{"LetterSharingTheByteKept", "select '\xC3\x92'", "select '\xC3\x92'"},
                      ApostropheCase{"OtherMarksKept",
                                     "select '\xE2\x80\x9C"
                                     "a"
                                     "\xE2\x80\x9D'",
                                     "select '\xE2\x80\x9C"
                                     "a"
                                     "\xE2\x80\x9D'"},
                      ApostropheCase{"TrailingWhiteSpaceGoes", "select 1; \n\t ", "select 1;"},
                      ApostropheCase{"LeadingWhiteSpaceStays", "  select 1", "  select 1"}),
    [](const ::testing::TestParamInfo<ApostropheCase>& info) { return info.param.name; });

// The id comes back as typed, with its quotes and any further parts, but without a trailing JOIN
// or RESUME; a quoted 'join' is an id. Leading comments are skipped here, unlike in OnlyReads.
// Statements that start no XA transaction give an empty text, as does "xa" alone.
TEST(Console, XaStartedId) {
  const struct {
    const char* statement;
    const char* id;
  } cases[] = {
      {"xa start 'x'", "'x'"},
      {"XA BEGIN 'a','b',7", "'a','b',7"},
      {"  xa\n start  X'41' join ", "X'41'"},
      {"xa start 'x' RESUME", "'x'"},
      {"/* c */ -- line\n# hash\nxa start 'y'", "'y'"},
      {"xa start 'join'", "'join'"},
      {"xa end 'x'", ""},
      {"xa rollback 'x'", ""},
      {"xastart 'x'", ""},
      {"select 'xa start'", ""},
      {"xa", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(XaStartedId(c.statement), c.id) << c.statement;
}

}  // namespace
