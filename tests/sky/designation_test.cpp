/*
 * Checks how catalogue designations are recognised in text. FindDesignation is lenient: it
 * searches free text and returns the first valid designation. ParseCompactDesignation accepts only
 * the exact form that CompactDesignation writes, and DisplayDesignation adds a blank for reading.
 * A Designation without a catalogue means nothing was found; it tests as false.
 */
#include "sky/designation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* text;
  SkyCatalogue catalogue;
  int number;
};

constexpr SkyCatalogue kNone = SkyCatalogue::kNone;
constexpr SkyCatalogue kNgc = SkyCatalogue::kNgc;
constexpr SkyCatalogue kIc = SkyCatalogue::kIc;
constexpr SkyCatalogue kM = SkyCatalogue::kMessier;
constexpr SkyCatalogue kC = SkyCatalogue::kCaldwell;

// Case, leading zeros, blanks and tabs between the parts, and surrounding text or brackets make no
// difference. Long names such as "Messier" lead to the same catalogue as the letter.
TEST(FindDesignation, ReadsTheFormsUsersType) {
  const Case cases[] = {
      {"M31", kM, 31},         {"M 31", kM, 31},           {"m031", kM, 31},
      {"Messier 31", kM, 31},  {"MESSIER31", kM, 31},      {"NGC 7000", kNgc, 7000},
      {"NGC7000", kNgc, 7000}, {"ngc 7000", kNgc, 7000},   {"NGC 0224", kNgc, 224},
      {"IC 434", kIc, 434},    {"ic434", kIc, 434},        {"C 20", kC, 20},
      {"c20", kC, 20},         {"Caldwell 20", kC, 20},    {"  M\t42  ", kM, 42},
      {"(M 1)", kM, 1},        {"Crab Nebula, M1", kM, 1}, {"Ω Nebula M 17", kM, 17},
      {"M 110", kM, 110},      {"C 109", kC, 109},
  };
  for (const Case& c : cases) {
    Designation found = FindDesignation(c.text);
    EXPECT_EQ(found.catalogue, c.catalogue) << c.text;
    EXPECT_EQ(found.number, c.number) << c.text;
  }
}

// First means the first valid one. In "M 310, NGC 224" the number 310 is beyond the Messier list,
// so the search goes on to NGC 224. "NGC 1530A" is passed over as well because of the letter after
// its number.
TEST(FindDesignation, TakesTheFirstOfSeveral) {
  const Case cases[] = {
      {"M 42, M 43", kM, 42},        {"NGC 2237 NGC 2244", kNgc, 2237},   {"IC 434 / B 33 / M 42", kIc, 434},
      {"M 310, NGC 224", kNgc, 224}, {"NGC 1530A, NGC 1530", kNgc, 1530},
  };
  for (const Case& c : cases) {
    Designation found = FindDesignation(c.text);
    EXPECT_EQ(found.catalogue, c.catalogue) << c.text;
    EXPECT_EQ(found.number, c.number) << c.text;
  }
}

// Neither a letter before the prefix ("SM 31") nor one after the number ("M31a") is allowed.
// Numbers start at 1 and end with the catalogue, so M 111, C 110, NGC 7841 and IC 5387 are
// refused. "M 1234567890123" does not fit a 32-bit integer and must be refused, not wrapped into a
// valid number.
TEST(FindDesignation, WantsAWholeToken) {
  for (const char* text : {"M 310", "NGC 70000", "M31a",    "NGC 1530A",
                           "SM 31", "Cr 399",    "Mel 22",  "M",
                           "NGC",   "M 0",       "IC 0",    "M 111",
                           "C 110", "NGC 7841",  "IC 5387", "M 1234567890123",
                           "M-31",  "Sh2-155",   "",        "Andromeda Galaxy",
                           "M3l"}) {
    EXPECT_FALSE(FindDesignation(text)) << text;
  }
}

// The compact form has one spelling per object: capitals, no blank, no leading zero. "m31" and
// "M031" are therefore refused here although FindDesignation reads them. An empty designation is
// written as an empty string.
TEST(CompactDesignation, RoundTripsAndRefusesOtherForms) {
  for (Designation designation :
       {Designation{kNgc, 224}, Designation{kIc, 5386}, Designation{kM, 31}, Designation{kC, 109}}) {
    EXPECT_EQ(ParseCompactDesignation(CompactDesignation(designation)), designation);
  }
  EXPECT_EQ(DisplayDesignation({kIc, 434}), "IC 434");
  EXPECT_EQ(CompactDesignation({}), "");
  for (const char* text : {"M 31", "m31", "M031", "NGC", "NGC12a", "X12", "", "M123456"})
    EXPECT_FALSE(ParseCompactDesignation(text)) << text;
  EXPECT_EQ(FindDesignation("anything").catalogue, kNone);
}

}  // namespace
