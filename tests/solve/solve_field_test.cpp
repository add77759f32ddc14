/*
 * Checks the parts around the solver that need no solver: the expected scale, the downsampling,
 * the command line, the reading of wcsinfo's report and the size of field an index covers. Inputs
 * are literal values, or small files written to a temporary folder, with results worked out
 * beforehand. The scale derived from equipment becomes a range in the request, which then appears
 * as options on the command line.
 */
#include "solve/solve_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/temp_folder.h"

namespace {

// Looks at the first occurrence of the option and the argument right after it. An empty value asks
// only whether the option is there.
bool Has(const std::vector<std::string>& arguments, const std::string& option, const std::string& value = "") {
  auto found = std::find(arguments.begin(), arguments.end(), option);
  if (found == arguments.end()) return false;
  return value.empty() || (found + 1 != arguments.end() && *(found + 1) == value);
}

}  // namespace

TEST(SolveField, ScaleFromEquipment) {
  struct Case {
    double pixel;
    double focal;
    int xRes;
    int width;
    double expected;  // 0: none
  } cases[] = {
      {3.76, 530, 6248, 6248, 1.4633},
      // The stored picture was halved: each pixel holds twice the sky.
      {3.76, 530, 6248, 3124, 2.9266},
      {5.4, 2000, 1000, 1000, 0.5569},
      {0, 530, 6248, 6248, 0},
      {3.76, 0, 6248, 6248, 0},
      {3.76, 530, 0, 6248, 0},
      {3.76, 530, 6248, 0, 0},
  };
  // The scale is 206.265 × pixel size / focal length × xRes / width, so 5.4 and 2000 give 0.5569.
  // The last four cases set one input at a time to 0, and each must give no value.
  for (const Case& c : cases) {
    const std::optional<double> scale = ExpectedArcsecPerPixel(c.pixel, c.focal, c.xRes, c.width);
    if (c.expected == 0) {
      EXPECT_FALSE(scale) << c.pixel << " " << c.focal << " " << c.xRes << " " << c.width;
    } else {
      ASSERT_TRUE(scale);
      EXPECT_NEAR(*scale, c.expected, 1e-4);
    }
  }
  // The range reaches 20 percent to each side.
  const ScaleHint hint = HintAround(2.0);
  EXPECT_DOUBLE_EQ(hint.low, 1.6);
  EXPECT_DOUBLE_EQ(hint.high, 2.4);
}

TEST(SolveField, DownsampleBringsTheLongerSideNear1500) {
  const std::pair<std::pair<int, int>, int> cases[] = {
      {{6000, 4000}, 4}, {{4000, 6000}, 4}, {{3000, 2000}, 2}, {{1500, 1000}, 1}, {{800, 600}, 1}, {{9000, 100}, 6},
  };
  // The longer side divided by 1500 gives 6000 → 4 and 9000 → 6, whatever the shorter side is.
  // Small pictures stay at 1, as a factor of 0 would make no sense.
  for (const auto& [size, factor] : cases) EXPECT_EQ(DownsampleFactor(size.first, size.second), factor);
}

TEST(SolveField, CommandArguments) {
  SolveFieldRequest request;
  // The file name starts with a dash and holds spaces, so it could be taken for an option or split
  // in two.
  request.picturePath = "/data/Images/-00042 my picture.png";
  request.width = 6000;
  request.height = 4000;
  request.workFolder = "/tmp/skyfolio-solve-x y";
  std::vector<std::string> arguments = SolveFieldArguments(request);
  EXPECT_EQ(arguments.front(), "solve-field");
  // The picture is one argument whatever its name holds, after the options' end.
  ASSERT_GE(arguments.size(), 2u);
  EXPECT_EQ(arguments.back(), request.picturePath);
  EXPECT_EQ(arguments[arguments.size() - 2], "--");
  for (const char* option : {"--crpix-center", "--no-tweak", "--no-plots", "--temp-axy", "--overwrite"}) {
    EXPECT_TRUE(Has(arguments, option)) << option;
  }
  EXPECT_TRUE(Has(arguments, "--new-fits", "none"));
  for (const char* output : {"--index-xyls", "--rdls", "--match", "--corr", "--solved"}) {
    EXPECT_TRUE(Has(arguments, output, "none")) << output;
  }
  EXPECT_TRUE(Has(arguments, "--cpulimit", "60"));
  EXPECT_TRUE(Has(arguments, "--downsample", "4"));
  EXPECT_TRUE(Has(arguments, "--dir", request.workFolder));
  EXPECT_TRUE(Has(arguments, "--temp-dir", request.workFolder));
  // Without a hint no scale limits are passed.
  EXPECT_FALSE(Has(arguments, "--scale-low"));
  // The solution's name does not depend on the picture's, so odd picture names cannot affect it.
  EXPECT_EQ(SolutionFilePath(request), "/tmp/skyfolio-solve-x y/picture.wcs");

  request.hint = HintAround(1.5);
  arguments = SolveFieldArguments(request);
  EXPECT_TRUE(Has(arguments, "--scale-units", "arcsecperpix"));
  // The values are compared as text, so 1.5 less 20 percent must be written as 1.2 without further
  // zeros.
  EXPECT_TRUE(Has(arguments, "--scale-low", "1.2"));
  EXPECT_TRUE(Has(arguments, "--scale-high", "1.8"));
}

TEST(SolveField, WcsinfoReport) {
  const char* report =
      "crpix0 3000.5\ncrpix1 2000.5\ncrval0 83.822\ncrval1 -5.391\nra_center 83.8221\ndec_center -5.39111\n"
      "orientation -37.512\npixscale 2.0013\nparity 1\nfieldw 200.13\nfieldh 133.42\nfieldunits arcminutes\n"
      "ra_center_hms 05:35:17.304\n";
  // ra_center_hms begins like ra_center, so names have to match whole. The crval0 line differs
  // slightly from ra_center, which would show if the wrong one were read.
  std::optional<WcsInfo> info = ParseWcsInfo(report);
  ASSERT_TRUE(info);
  EXPECT_DOUBLE_EQ(info->rightAscension, 83.8221);
  EXPECT_DOUBLE_EQ(info->declination, -5.39111);
  EXPECT_DOUBLE_EQ(info->orientation, -37.512);
  EXPECT_DOUBLE_EQ(info->arcsecPerPixel, 2.0013);
  EXPECT_EQ(info->parity, 1);
  EXPECT_DOUBLE_EQ(info->fieldWidth, 200.13);
  EXPECT_EQ(info->fieldUnits, "arcminutes");
  // A report that lacks the other values gives no result at all, not a half-filled one.
  EXPECT_FALSE(ParseWcsInfo("ra_center 83.8\ndec_center -5.4\n"));
  EXPECT_DOUBLE_EQ(FieldInArcminutes(2.5, "degrees"), 150);
  EXPECT_DOUBLE_EQ(FieldInArcminutes(90, "arcseconds"), 1.5);
  EXPECT_DOUBLE_EQ(FieldInArcminutes(12, "arcminutes"), 12);
}

TEST(SolveField, SmallestFieldTheIndexCovers) {
  TempFolder folder;
  auto writeIndex = [&](const std::string& name, const char* scaleCard) {
    std::string header;
    for (const std::string& card :
         {std::string("SIMPLE  =                    T"), std::string(scaleCard), std::string("END")}) {
      std::string padded = card;
      // A FITS header consists of 80-character cards without line breaks, padded with blanks to a
      // block of 2880 bytes.
      padded.resize(80, ' ');
      header += padded;
    }
    header.resize(2880, ' ');
    std::ofstream(folder.Join(name), std::ios::binary) << header;
  };
  // SCALE_L in radians: 1 degree, and 22 arc-minutes.
  writeIndex("index-4110.fits", "SCALE_L =      0.0174532925199 / Lower-bound index scale (radians).");
  // 0.0174532925199 radians × 180 / π × 60 is 60 arc-minutes.
  EXPECT_NEAR(*SmallestIndexedFieldArcmin({folder.Path()}), 60.0, 1e-6);
  writeIndex("index-4107.fits", "SCALE_L =     0.00639954059063 / Lower-bound index scale (radians).");
  // Both files are in the folder now, and the smaller of 60 and 22 counts.
  EXPECT_NEAR(*SmallestIndexedFieldArcmin({folder.Path()}), 22.0, 1e-3);
  EXPECT_FALSE(SmallestIndexedFieldArcmin({folder.Join("none")}));

  std::ofstream(folder.Join("astrometry.cfg")) << "cpulimit 300\n# add_path /nowhere\nadd_path /usr/share/astrometry\n"
                                               << "  add_path  /opt/index \nautoindex\n";
  // The commented-out line is ignored, and blanks around a path are removed.
  EXPECT_EQ(IndexFolders(folder.Join("astrometry.cfg")),
            (std::vector<std::string>{"/usr/share/astrometry", "/opt/index"}));

  EXPECT_EQ(FieldTooSmallMessage(14.2, 60.0),
            "This picture's field, about 14\u2032, is smaller than the installed sky index covers (60\u2032 and up).");
}
