/*
 * Checks the FITS reader by round trip: a TestFits description is written into a temporary folder,
 * read back, and compared pixel by pixel as 16-bit levels or as the values those levels stand for.
 * Levels are addressed from the top of the picture, while the test values are listed in stored
 * order, so the row order decides where a value is expected. Damaged, cut and absurd files take
 * the other path, where the reader must refuse with a reason and leave the picture empty. The
 * remaining tests cover headers, literal file names and the name filter.
 */
#include "fits/fits_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>

#include "fits/fits_stretch.h"
#include "support/temp_folder.h"
#include "support/test_fits.h"

namespace {

// A failed write is recorded as a test failure but the path is still returned, because the fatal
// ASSERT macros cannot be used in a function that returns a value. The read that follows then
// normally fails as well.
std::string Written(const TempFolder& folder, const std::string& name, const TestFits& fits) {
  const std::string path = folder.Join(name);
  std::string error;
  EXPECT_TRUE(WriteTestFits(path, fits, error)) << error;
  return path;
}

/// The level at (x, y) of the picture, counted from its top.
std::uint16_t LevelAt(const FitsPicture& picture, int plane, int x, int y) { return picture.Row(plane, y)[x]; }

// Undoes the reader's mapping with the picture's own offset and scale. The result means nothing
// for a pixel at level 0 in a picture whose plainBlack is 1, since that level then marks a pixel
// without a value.
double ValueAt(const FitsPicture& picture, int plane, int x, int y) {
  return picture.offset + picture.scale * LevelAt(picture, plane, x, y);
}

// Types with at most 65536 different values fit the levels one to one, so their tolerance is 0 and
// plainBlack is 0. Wider types are scaled between their lowest and highest value onto levels 1 to
// 65535, which is 65534 steps, and the tolerance is about one step: for the 32-bit case 2100000 /
// 65534, or roughly 32.
TEST(FitsReader, EachPixelTypeKeepsItsValues) {
  struct Case {
    const char* what;
    int bitpix;
    double low, high;
    std::optional<double> bzero, bscale;
    double tolerance;
    std::uint16_t plainBlack, plainWhite;
  } const cases[] = {
      {"8-bit", 8, 0, 255, {}, {}, 0, 0, 255},
      {"signed 16-bit", 16, -32768, 32767, {}, {}, 0, 0, 65535},
      {"unsigned 16-bit by BZERO", 20, 0, 65535, {}, {}, 0, 0, 65535},
      {"32-bit", 32, -100000, 2000000, {}, {}, 2100000 / 65534.0, 1, 65535},
      {"32-bit float in 0..1", -32, 0.0, 1.0, {}, {}, 1 / 65534.0, 1, 65535},
      {"64-bit float", -64, -5.5, 1e6, {}, {}, 1e6 / 65534.0, 1, 65535},
      {"16-bit with BSCALE", 16, 0, 190, 100.0, 0.5, 190 / 65534.0, 1, 65535},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFits fits;
    fits.bitpix = c.bitpix;
    fits.width = 5;
    fits.height = 4;
    fits.values = GradientValues(5, 4, 1, c.low, c.high);
    // A gradient from 0 to 255 over 20 pixels falls between whole numbers, which integer storage
    // cannot hold, and a tolerance of 0 would then fail. The BSCALE case is left unrounded because
    // its stored numbers are (value - 100) / 0.5, so that 0 is stored as -200 and 190 as 180.
    if (c.bitpix > 0 && !c.bscale) {
      for (double& value : fits.values) value = std::round(value);
    }
    fits.bzero = c.bzero;
    fits.bscale = c.bscale;
    fits.texts = {{"ROWORDER", "TOP-DOWN"}};
    const std::string path = Written(folder, "type.fits", fits);
    FitsPicture picture;
    std::string reason;
    ASSERT_TRUE(ReadFitsPicture(path, picture, reason)) << reason;
    EXPECT_EQ(picture.width, 5);
    EXPECT_EQ(picture.height, 4);
    EXPECT_EQ(picture.planes, 1);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        // The extra 1e-9 leaves room for floating-point error in offset + scale * level where the
        // case itself allows none.
        EXPECT_NEAR(ValueAt(picture, 0, x, y), fits.values[y * 5 + x], c.tolerance + 1e-9) << x << "," << y;
      }
    }
    EXPECT_EQ(picture.plainBlack, c.plainBlack);
    EXPECT_EQ(picture.plainWhite, c.plainWhite);
  }
}

// Marks one corner of a 3x3 picture and looks for it after reading. Without the keyword the first
// stored row belongs at the bottom, y = 2; only TOP-DOWN, in either case of letters, puts it at y
// = 0.
TEST(FitsReader, RowOneIsTheBottomUnlessTheFileSaysTopDown) {
  struct Case {
    const char* rowOrder;  // nullptr: no keyword
    int markedRow;         // where the first stored row's mark ends
  } const cases[] = {{nullptr, 2}, {"BOTTOM-UP", 2}, {"TOP-DOWN", 0}, {"top-down", 0}};
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rowOrder ? c.rowOrder : "none");
    TestFits fits;
    fits.width = 3;
    fits.height = 3;
    fits.values.assign(9, 10);
    fits.values[0] = 60000;  // first pixel of the first stored row
    if (c.rowOrder) fits.texts = {{"ROWORDER", c.rowOrder}};
    FitsPicture picture;
    std::string reason;
    ASSERT_TRUE(ReadFitsPicture(Written(folder, "corner.fits", fits), picture, reason)) << reason;
    EXPECT_EQ(LevelAt(picture, 0, 0, c.markedRow), 60000);
    // With three rows, 2 - markedRow is the opposite edge, so a mark on the wrong side fails both
    // checks. The next check looks at the other end of the marked row and would catch a left-right
    // mirror.
    EXPECT_EQ(LevelAt(picture, 0, 0, 2 - c.markedRow), 10);
    EXPECT_EQ(LevelAt(picture, 0, 2, c.markedRow), 10);
    // The picture shown has the mark in the same corner.
    std::uint8_t rgb[3 * 3 * 3];
    StretchToRgb(picture, FitsStretch::kNone, rgb);
    // The byte index is (row * width + column) * 3. Without a stretch the level scales linearly,
    // 60000 * 255 / 65535 = 233.5, and the expected 233 follows from the exact 233.46; the
    // unmarked level 10 comes to 0.04 and so 0.
    EXPECT_EQ(rgb[(c.markedRow * 3) * 3], 233);  // 60000 of 65535
    EXPECT_EQ(rgb[((2 - c.markedRow) * 3) * 3], 0);
  }
}

TEST(FitsReader, AColourCubeGivesItsThreePlanesInOrder) {
  TempFolder folder;
  TestFits fits;
  fits.width = 2;
  fits.height = 2;
  fits.planes = 3;
  // Values run plane by plane, four pixels each for this 2x2 picture. A reader that took them as
  // interleaved colours would mix 100 and 2000 within one plane.
  fits.values = {100, 100, 100, 100, 2000, 2000, 2000, 2000, 30000, 30000, 30000, 30000};
  FitsPicture picture;
  std::string reason;
  ASSERT_TRUE(ReadFitsPicture(Written(folder, "cube.fits", fits), picture, reason)) << reason;
  ASSERT_EQ(picture.planes, 3);
  EXPECT_EQ(LevelAt(picture, 0, 1, 1), 100);
  EXPECT_EQ(LevelAt(picture, 1, 1, 1), 2000);
  EXPECT_EQ(LevelAt(picture, 2, 1, 1), 30000);
}

// A third axis of 3 means colour, but one of 4 is taken as a stack of separate frames: the result
// has one plane and holds the first two values, both 7.
TEST(FitsReader, ALongerThirdAxisShowsItsFirstFrame) {
  TempFolder folder;
  TestFits fits;
  fits.width = 2;
  fits.height = 1;
  fits.planes = 4;
  fits.values = {7, 7, 8, 8, 9, 9, 10, 10};
  FitsPicture picture;
  std::string reason;
  ASSERT_TRUE(ReadFitsPicture(Written(folder, "frames.fits", fits), picture, reason)) << reason;
  EXPECT_EQ(picture.planes, 1);
  EXPECT_EQ(LevelAt(picture, 0, 1, 0), 7);
}

/// A mosaic whose sites hold 100 (red), 200 (green) or 300 (blue) as the
/// RGGB pattern lays them out on the rows as stored.
std::vector<double> RggbMosaic(int width, int height) {
  std::vector<double> values;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows and columns count from 0, so red sits where both are even, blue where both are odd,
      // and green on the remaining half of the sites.
      const bool evenRow = y % 2 == 0, evenColumn = x % 2 == 0;
      values.push_back(evenRow && evenColumn ? 100 : (!evenRow && !evenColumn ? 300 : 200));
    }
  }
  return values;
}

// Each pattern and offset pair describes the same mosaic, so one expectation serves all. GRBG is
// the rows GR and BG; starting one column later gives RG and GB, which is RGGB. GBRG started one
// row later, and BGGR moved by one both ways, come to the same.
TEST(FitsReader, ABayerMosaicIsDemosaicedOnTheRowsAsStored) {
  struct Case {
    const char* what;
    const char* pattern;
    int xOffset, yOffset;
    const char* rowOrder;
  } const cases[] = {
      {"RGGB", "RGGB", 0, 0, "TOP-DOWN"},
      // An odd height: a pattern taken after the flip would swap red and blue.
      {"RGGB bottom-up", "RGGB", 0, 0, nullptr},
      {"GRBG moved one column", "GRBG", 1, 0, nullptr},
      {"GBRG moved one row", "GBRG", 0, 1, nullptr},
      {"BGGR moved both ways", "BGGR", 1, 1, "TOP-DOWN"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFits fits;
    fits.width = 6;
    fits.height = 5;
    fits.values = RggbMosaic(6, 5);
    fits.texts = {{"BAYERPAT", c.pattern}};
    if (c.rowOrder) fits.texts.push_back({"ROWORDER", c.rowOrder});
    fits.numbers = {{"XBAYROFF", c.xOffset}, {"YBAYROFF", c.yOffset}};
    FitsPicture picture;
    std::string reason;
    ASSERT_TRUE(ReadFitsPicture(Written(folder, "bayer.fits", fits), picture, reason)) << reason;
    ASSERT_EQ(picture.planes, 3);
    for (int y = 0; y < 5; ++y) {
      // All sites of a colour hold the same number, so averaging them must return exactly that
      // number everywhere. The loop therefore includes the borders, where a pixel has fewer
      // neighbours and a wrong divisor would show.
      for (int x = 0; x < 6; ++x) {
        ASSERT_EQ(LevelAt(picture, 0, x, y), 100) << x << "," << y;
        ASSERT_EQ(LevelAt(picture, 1, x, y), 200) << x << "," << y;
        ASSERT_EQ(LevelAt(picture, 2, x, y), 300) << x << "," << y;
      }
    }
  }
}

// Each missing colour is the mean of the nearest sites of that colour. At (1, 2) the reds to the
// left and right are 0 and 400, giving 200; at (1, 1) the four diagonal reds are 0, 0, 0 and 400,
// giving 100.
TEST(FitsReader, BilinearDemosaicAveragesTheNeighboursOfEachColour) {
  // A single bright red site in the middle of a dark RGGB mosaic.
  TempFolder folder;
  TestFits fits;
  fits.width = 5;
  fits.height = 5;
  fits.values.assign(25, 0);
  fits.values[2 * 5 + 2] = 400;  // (2, 2) is a red site
  fits.texts = {{"BAYERPAT", "RGGB"}, {"ROWORDER", "TOP-DOWN"}};
  FitsPicture picture;
  std::string reason;
  ASSERT_TRUE(ReadFitsPicture(Written(folder, "spot.fits", fits), picture, reason)) << reason;
  EXPECT_EQ(LevelAt(picture, 0, 2, 2), 400);
  EXPECT_EQ(LevelAt(picture, 0, 1, 2), 200);  // green site between two reds
  EXPECT_EQ(LevelAt(picture, 0, 1, 1), 100);  // blue site among four reds
  // The four green neighbours of the bright site are 0, so its own red value must not leak into
  // the green plane.
  EXPECT_EQ(LevelAt(picture, 1, 2, 2), 0);
}

// The range must come from finite values only: 0.25 becomes level 1 and 0.75 level 65535. Letting
// the infinity into the range would leave no usable scale for the other pixels.
TEST(FitsReader, NanAndInfinitePixelsHaveNoValue) {
  TempFolder folder;
  TestFits fits;
  fits.bitpix = -32;
  fits.width = 4;
  fits.height = 1;
  fits.values = {0.25, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0.75};
  FitsPicture picture;
  std::string reason;
  ASSERT_TRUE(ReadFitsPicture(Written(folder, "nan.fits", fits), picture, reason)) << reason;
  EXPECT_EQ(LevelAt(picture, 0, 0, 0), 1);
  EXPECT_EQ(LevelAt(picture, 0, 1, 0), 0);
  EXPECT_EQ(LevelAt(picture, 0, 2, 0), 0);
  EXPECT_EQ(LevelAt(picture, 0, 3, 0), 65535);
}

// With no finite value there is no lowest or highest to scale between, yet the file is still valid
// and must be read, as a full-sized picture of level 0.
TEST(FitsReader, APictureWithoutOneValueIsBlack) {
  TempFolder folder;
  TestFits fits;
  fits.bitpix = -64;
  fits.width = 300;
  fits.height = 200;
  fits.values.assign(300 * 200, std::numeric_limits<double>::quiet_NaN());
  FitsPicture picture;
  std::string reason;
  ASSERT_TRUE(ReadFitsPicture(Written(folder, "blank.fits", fits), picture, reason)) << reason;
  ASSERT_EQ(picture.levels.size(), 300u * 200u);
  // The fatal check stops at the first bad pixel instead of reporting up to 60000 of them.
  for (std::uint16_t level : picture.levels) ASSERT_EQ(level, 0);
}

TEST(FitsReader, TheImageMayBeAnExtensionOrTileCompressed) {
  TempFolder folder;
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "extension");
    TestFits fits;
    fits.inExtension = true;
    fits.compressed = compressed;
    fits.width = 40;
    fits.height = 30;
    fits.values = GradientValues(40, 30, 1, 0, 1199);
    // FILTER stands in both headers and OBJECT only in the primary one. The merged header must
    // take OBJECT from the primary and let the image's own FILTER, Ha, win over L.
    fits.primaryTexts = {{"OBJECT", "M 42"}, {"FILTER", "L"}};
    fits.texts = {{"FILTER", "Ha"}};
    const std::string path = Written(folder, compressed ? "master.fits.fz" : "master.fits", fits);
    FitsPicture picture;
    std::string reason;
    ASSERT_TRUE(ReadFitsPicture(path, picture, reason)) << reason;
    EXPECT_EQ(picture.width, 40);
    EXPECT_EQ(picture.height, 30);
    // Bottom-up: the last stored row is the top one.
    EXPECT_EQ(LevelAt(picture, 0, 39, 0), 1199);
    const std::optional<FitsHeader> header = ReadFitsHeader(path);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->at("OBJECT"), "M 42");
    EXPECT_EQ(header->at("FILTER"), "Ha");
  }
}

// Both files exist and differ in size, so the width tells which was opened: 2 for the file with
// brackets in its name, 7 for the extension of m42.fits.
TEST(FitsReader, AFileNameIsTakenLiterally) {
  TempFolder folder;
  TestFits small;
  small.width = 2;
  small.height = 2;
  small.values = {1, 2, 3, 4};
  // Extended syntax would read "m42.fits" and its second unit; the file is
  // another one.
  const std::string bracketed = Written(folder, "m42.fits[1]", small);
  TestFits other;
  other.inExtension = true;
  other.width = 7;
  other.height = 7;
  Written(folder, "m42.fits", other);
  FitsPicture picture;
  std::string reason;
  ASSERT_TRUE(ReadFitsPicture(bracketed, picture, reason)) << reason;
  EXPECT_EQ(picture.width, 2);

  // No file has any of these exact names, but interpreting the suffixes could lead to one that
  // exists. Both the picture and the header reader must refuse them.
  EXPECT_FALSE(ReadFitsPicture(folder.Join("m42.fits[1][2]"), picture, reason));
  EXPECT_FALSE(ReadFitsPicture(folder.Join("m42.fits+1"), picture, reason));
  EXPECT_FALSE(ReadFitsHeader(folder.Join("m42.fits[1]+0")));
}

TEST(FitsReader, BrokenOrAbsurdFilesAreRefusedWithTheReason) {
  TempFolder folder;
  TestFits good;
  good.width = 64;
  good.height = 64;
  good.values = GradientValues(64, 64, 1, 0, 4000);
  const std::string goodPath = Written(folder, "good.fits", good);
  const std::string goodBytes = ReadWholeFile(goodPath);
  // Guarantees that the cuts below, at 100, 2880 and 3880 bytes, really shorten the file. FITS
  // files are built from blocks of 2880 bytes.
  ASSERT_GT(goodBytes.size(), 2880u * 2);

  // Builds a file from literal header cards, so that it can state things a proper writer would
  // not. The data length is given separately and need not agree with the axes.
  auto raw = [&](const std::string& name, std::vector<std::string> cards, long long dataBytes, bool end = true) {
    const std::string path = folder.Join(name);
    WriteRawFits(path, cards, dataBytes, end);
    return path;
  };
  auto bytes = [&](const std::string& name, const std::string& content) {
    const std::string path = folder.Join(name);
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before the reader opens the path.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  };
  // A fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(22);
  std::string noise(5000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::vector<std::string> simple = {"SIMPLE  =                    T", "BITPIX  =                   16"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> cards = simple;
    cards.insert(cards.end(), more.begin(), more.end());
    return cards;
  };

  struct Case {
    const char* what;
    std::string path;
  } const cases[] = {
      {"missing", folder.Join("none.fits")},
      {"empty", bytes("empty.fits", "")},
      {"random bytes", bytes("noise.fits", noise)},
      {"cut in the header", bytes("cut1.fits", goodBytes.substr(0, 100))},
      {"cut after the header", bytes("cut2.fits", goodBytes.substr(0, 2880))},
      {"cut in the data", bytes("cut3.fits", goodBytes.substr(0, 2880 + 1000))},
      {"header without END",
       raw("noend.fits",
           with({"NAXIS   =                    2", "NAXIS1  =                   10", "NAXIS2  =                   10"}),
           200, false)},
      {"absurd NAXIS", raw("naxis.fits", with({"NAXIS   =                  999"}), 0)},
      {"negative NAXIS", raw("negative.fits", with({"NAXIS   =                   -1"}), 0)},
      {"wrong BITPIX",
       raw("bitpix.fits",
           {"SIMPLE  =                    T", "BITPIX  =                   12", "NAXIS   =                    2",
            "NAXIS1  =                    2", "NAXIS2  =                    2"},
           8)},
      {"axis too long",
       raw("long.fits",
           with({"NAXIS   =                    2", "NAXIS1  =                70000", "NAXIS2  =                    1"}),
           140000)},
      {"too many pixels",
       raw("huge.fits",
           with({"NAXIS   =                    2", "NAXIS1  =                20000", "NAXIS2  =                20000"}),
           0)},
      {"absurd axis",
       raw("absurd.fits",
           with({"NAXIS   =                    2", "NAXIS1  =        9999999999999", "NAXIS2  =        9999999999999"}),
           0)},
      {"data the file lacks",
       raw("short.fits",
           with({"NAXIS   =                    2", "NAXIS1  =                  100", "NAXIS2  =                  100"}),
           100 * 100 * 2 - 1)},
      {"no image", raw("noimage.fits", with({"NAXIS   =                    0"}), 0)},
      {"empty axis",
       raw("zero.fits",
           with({"NAXIS   =                    2", "NAXIS1  =                    0", "NAXIS2  =                    5"}),
           0)},
  };
  // A refusal must do three things: begin the reason with the fixed text and the path, add a cause
  // after it, and leave the picture with no levels and no width, so that a caller never sees a
  // half-filled one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FitsPicture picture;
    std::string reason;
    EXPECT_FALSE(ReadFitsPicture(c.path, picture, reason));
    EXPECT_EQ(reason.rfind("Cannot read the FITS file '" + c.path + "': ", 0), 0u) << reason;
    EXPECT_GT(reason.size(), ("Cannot read the FITS file '" + c.path + "': ").size());
    EXPECT_TRUE(picture.levels.empty());
    EXPECT_EQ(picture.width, 0);
  }

  // The exact size still reads: the check is not off by one.
  FitsPicture picture;
  std::string reason;
  // 100 x 100 pixels of 16 bits need 20000 bytes. The case above supplies 19999 and is refused;
  // this one supplies all of them and must be read.
  EXPECT_TRUE(ReadFitsPicture(
      raw("exact.fits",
          with({"NAXIS   =                    2", "NAXIS1  =                  100", "NAXIS2  =                  100"}),
          100 * 100 * 2),
      picture, reason))
      << reason;
}

TEST(FitsReader, RandomDamageNeverCrashes) {
  TempFolder folder;
  TestFits good;
  good.bitpix = -32;
  good.width = 32;
  good.height = 16;
  good.planes = 3;
  good.values = GradientValues(32, 16, 3, 0, 1);
  good.texts = {{"BAYERPAT", "RGGB"}, {"OBJECT", "M 31"}};
  const std::string original = ReadWholeFile(Written(folder, "good.fits", good));
  std::mt19937 random(2202);
  const std::string path = folder.Join("damaged.fits");
  int read = 0;
  for (int round = 0; round < 300; ++round) {
    std::string damaged = original;
    const int changes = 1 + static_cast<int>(random() % 8);
    for (int change = 0; change < changes; ++change) {
      // Mostly in the header, where the damage changes what is read.
      const std::size_t at = random() % (random() % 4 == 0 ? damaged.size() : 2880);
      // Three times in four the new byte is one of 15 characters common in header cards, which
      // tends to produce plausible but wrong numbers and keywords; otherwise it is an arbitrary
      // byte.
      damaged[at] = static_cast<char>(random() % 4 == 0 ? random() : "0123456789 -=E'"[random() % 15]);
    }
    // About one round in five also cuts the file to a random shorter length, which may be 0.
    if (random() % 5 == 0) damaged.resize(random() % damaged.size());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    FitsPicture picture;
    std::string reason;
    if (ReadFitsPicture(path, picture, reason)) {
      ++read;
      // Damage may change the axes, so no fixed size can be expected. What must hold is that the
      // buffer matches the dimensions reported, because later code indexes it by them.
      EXPECT_EQ(picture.levels.size(), static_cast<std::size_t>(picture.width) * picture.height * picture.planes);
    } else {
      EXPECT_FALSE(reason.empty());
    }
    // The result does not matter here; the call only has to return on damaged input.
    ReadFitsHeader(path);
  }
  // Some damage falls where it does no harm.
  EXPECT_GT(read, 0);
}

// Only the ending counts, in any case of letters, and .fz is enough by itself. A bare "fits" has
// no dot and .gz is not accepted, even after .fits.
TEST(FitsReader, FitsFileNames) {
  for (const char* name : {"m42.fit", "M42.FITS", "a.fts", "master.fits.fz", "x.Fz"}) {
    EXPECT_TRUE(IsFitsFileName(name)) << name;
  }
  for (const char* name : {"m42.png", "fits", "m42.fits.gz", "m42.fitsx", "m42."}) {
    EXPECT_FALSE(IsFitsFileName(name)) << name;
  }
}

}  // namespace
