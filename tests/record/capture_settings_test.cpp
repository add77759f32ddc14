/*
 * Checks how a capture-settings text file beside a picture becomes one line of exposure text, and
 * how a date is taken from a picture's file times. The path tests fix where the settings file is
 * looked for, the text tests feed contents straight to the formatter, and the ReadCaptureSettings
 * test joins both on real files. Much of the detail concerns length: pieces and the whole text are
 * limited in characters, while long input lines are split by bytes.
 */
#include "record/capture_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <fstream>

#include "support/scoped_state.h"
#include "support/temp_folder.h"

namespace {

constexpr std::size_t kExposureBytes = 255;

TEST(CaptureSettingsPath, ReplacesFromTheLastDot) {
  EXPECT_EQ(CaptureSettingsPath("/images/M42.png"), "/images/M42.CameraSettings.txt");
  // The last dot is sought in the whole path, so one in a folder name counts and the rest of the
  // path is lost. Without a dot the result is empty.
  EXPECT_EQ(CaptureSettingsPath("/shots.2020/M42"), "/shots.CameraSettings.txt");
  EXPECT_EQ(CaptureSettingsPath("/images/M42"), "");
}

// Keys match in any case but only at the very start of a line, so " Gain=5" adds nothing. Gain is
// cut to a whole number (30.5 gives 30), exposure gets one decimal, and repeated keys each add a
// piece. "Total time " closes the text even for empty contents.
TEST(CaptureSettingsText, PiecesInLineOrder) {
  struct Case {
    const char* contents;
    const char* text;
  } cases[] = {
      {"Colour Space=RAW16\nGain=250\nExposure=15.5\n", "RAW16, Gain 250, Exp 15.5 sec, Total time "},
      {"Colour Space=RAW16\r\nGain=250\r\nExposure=15.5\r\n", "RAW16, Gain 250, Exp 15.5 sec, Total time "},
      {"Exposure=10\n", "Exp 10.0 sec, Total time "},
      {"EXPOSURE=2\ngain=30.5\n", "Exp 2.0 sec, Gain 30, Total time "},
      {"Exposure=0.5\nExposure=120", "Exp 0.5 sec, Exp 120.0 sec, Total time "},
      {"Colour Space= Mono\n", " Mono, Total time "},
      {"Colour Space=\nGain=\nExposure=\n", ", Gain 0, Exp 0.0 sec, Total time "},
      {"Temperature=-10\n Gain=5\nx Exposure=3\n", "Total time "},
      {"", "Total time "},
      {"Colour Space=\xC3\x91"
       "and\xC3\xBA\n",
       "\xC3\x91"
       "and\xC3\xBA, Total time "},
      {"Colour Space=\xD1"
       "and\xFA\n",
       "\xC3\x91"
       "and\xC3\xBA, Total time "},  // Latin-1 in the file
  };
  for (const Case& c : cases) EXPECT_EQ(CaptureSettingsText(c.contents, kExposureBytes), c.text) << c.contents;
}

TEST(CaptureSettingsText, StaysWithinTheField) {
  std::string contents;
  // Forty pieces of "Exp 300.0 sec, " would take 600 characters, so most must be dropped while the
  // closing words stay.
  for (int i = 0; i < 40; ++i) contents += "Exposure=300\n";
  std::string text = CaptureSettingsText(contents, kExposureBytes);
  EXPECT_LE(text.size(), kExposureBytes);
  EXPECT_EQ(text.substr(text.size() - 11), "Total time ");
  // A long colour space is cut to its piece, whole characters only.
  std::string colour = "Colour Space=" + std::string(40, 'x') + "\xC3\x91\n";
  // A piece holds 31 characters including its comma and space, which leaves 29 for the value.
  EXPECT_EQ(CaptureSettingsText(colour, kExposureBytes), std::string(29, 'x') + ", Total time ");
  // Angle brackets count as the field stores them.
  EXPECT_LE(CaptureSettingsText("Colour Space=<<<<<<<<<<\nGain=1\n", 40).size(), 40u);
}

TEST(CaptureSettingsText, CountsCharactersInAnyLanguage) {
  std::string omegas;
  for (int i = 0; i < 40; ++i) omegas += "\xCE\xA9";
  const std::string piece = omegas.substr(0, 2 * 29) + ", ";  // 31 characters
  // Seven such pieces and "Total time " make 228 characters of the 255.
  std::string contents;
  for (int i = 0; i < 8; ++i) contents += "Colour Space=" + omegas + "\n";
  std::string expected;
  // An eighth piece would make 8 * 31 + 11 = 259 characters. The seven kept take 420 bytes, so a
  // limit counted in bytes would drop more.
  for (int i = 0; i < 7; ++i) expected += piece;
  EXPECT_EQ(CaptureSettingsText(contents, kExposureBytes), expected + "Total time ");
}

TEST(CaptureSettingsText, ALongLineIsSplitBetweenCharacters) {
  const std::string enye = "\xC3\x91";
  // "Colour Space=" and the value up to the split take 254 bytes but one,
  // so the split falls inside the Ñ that follows.
  const std::string head = "Colour Space=" + enye + "and\xC3\xBA";
  const std::string line = head + std::string(253 - head.size(), 'x') + enye + "tail\n";
  ASSERT_EQ(line.substr(0, 254).back(), '\xC3');
  // The first 31 bytes are 7 for the five-letter word and 24 for x, which makes 29 characters. The
  // rest of the split line starts with no known key and adds nothing.
  const std::string piece = (enye + "and\xC3\xBA" + std::string(29, 'x')).substr(0, 31);
  EXPECT_EQ(CaptureSettingsText(line + "Gain=5\n", kExposureBytes), piece + ", Gain 5, Total time ");
}

TEST(CaptureSettingsText, LocaleFree) {
  // German writes a decimal comma, which would show up as "15,5" or a value cut at the dot if the
  // locale were used.
  ScopedLocale german("de_DE.UTF-8");
  if (!german.IsActive()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  EXPECT_EQ(CaptureSettingsText("Exposure=15.5\n", kExposureBytes), "Exp 15.5 sec, Total time ");
}

TEST(ReadCaptureSettings, FileOrDefault) {
  TempFolder folder;
  const std::string image = folder.Path() + "/M42.png";
  EXPECT_EQ(ReadCaptureSettings(image, "O'Brien", kExposureBytes), "O'Brien");                   // no file
  EXPECT_EQ(ReadCaptureSettings(folder.Path() + "/M42", "default", kExposureBytes), "default");  // no dot
  // The unnamed stream closes at the end of the statement, so the file is complete before it is
  // read.
  std::ofstream(folder.Path() + "/M42.CameraSettings.txt") << "Colour Space=RAW16\r\nGain=250\r\n";
  EXPECT_EQ(ReadCaptureSettings(image, "default", kExposureBytes), "RAW16, Gain 250, Total time ");
  std::ofstream(folder.Path() + "/M42.CameraSettings.txt") << "nothing here\n";
  // A file that exists replaces the default even when it holds no known key.
  EXPECT_EQ(ReadCaptureSettings(image, "default", kExposureBytes), "Total time ");
}

// Noon keeps the date clear of midnight, and tm_isdst = -1 lets mktime work out whether summer
// time applies.
std::time_t LocalNoon(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

TEST(EarliestFileDate, TakesTheEarliestTime) {
  TempFolder folder;
  const std::string image = folder.Path() + "/M42.png";
  std::ofstream(image) << "x";
  struct Case {
    std::time_t access, modification;
    const char* date;
  } cases[] = {
      {LocalNoon(2021, 3, 4), LocalNoon(2020, 12, 31), "2020-12-31"},
      {LocalNoon(2019, 1, 2), LocalNoon(2020, 12, 31), "2019-01-02"},
  };
  for (const Case& c : cases) {
    // utime sets access and modification time only; the status-change time becomes the present,
    // later than both dates in either case.
    utimbuf times{c.access, c.modification};
    ASSERT_EQ(::utime(image.c_str(), &times), 0);
    EXPECT_EQ(EarliestFileDate(image), c.date);
  }
  EXPECT_EQ(EarliestFileDate(folder.Path() + "/missing.png"), "");
}

}  // namespace
