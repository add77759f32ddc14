/*
 * Checks how text typed into a record's fields is held to a limit and how stored values become
 * display text. A limit pairs the characters typed with the characters stored, where an angle
 * bracket counts as three because it gets a space on both sides.
 */
#include "record/record_fields.h"

#include <gtest/gtest.h>

#include "support/scoped_state.h"

namespace {

// Letters of several bytes expose a limit counted in bytes, which would stop after 15 of these
// instead of 31.
const std::string kEnye = "\xC3\x91";   // Ñ, two bytes
const std::string kOmega = "\xCE\xA9";  // Ω, two bytes

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(FieldLimit, CountsCharactersInAnyLanguage) {
  const FieldLimit name{31, 31};
  for (const std::string& letter : {std::string("a"), kEnye, kOmega, std::string("\xF0\x9F\x94\xAD")}) {
    EXPECT_TRUE(FitsLimit(Repeat(letter, 31), name)) << letter;
    EXPECT_FALSE(FitsLimit(Repeat(letter, 32), name)) << letter;
  }
  // The literal is split because a hex escape takes in all hex digits that follow, so the a of
  // "and" would join it.
  EXPECT_TRUE(
      FitsLimit("\xC3\x91"
                "and\xC3\xBA",
                name));
  EXPECT_FALSE(FitsLimit("<<<<<<<<<<<", name));  // 11 characters store as 33
  const FieldLimit catalogue{20, 31};
  EXPECT_FALSE(FitsLimit(std::string(21, 'a'), catalogue));
  EXPECT_TRUE(FitsLimit("<<<<<<<<<<", catalogue));  // stored as 30
  EXPECT_TRUE(FitsLimit(Repeat(kOmega, 20), catalogue));
  EXPECT_FALSE(FitsLimit(Repeat(kOmega, 21), catalogue));
  EXPECT_TRUE(FitsLimit(Repeat("<", 10) + kOmega, catalogue));            // stored as 31
  EXPECT_FALSE(FitsLimit(Repeat("<", 10) + kOmega + kOmega, catalogue));  // stored as 32
}

// Characters are taken from the front until one would pass either limit, and nothing after it is
// tried. With 4 stored, ab uses 2 and the bracket needs 3, so c is dropped too.
TEST(FieldLimit, CutsToWholeCharactersThatFit) {
  struct Case {
    std::string typed;
    FieldLimit limit;
    std::string kept;
  } cases[] = {
      {std::string(40, 'a'), {31, 31}, std::string(31, 'a')},
      {Repeat(kEnye, 20), {31, 31}, Repeat(kEnye, 20)},
      {Repeat(kOmega, 40), {31, 31}, Repeat(kOmega, 31)},
      {"ab<cd", {31, 4}, "ab"},
      {"ab<cd", {31, 5}, "ab<"},
      {"ab<cd", {31, 6}, "ab<c"},
      {kOmega + kOmega + "<" + kOmega, {31, 5}, kOmega + kOmega + "<"},
  };
  for (const Case& c : cases) {
    std::string kept = LimitTyped(c.typed, c.limit);
    EXPECT_EQ(kept, c.kept) << c.typed;
    EXPECT_TRUE(FitsLimit(kept, c.limit));
  }
}

// The text shared with the old value at both ends stays, and only the part between is shortened.
// Eight old characters leave room for 2 of 10, so XYZW becomes XY, while a bracket needs 3 and is
// left out.
TEST(FitEdit, KeepsAsMuchOfTheInsertionAsFits) {
  const FieldLimit limit{10, 10};
  struct Case {
    const char* previous;
    std::string edited;
    std::string kept;
  } cases[] = {
      {"abc", "abcd", "abcd"},                                                               // fits
      {"abcdefghij", "abcdefghijk", "abcdefghij"},                                           // typing at the limit
      {"abcdefgh", "abXYZWcdefgh", "abXYcdefgh"},                                            // a paste into the middle
      {"calm night", std::string(30, 'x'), std::string(10, 'x')},                            // replaced as a whole
      {"abcdefgh", "ab" + Repeat(kEnye, 3) + "cdefgh", "ab" + Repeat(kEnye, 2) + "cdefgh"},  // whole characters
      {"abcdefgh", "ab<<cdefgh", "abcdefgh"},                                                // padding counts
      {"", std::string(30, 'y'), std::string(10, 'y')},
  };
  for (const Case& c : cases) {
    std::string kept = FitEdit(c.previous, c.edited, limit);
    EXPECT_EQ(kept, c.kept) << c.previous << " -> " << c.edited;
  }
  // Text set from elsewhere that is too long as it stands is cut to what fits.
  EXPECT_EQ(FitEdit(std::string(12, 'a'), std::string(12, 'a'), limit), std::string(10, 'a'));
}

// Trimming after the padding would remove the outer spaces that belong to the brackets.
TEST(TrimmedStoredValue, TrimsBeforeThePadding) {
  EXPECT_EQ(TrimmedStoredValue("  <M 42>\t"), " < M 42 > ");
  EXPECT_EQ(TrimmedStoredValue(" O'Brien "), "O'Brien");
  EXPECT_EQ(TrimmedStoredValue(" \r\n"), "");
}

TEST(OpticsText, EmptyForZeroAndLocaleFree) {
  // German uses a decimal comma, so a ratio formatted by the C locale would read 6,3.
  ScopedLocale german("de_DE.UTF-8");
  EXPECT_EQ(OpticsIntText(0), "");
  EXPECT_EQ(OpticsIntText(127), "127");
  EXPECT_EQ(OpticsRatioText(0), "");
  EXPECT_EQ(OpticsRatioText(6.3f), "6.3");
}

// Valid entries run from 0 to 5; a stored number on either side of that falls back to 0.
TEST(PhaseOfMoonEntry, OutOfRangeShowsTheEmptyEntry) {
  for (int stored : {0, 3, 5}) EXPECT_EQ(PhaseOfMoonEntry(stored), stored);
  for (int stored : {-1, 6, 1000}) EXPECT_EQ(PhaseOfMoonEntry(stored), 0);
}

}  // namespace
