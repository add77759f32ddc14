/*
 * Feeds timed key presses to a type-ahead prefix and looks up the first entry that starts with it.
 * The times are handed in with the keys, so pauses are tested without waiting. A second test calls
 * the lookup alone, for letters beyond ASCII and for empty input.
 */
#include "controls/type_ahead_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

// The expected indexes below count into this list from 0, so a new entry belongs at the end. Ma
// finds nothing although CMa contains it.
const std::vector<std::string> kConstellations = {"And", "Aql", "CMa", "Cam", "Cas", "Oct", "Oph",
                                                  "Ori", "Pav", "Sco", "Sct", "UMa", "UMi", "None"};

struct KeyCase {
  const char* name;
  std::vector<std::pair<const char*, int>> keys;  // character and milliseconds since the first key
  std::string prefix;
  // Index into kConstellations, or -1 when nothing matches.
  int entry;
};

TEST(TypeAhead, KeysBuildAPrefixThatFindsTheFirstMatchingEntry) {
  const KeyCase cases[] = {
      {"one letter finds the first entry with it", {{"O", 0}}, "O", 5},
      {"letters in quick succession narrow it", {{"O", 0}, {"r", 300}}, "Or", 7},
      {"case is ignored", {{"o", 0}, {"R", 300}, {"I", 600}}, "oRI", 7},
      {"the prefix counts from the start", {{"M", 0}, {"a", 100}}, "Ma", -1},
      {"a pause starts a new prefix", {{"O", 0}, {"S", 1500}}, "S", 9},
      {"a pause is measured from the last key", {{"S", 0}, {"c", 900}, {"t", 1800}}, "Sct", 10},
      {"exactly the pause still continues", {{"U", 0}, {"M", 1000}, {"i", 2000}}, "UMi", 12},
      {"no entry matches", {{"X", 0}}, "X", -1},
      {"a non-ASCII letter", {{"\xC3\xA9", 0}}, "\xC3\xA9", -1},
  };
  const TypeAhead::Clock::time_point start = TypeAhead::Clock::now();
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TypeAhead typeAhead;
    // The gap to the previous key decides: t at 1800 ms still extends Sc because c came at 900.
    for (const auto& [key, at] : c.keys) typeAhead.Add(key, start + milliseconds(at));
    EXPECT_EQ(typeAhead.Prefix(), c.prefix);
    EXPECT_EQ(FirstEntryStartingWith(kConstellations, typeAhead.Prefix()), c.entry);
  }
}

TEST(TypeAhead, MatchingIgnoresCaseBeyondAscii) {
  const std::vector<std::string> entries = {"Nebula", "\xC3\x89toile", "Ecole"};  // Étoile
  EXPECT_EQ(FirstEntryStartingWith(entries, "\xC3\xA9t"), 1);                     // ét
  EXPECT_EQ(FirstEntryStartingWith(entries, "e"), 2);
  EXPECT_EQ(FirstEntryStartingWith({"Ecole"}, "\xC3\xA9"), -1);  // an accent is not ignored
  // A prefix longer than the entry does not match, and an empty one gives -1 rather than entry 0.
  EXPECT_EQ(FirstEntryStartingWith(entries, "Nebulae"), -1);
  EXPECT_EQ(FirstEntryStartingWith(entries, ""), -1);
  EXPECT_EQ(FirstEntryStartingWith({}, "a"), -1);
}

}  // namespace
