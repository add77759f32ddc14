/*
 * Tests the object catalogue in two ways. The first group looks things up in the program's own
 * data file through one shared instance, and depends on that file's content. The second writes
 * small files of its own and checks that a missing, damaged or empty one leaves a catalogue that
 * answers every lookup with nothing and explains itself in ErrorText. Lookup takes text as users
 * type it, Find takes a parsed designation, and ObjectsNamed searches the names. Results are
 * pointers, and null means not found.
 */
#include "sky/object_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace {

// A function-local static is built on first use and then shared by all tests that call this, so
// pointers from separate lookups can be compared. Tests with bad files create their own instance
// instead.
ObjectCatalogue& Catalogue() {
  static ObjectCatalogue catalogue(SKYFOLIO_OBJECT_CATALOGUE);
  return catalogue;
}

struct Expected {
  const char* text;
  const char* name;
  const char* constellation;
  const char* type;
};

// Different spellings and different catalogues lead to the same object: M 31 and NGC 224 are both
// the Andromeda Galaxy. With several designations in the text the first decides. An object may
// lack a name, as M 2 does, and still be found with its type and constellation.
TEST(ObjectCatalogue, LooksUpWhatUsersType) {
  const Expected cases[] = {
      {"M31", "Andromeda Galaxy", "And", "Galaxy"},
      {"M 31", "Andromeda Galaxy", "And", "Galaxy"},
      {"m031", "Andromeda Galaxy", "And", "Galaxy"},
      {"NGC224", "Andromeda Galaxy", "And", "Galaxy"},
      {"Messier 31", "Andromeda Galaxy", "And", "Galaxy"},
      {"M45", "Pleiades", "Tau", "Open Cluster"},
      {"C 20", "North America Nebula", "Cyg", "Emission Nebula"},
      {"Caldwell 20", "North America Nebula", "Cyg", "Emission Nebula"},
      {"C 14", "Double Cluster", "Per", "Star Field"},
      {"M 16", "Eagle Nebula", "Ser", "Nebula"},
      {"IC 434", "Horsehead Nebula", "Ori", "Emission Nebula"},
      {"NGC 2024", "Flame Nebula", "Ori", "Nebula"},
      {"M 42", "Great Orion Nebula", "Ori", "Emission Nebula"},
      {"M 1", "Crab Nebula", "Tau", "Supernova Remnant"},
      {"M 57", "Ring Nebula", "Lyr", "Planetary Nebula"},
      {"M 13", "Hercules Globular Cluster", "Her", "Globular Cluster"},
      {"C 99", "Coalsack Nebula", "Cru", "Dark Nebula"},
      {"M 40", "Winnecke 4", "UMa", "Double Star"},
      {"M 2", "", "Aqr", "Globular Cluster"},
      {"M 42, M 43", "Great Orion Nebula", "Ori", "Emission Nebula"},
      {"NGC 7000 IC 5070", "North America Nebula", "Cyg", "Emission Nebula"},
  };
  for (const Expected& c : cases) {
    const SkyObject* object = Catalogue().Lookup(c.text);
    // An assertion, not an expectation: it ends the test before the null pointer would be
    // dereferenced, and prints why the data could not be loaded.
    ASSERT_NE(object, nullptr) << c.text << ": " << Catalogue().ErrorText();
    EXPECT_EQ(object->name, c.name) << c.text;
    EXPECT_EQ(object->constellation, c.constellation) << c.text;
    EXPECT_EQ(object->type, c.type) << c.text;
  }
}

TEST(ObjectCatalogue, KeepsPositionAndSize) {
  const SkyObject* andromeda = Catalogue().Lookup("M 31");
  ASSERT_NE(andromeda, nullptr);
  // 00:42:44.35 +41:16:08.6 in the data.
  EXPECT_NEAR(andromeda->rightAscension, 10.6848, 1e-3);
  // Positions are in degrees. 00:42:44.35 is 2564.35 seconds of time, and at 240 per degree that
  // makes 10.6848; the declination of 41 degrees 16 minutes 8.6 seconds makes 41.2691.
  EXPECT_NEAR(andromeda->declination, 41.2691, 1e-3);
  // Each size value is optional, so all three are checked before they are dereferenced.
  ASSERT_TRUE(andromeda->majorAxis && andromeda->minorAxis && andromeda->positionAngle);
  EXPECT_DOUBLE_EQ(*andromeda->majorAxis, 177.83);
  EXPECT_DOUBLE_EQ(*andromeda->minorAxis, 69.66);
  EXPECT_DOUBLE_EQ(*andromeda->positionAngle, 35);
  // All designations of an object are kept, with the NGC number ahead of the Messier number.
  ASSERT_EQ(andromeda->designations.size(), 2u);
  EXPECT_EQ(andromeda->designations[0], (Designation{SkyCatalogue::kNgc, 224}));
  EXPECT_EQ(andromeda->designations[1], (Designation{SkyCatalogue::kMessier, 31}));

  // South of the equator and without a position angle.
  const SkyObject* horsehead = Catalogue().Lookup("IC 434");
  ASSERT_NE(horsehead, nullptr);
  EXPECT_LT(horsehead->declination, 0);
  // An absent angle stays empty. It must not become 0, which would be a valid direction.
  EXPECT_FALSE(horsehead->positionAngle);
}

// Covers numbers outside a catalogue, valid numbers without a usable row, and text with no
// designation. A plain name such as "Andromeda" finds nothing here because names are searched by
// ObjectsNamed.
TEST(ObjectCatalogue, FindsNothingForWhatItLacks) {
  // NGC 4505 and IC 573 repeat component rows (NGC 4496A, NGC 3058 NED02), which are left out.
  for (const char* text : {"M 310", "NGC 70000", "IC 9999", "NGC 4505", "IC 573", "", "Andromeda", "Mel 22",
                           // Rows the data marks as nonexistent.
                           "NGC 412", "IC 67", "IC 1064"}) {
    EXPECT_EQ(Catalogue().Lookup(text), nullptr) << text;
  }
  // Finding nothing is not an error; the text is reserved for trouble with the file.
  EXPECT_EQ(Catalogue().ErrorText(), "");
}

// Compares pointers, not content: a duplicate number must lead to the very same object, not to a
// copy that could differ.
TEST(ObjectCatalogue, DuplicatesLeadToTheirObject) {
  struct Pair {
    const char* duplicate;
    const char* object;
  };
  for (const Pair& pair :
       {Pair{"NGC 2244", "NGC 2239"}, Pair{"IC 2118", "NGC 1909"}, Pair{"M 102", "M 101"}, Pair{"IC 11", "NGC 281"}}) {
    const SkyObject* object = Catalogue().Lookup(pair.object);
    ASSERT_NE(object, nullptr) << pair.object;
    EXPECT_EQ(Catalogue().Lookup(pair.duplicate), object) << pair.duplicate;
  }
  EXPECT_EQ(Catalogue().Lookup("IC 2118")->name, "Witch Head Nebula");
}

// Goes through Find, so the numbers are tested without any text parsing.
TEST(ObjectCatalogue, EveryMessierAndCaldwellNumberIsThere) {
  for (int number = 1; number <= 110; ++number)
    EXPECT_NE(Catalogue().Find({SkyCatalogue::kMessier, number}), nullptr) << "M " << number;
  for (int number = 1; number <= 109; ++number)
    EXPECT_NE(Catalogue().Find({SkyCatalogue::kCaldwell, number}), nullptr) << "C " << number;
}

// The search ignores case and matches any part of the name, so "VEIL neb" finds both halves of the
// Veil Nebula. The order of the results is checked too, and no match gives an empty list.
TEST(ObjectCatalogue, FindsObjectsByPartOfTheirName) {
  std::vector<const SkyObject*> veils = Catalogue().ObjectsNamed("VEIL neb");
  ASSERT_EQ(veils.size(), 2u);
  EXPECT_EQ(veils[0]->name, "Western Veil Nebula");
  EXPECT_EQ(veils[1]->name, "Eastern Veil Nebula");
  std::vector<const SkyObject*> antennae = Catalogue().ObjectsNamed("antennae");
  EXPECT_EQ(antennae.size(), 2u);
  EXPECT_TRUE(Catalogue().ObjectsNamed("no such name anywhere").empty());
}

// Gives each test a folder of its own, so no broken file can reach another test.
class BrokenCatalogue : public ::testing::Test {
 protected:
  std::string Write(const std::string& content) {
    std::string path = folder.Join("sky_objects.tsv");
    // Opening the stream truncates the file, so a test may write several versions in turn under
    // one name. Binary mode keeps line ends and odd bytes as they are given.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  TempFolder folder;
};

// Nine fields separated by tabs: designations joined by commas, name, type, constellation, right
// ascension, declination, major axis, minor axis and position angle.
constexpr const char* kGoodLine =
    "NGC224,M31\tAndromeda Galaxy\tGalaxy\tAnd\t10.684792\t41.269056\t177.83\t69.66\t35\n";

// The constructor succeeds even without a file. Lookups then give nothing, Load returns 1, and the
// message names the path that was tried.
TEST_F(BrokenCatalogue, MissingFileIsReportedNotFatal) {
  ObjectCatalogue catalogue(folder.Join("nowhere.tsv"));
  EXPECT_EQ(catalogue.Lookup("M 31"), nullptr);
  EXPECT_TRUE(catalogue.ObjectsNamed("a").empty());
  EXPECT_EQ(catalogue.Load(), 1);
  EXPECT_EQ(catalogue.ErrorText(), "Unable to read the object catalogue '" + folder.Join("nowhere.tsv") + "'.");
}

// One bad line discards everything, including the good line before it, so users never work with
// half a catalogue. Each entry breaks one rule; a designation given to two objects counts as
// damage because a lookup would be ambiguous.
TEST_F(BrokenCatalogue, DamagedLineRejectsTheWholeFile) {
  const char* damaged[] = {
      "NGC224\tAndromeda Galaxy\tGalaxy\tAnd\t10.68\n",                    // too few fields
      "NGC224\tAndromeda Galaxy\tGalaxy\tAnd\tten\t41.2\t\t\t\n",          // not a number
      "NGC224\tAndromeda Galaxy\tGalaxy\tAnd\t10,68\t41.2\t\t\t\n",        // a decimal comma
      "NGC224\tAndromeda Galaxy\tGalaxy\tAnd\t10.68\t141.2\t\t\t\n",       // off the sky
      "M 31\tAndromeda Galaxy\tGalaxy\tAnd\t10.68\t41.2\t\t\t\n",          // not the file's form
      "NGC224\tAndromeda Galaxy\tGalaxy\tAnd\t10.68\t41.2\tbig\t\t\n",     // a broken axis
      "NGC598,M31\tTriangulum Galaxy\tGalaxy\tTri\t23.46\t30.66\t\t\t\n",  // M 31 twice
      "\x89PNG\r\n\x1a\n",                                                 // not text at all
  };
  int line = 0;
  for (const char* bad : damaged) {
    // Counts the cases from 1 to name the failing one. It has nothing to do with the line number
    // in the message below.
    SCOPED_TRACE(++line);
    ObjectCatalogue catalogue(Write(std::string("# header\n") + kGoodLine + bad));
    EXPECT_EQ(catalogue.Lookup("M 31"), nullptr);
    // After the failed lookup, Load must still report the failure.
    EXPECT_EQ(catalogue.Load(), 1);
    EXPECT_NE(catalogue.ErrorText().find("is damaged at line 3"), std::string::npos) << catalogue.ErrorText();
  }
}

// Lines starting with # are not objects. A file with nothing else is readable but useless, so it
// is reported as an error of its own.
TEST_F(BrokenCatalogue, EmptyFileHoldsNoObjects) {
  ObjectCatalogue catalogue(Write("# only a header\n"));
  EXPECT_EQ(catalogue.Lookup("M 31"), nullptr);
  EXPECT_NE(catalogue.ErrorText().find("holds no objects"), std::string::npos);
}

// The counterpart to the damaged files: the same header and good line load without the third line,
// so the rejections above are due to that line. Two designations still make only one object.
TEST_F(BrokenCatalogue, WellFormedFileLoads) {
  ObjectCatalogue catalogue(Write(std::string("# header\n") + kGoodLine));
  const SkyObject* object = catalogue.Lookup("M31");
  ASSERT_NE(object, nullptr) << catalogue.ErrorText();
  EXPECT_EQ(object->name, "Andromeda Galaxy");
  EXPECT_EQ(catalogue.Objects().size(), 1u);
}

TEST(ObjectCataloguePath, LiesInTheProgramFolder) {
  EXPECT_EQ(ObjectCataloguePath("/usr/lib/skyfolio"), "/usr/lib/skyfolio/sky_objects.tsv");
}

}  // namespace
