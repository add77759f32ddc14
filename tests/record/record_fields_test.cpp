#include "record/record_fields.h"

#include <gtest/gtest.h>

#include "support/scoped_state.h"

namespace {

const std::string kEnye = "\xC3\x91";  // Ñ, two bytes

TEST(FieldLimit, CharactersAndStoredBytes) {
  const FieldLimit name{31, 31};
  EXPECT_TRUE(FitsLimit(std::string(31, 'a'), name));
  EXPECT_FALSE(FitsLimit(std::string(32, 'a'), name));
  std::string sixteenEnyes;
  for (int i = 0; i < 16; ++i) sixteenEnyes += kEnye;
  EXPECT_FALSE(FitsLimit(sixteenEnyes, name));   // 16 characters, 32 bytes
  EXPECT_FALSE(FitsLimit("<<<<<<<<<<<", name));  // 11 characters store as 33 bytes
  const FieldLimit catalogue{20, 31};
  EXPECT_FALSE(FitsLimit(std::string(21, 'a'), catalogue));
  EXPECT_TRUE(FitsLimit("<<<<<<<<<<", catalogue));  // 30 bytes
}

TEST(FieldLimit, CutsToWholeCharactersThatFit) {
  struct Case {
    std::string typed;
    FieldLimit limit;
    std::string kept;
  } cases[] = {
      {std::string(40, 'a'), {31, 31}, std::string(31, 'a')},
      {[] {
         std::string s;
         for (int i = 0; i < 20; ++i) s += kEnye;
         return s;
       }(),
       {31, 31},
       [] {
         std::string s;
         for (int i = 0; i < 15; ++i) s += kEnye;
         return s;
       }()},
      {"ab<cd", {31, 4}, "ab"},
      {"ab<cd", {31, 5}, "ab<"},
      {"ab<cd", {31, 6}, "ab<c"},
  };
  for (const Case& c : cases) {
    std::string kept = LimitTyped(c.typed, c.limit);
    EXPECT_EQ(kept, c.kept) << c.typed;
    EXPECT_TRUE(FitsLimit(kept, c.limit));
  }
}

TEST(FitEdit, KeepsAsMuchOfTheInsertionAsFits) {
  const FieldLimit limit{10, 10};
  struct Case {
    const char* previous;
    std::string edited;
    std::string kept;
  } cases[] = {
      {"abc", "abcd", "abcd"},                                     // fits
      {"abcdefghij", "abcdefghijk", "abcdefghij"},                 // typing at the limit
      {"abcdefgh", "abXYZWcdefgh", "abXYcdefgh"},                  // a paste into the middle
      {"calm night", std::string(30, 'x'), std::string(10, 'x')},  // replaced as a whole
      {"abcdefgh",
       "ab\xC3\x91\xC3\x91\xC3\x91"
       "cdefgh",
       "ab\xC3\x91"
       "cdefgh"},                              // whole characters
      {"abcdefgh", "ab<<cdefgh", "abcdefgh"},  // padding counts
      {"", std::string(30, 'y'), std::string(10, 'y')},
  };
  for (const Case& c : cases) {
    std::string kept = FitEdit(c.previous, c.edited, limit);
    EXPECT_EQ(kept, c.kept) << c.previous << " -> " << c.edited;
  }
  // Text set from elsewhere that is too long as it stands is cut to what fits.
  EXPECT_EQ(FitEdit(std::string(12, 'a'), std::string(12, 'a'), limit), std::string(10, 'a'));
}

TEST(TrimmedStoredValue, TrimsBeforeThePadding) {
  EXPECT_EQ(TrimmedStoredValue("  <M 42>\t"), " < M 42 > ");
  EXPECT_EQ(TrimmedStoredValue(" O'Brien "), "O'Brien");
  EXPECT_EQ(TrimmedStoredValue(" \r\n"), "");
}

TEST(OpticsText, EmptyForZeroAndLocaleFree) {
  ScopedLocale german("de_DE.UTF-8");
  EXPECT_EQ(OpticsIntText(0), "");
  EXPECT_EQ(OpticsIntText(127), "127");
  EXPECT_EQ(OpticsRatioText(0), "");
  EXPECT_EQ(OpticsRatioText(6.3f), "6.3");
}

TEST(PhaseOfMoonEntry, OutOfRangeShowsTheEmptyEntry) {
  for (int stored : {0, 3, 5}) EXPECT_EQ(PhaseOfMoonEntry(stored), stored);
  for (int stored : {-1, 6, 1000}) EXPECT_EQ(PhaseOfMoonEntry(stored), 0);
}

}  // namespace
