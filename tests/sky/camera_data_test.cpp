/*
 * Reads camera data back from small pictures written with known EXIF values, then from files that
 * are plain, missing, cut short or overwritten. ReadCameraData must return what it can and
 * otherwise an empty result, without throwing. The tests carry its values on into CaptureDateOf
 * and ExposureText, so the path from file to displayed text is covered too. The last tests check
 * ExposureText alone, with numbers and under a locale that writes a decimal comma.
 */
#include "sky/camera_data.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>

#include <fstream>
#include <string>

#include "support/scoped_state.h"
#include "support/temp_folder.h"
#include "support/test_pictures.h"

namespace {

class CameraDataFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { wxInitAllImageHandlers(); }

  std::string Write(const std::string& name, const TestExif& exif) {
    const std::string path = folder.Join(name);
    EXPECT_TRUE(WriteTestPictureWithExif(PatternPicture(64, 48), path, exif)) << path;
    return path;
  }

  // The stream is a temporary, destroyed at the end of its statement, so the file is flushed and
  // closed before the path is returned. Binary mode keeps the bytes exactly as given.
  std::string WriteBytes(const std::string& name, const std::string& bytes) {
    const std::string path = folder.Join(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Declared before the folder, so it is constructed first and destroyed last; the toolkit stays
  // initialised while the folder is cleaned up.
  wxInitializer toolkit;
  TempFolder folder;
};

TEST_F(CameraDataFile, ReadsTheCamerasRecordFromJpeg) {
  // The exposure is a fraction: 30 over 1 is 30 seconds. The blanks around the model must be gone
  // after reading. 01:15 on the 9th still belongs to the night of the 8th.
  const std::string path = Write("night.jpg", {"2024:04:09 01:15:42", 30, 1, 1600, "  Canon EOS 6D  "});
  const auto data = ReadCameraData(path);
  ASSERT_TRUE(data);
  ASSERT_TRUE(data->taken);
  EXPECT_TRUE(data->taken->date == (CivilDate{2024, 4, 9}));
  EXPECT_EQ(data->taken->hour, 1);
  EXPECT_EQ(data->taken->minute, 15);
  EXPECT_EQ(data->taken->second, 42);
  EXPECT_TRUE(CaptureDateOf(*data->taken) == (CivilDate{2024, 4, 8}));
  ASSERT_TRUE(data->exposureSeconds);
  EXPECT_DOUBLE_EQ(*data->exposureSeconds, 30.0);
  EXPECT_EQ(data->iso, 1600);
  EXPECT_EQ(data->model, "Canon EOS 6D");
  EXPECT_EQ(ExposureText(data->iso, data->exposureSeconds), "ISO 1600, Exp 30.0 sec");
}

TEST_F(CameraDataFile, ReadsTheCamerasRecordFromTiff) {
  // 10 over 1250 is 0.008 s, which must come out as 1/125. The unreduced fraction shows that the
  // text is worked out from the value, not copied from numerator and denominator.
  const std::string path = Write("sun.tif", {"2024:04:08 13:05:00", 10, 1250, 800, "ZWO ASI183MC"});
  const auto data = ReadCameraData(path);
  ASSERT_TRUE(data);
  ASSERT_TRUE(data->taken);
  EXPECT_TRUE(CaptureDateOf(*data->taken) == (CivilDate{2024, 4, 8}));
  EXPECT_EQ(data->model, "ZWO ASI183MC");
  EXPECT_EQ(ExposureText(data->iso, data->exposureSeconds), "ISO 800, Exp 1/125 sec");
}

TEST_F(CameraDataFile, TakesWhatThereIs) {
  // An empty date, an exposure of 0 over 1 and an ISO of 0 all read as absent, yet the model alone
  // is enough for a result.
  const auto data = ReadCameraData(Write("model.jpg", {"", 0, 1, 0, "Nikon Z 6"}));
  ASSERT_TRUE(data);
  EXPECT_FALSE(data->taken);
  EXPECT_FALSE(data->exposureSeconds);
  EXPECT_FALSE(data->iso);
  EXPECT_EQ(data->model, "Nikon Z 6");

  // A camera whose clock was never set writes zeros.
  const auto unset = ReadCameraData(Write("unset.jpg", {"0000:00:00 00:00:00", 1, 60, 0, ""}));
  ASSERT_TRUE(unset);
  EXPECT_FALSE(unset->taken);
  EXPECT_EQ(ExposureText(unset->iso, unset->exposureSeconds), "Exp 1/60 sec");
}

// Every kind of failure looks the same to the caller: an empty result, whether the file is absent,
// a folder, empty, not a picture, or a picture without a camera record.
TEST_F(CameraDataFile, NothingWithoutTheCamerasRecord) {
  const std::string plainJpeg = folder.Join("plain.jpg");
  ASSERT_TRUE(WriteTestPicture(PatternPicture(32, 32), plainJpeg));
  EXPECT_FALSE(ReadCameraData(plainJpeg));
  const std::string png = folder.Join("plain.png");
  ASSERT_TRUE(WriteTestPicture(PatternPicture(32, 32), png));
  EXPECT_FALSE(ReadCameraData(png));
  EXPECT_FALSE(ReadCameraData(folder.Join("missing.jpg")));
  EXPECT_FALSE(ReadCameraData(folder.Path()));  // a folder
  EXPECT_FALSE(ReadCameraData(WriteBytes("empty.jpg", "")));
  EXPECT_FALSE(ReadCameraData(WriteBytes("text.jpg", "not a picture at all")));
  // A JPEG start and an EXIF segment whose TIFF header is garbage.
  const std::string broken = std::string(
                                 "\xFF\xD8\xFF\xE1\x00\x10"
                                 "Exif\0\0",
                                 12) +
                             "IIxx\x01\x02\x03\x04";
  // The explicit length 12 keeps the zero bytes, at which a plain C string would end. The literal
  // is split before "Exif" because the E would otherwise be read as a further hex digit of \x10.
  // The segment length of 16 is correct: 2 length bytes, 6 of "Exif\0\0" and 8 of garbage.
  EXPECT_FALSE(ReadCameraData(WriteBytes("broken.jpg", broken)));
}

TEST_F(CameraDataFile, BrokenFilesNeverThrowOrCrash) {
  const std::string whole = ReadWholeFile(Write("whole.jpg", {"2024:04:09 01:15:42", 30, 1, 1600, "Canon EOS 6D"}));
  // Guarantees that every cut below really shortens the file and that the overwritten positions,
  // 398 at the highest, exist.
  ASSERT_GT(whole.size(), 600u);
  // Cut short anywhere in the header segments, and with bytes overwritten there.
  for (std::size_t length = 0; length < 600; length += 3) {
    const std::string cut = WriteBytes("cut.jpg", whole.substr(0, length));
    EXPECT_NO_THROW(ReadCameraData(cut)) << length;
  }
  // Starts at 2 to leave the two-byte JPEG start intact, so the reader gets past it. The exclusive
  // or with a nonzero value changes the byte every time, and the following 0xFF is the byte that
  // introduces a JPEG marker. Only the absence of an exception is checked, since some damage may
  // leave readable data.
  for (std::size_t at = 2; at < 400; at += 5) {
    std::string damaged = whole;
    damaged[at] = static_cast<char>(damaged[at] ^ 0xA5);
    damaged[at + 1] = '\xFF';
    const std::string path = WriteBytes("damaged.jpg", damaged);
    EXPECT_NO_THROW(ReadCameraData(path)) << at;
  }
}

// Exposures below one second become 1/n with n rounded: 0.0166 s gives 60.24 and so 1/60. From one
// second up they are written with one decimal. A missing, zero or negative part is dropped
// together with its comma, so both missing gives an empty text.
TEST(ExposureText, Table) {
  struct Case {
    std::optional<long> iso;
    std::optional<double> seconds;
    const char* expected;
  };
  const Case cases[] = {
      {1600, 0.008, "ISO 1600, Exp 1/125 sec"},
      {800, 30.0, "ISO 800, Exp 30.0 sec"},
      {std::nullopt, 0.008, "Exp 1/125 sec"},
      {800, std::nullopt, "ISO 800"},
      {std::nullopt, std::nullopt, ""},
      {800, 1.0, "ISO 800, Exp 1.0 sec"},
      {400, 2.5, "ISO 400, Exp 2.5 sec"},
      {100, 1.0 / 30, "ISO 100, Exp 1/30 sec"},
      {200, 0.5, "ISO 200, Exp 1/2 sec"},
      {3200, 1.0 / 3, "ISO 3200, Exp 1/3 sec"},
      {100, 0.000125, "ISO 100, Exp 1/8000 sec"},
      {6400, 0.0166, "ISO 6400, Exp 1/60 sec"},
      {800, 0.0667, "ISO 800, Exp 1/15 sec"},  // 1/t is 14.99: rounded, not cut
      {0, 0.0, ""},
      {-1, -2.0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExposureText(c.iso, c.seconds), c.expected) << c.expected;
  }
}

TEST(ExposureText, DecimalPointWhateverTheLocale) {
  ScopedLocale german("de_DE.UTF-8");
  // The German locale is needed to provoke a comma as in "30,0". Where the system lacks it, the
  // test would prove nothing and is skipped.
  if (!german.IsActive()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  EXPECT_EQ(ExposureText(800, 30.0), "ISO 800, Exp 30.0 sec");
}

}  // namespace
