/*
 * Checks reading and writing of the ini file that holds the program's settings. The reading tests
 * write raw bytes, let IniFile parse them and ask for a value with a default. The writing tests
 * call WriteIniValue, compare the whole file byte for byte and, in several cases, read the value
 * back with a fresh IniFile. Both sides share one rule: a value is written only if the reader
 * would return it unchanged.
 */
#include "base/ini_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// One lookup in one small file. The name also becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct IniCase {
  const char* name;
  const char* content;
  const char* section;
  const char* key;
  const char* expected;  // with default "<default>"
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

class IniLookup : public ::testing::TestWithParam<IniCase> {};

// A row that expects "<default>" says the key was not found, which is different from a key with an
// empty value.
TEST_P(IniLookup, AnswersAsTheFileSays) {
  const IniCase& c = GetParam();
  TempFolder folder;
  std::string path = folder.Join("Skyfolio.ini");
  // Binary mode keeps "\r\n" as written, so the parser meets the same bytes on every platform.
  std::ofstream(path, std::ios::binary) << c.content;

  // No Load call is needed before GetValue: the lookup works on a newly made object.
  IniFile ini(path);
  std::string value;
  ini.GetValue(c.section, c.key, "<default>", value);
  EXPECT_EQ(value, c.expected);
}

const std::string kLongValue(300, 'v');

// A header without its closing bracket is ignored and the section before it stays in force: after
// "[A]" and "[GENERAL", DataFolder belongs to A. Keys above the first header belong to the section
// with the empty name. Only ";" starts a comment, so "# DataFolder" is an ordinary key. A line is
// split at its first "=", so "Key=a=b" gives "a=b".
INSTANTIATE_TEST_SUITE_P(
    Cases, IniLookup,
    ::testing::Values(
        IniCase{"TrimsBlanksAroundValue", "[GENERAL]\nDataFolder = D:\\Star Data \n", "GENERAL", "DataFolder",
                "D:\\Star Data"},
        IniCase{"HeaderWithBlanks", "   [GENERAL]   \nDataFolder=x\n", "GENERAL", "DataFolder", "x"},
        IniCase{"BrokenHeaderKeepsSection", "[A]\n[GENERAL\nDataFolder=x\n", "A", "DataFolder", "x"},
        IniCase{"BrokenHeaderIsNoSection", "[A]\n[GENERAL\nDataFolder=x\n", "GENERAL", "DataFolder", "<default>"},
        IniCase{"KeyBeforeHeaderIsInEmptySection", "DataFolder=x\n[GENERAL]\n", "GENERAL", "DataFolder", "<default>"},
        IniCase{"KeyBeforeHeaderFoundInEmptySection", "DataFolder=x\n[GENERAL]\n", "", "DataFolder", "x"},
        IniCase{"EmptySectionName", "[]\nKey=v\n", "", "Key", "v"},
        IniCase{"EmptyValueIsNotDefault", "[GENERAL]\nDataFolder=\n", "GENERAL", "DataFolder", ""},
        IniCase{"SemicolonLineIsComment", "[GENERAL]\n;DataFolder=X\n", "GENERAL", "DataFolder", "<default>"},
        IniCase{"HashStartsAKey", "[GENERAL]\n# DataFolder=X\n", "GENERAL", "# DataFolder", "X"},
        IniCase{"FirstDuplicateWins", "[GENERAL]\nKey=first\nKey=second\n", "GENERAL", "Key", "first"},
        IniCase{"EqualsInValue", "[GENERAL]\nKey=a=b\n", "GENERAL", "Key", "a=b"},
        IniCase{"SectionsAreCaseSensitive", "[general]\nKey=v\n", "GENERAL", "Key", "<default>"},
        IniCase{"QuotesAndSemicolonStayInValue", "[S]\nKey=\"v\" ; note\n", "S", "Key", "\"v\" ; note"},
        IniCase{"CrLfLineEnds", "[GENERAL]\r\nKey=v\r\n", "GENERAL", "Key", "v"},
        IniCase{"LineWithoutEqualsIsText", "[S]\nJust text\nKey=v\n", "S", "Key", "v"}),
    [](const ::testing::TestParamInfo<IniCase>& info) { return std::string(info.param.name); });

// Asking for a value is enough to create the file, which then holds a single line end.
TEST(IniFile, MissingFileIsCreatedAndGivesDefaults) {
  TempFolder folder;
  std::string path = folder.Join("Skyfolio.ini");
  IniFile ini(path);
  std::string value;
  ini.GetValue("GENERAL", "DataFolder", "fallback", value);
  EXPECT_EQ(value, "fallback");
  std::ifstream created(path, std::ios::binary);
  ASSERT_TRUE(created.good());
  std::string content((std::istreambuf_iterator<char>(created)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "\n");
}

// The file can be written but not read, so a reader that took it for missing could overwrite it.
// It must report 1, answer with defaults and leave the content as it was.
TEST(IniFile, UnreadableFileIsLeftAloneAndGivesDefaults) {
  TempFolder folder;
  std::string path = folder.Join("Skyfolio.ini");
  { std::ofstream(path) << "[GENERAL]\nDataFolder=/home/user/stars\n"; }
  // The folder is opened to everyone so that the other user id can reach the file inside it.
  fs::permissions(folder.Path(), fs::perms::all);
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
  // Root reads anything: take another user's rights for the attempt.
  bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    ASSERT_EQ(::seteuid(65534), 0);
  }
  IniFile ini(path);
  int status = ini.Load();
  std::string value;
  ini.GetValue("GENERAL", "DataFolder", "fallback", value);
  // Root's rights must be back before the permissions are changed and the file is read below.
  if (asRoot) {
    ASSERT_EQ(::seteuid(0), 0);
  }

  EXPECT_EQ(status, 1);
  EXPECT_EQ(value, "fallback");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  std::ifstream kept(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "[GENERAL]\nDataFolder=/home/user/stars\n");
}

// The parent folder does not exist, so the file can be neither read nor created. Load reports 1,
// and lookups still give the default.
TEST(IniFile, UncreatableFileFailsAndGivesDefaults) {
  IniFile ini("/nonexistent-folder/Skyfolio.ini");
  EXPECT_EQ(ini.Load(), 1);
  std::string value;
  ini.GetValue("GENERAL", "DataFolder", "fallback", value);
  EXPECT_EQ(value, "fallback");
}

TEST(IniFile, LongLinesAreCutAtCharacterBoundaries) {
  TempFolder folder;
  std::string path = folder.Join("Skyfolio.ini");
  // 200 two-byte letters: the value is cut to 127 bytes, which must not end
  // in half a letter; the rest of the 400-byte line becomes text lines.
  std::string omegas;
  for (int i = 0; i < 200; ++i) omegas += "\xCE\xA9";
  std::ofstream(path, std::ios::binary) << "[S]\nKey=" << omegas << "\nNext=ok\n";

  IniFile ini(path);
  std::string value;
  ini.GetValue("S", "Key", "", value);
  // 63 whole letters take 126 bytes. Byte 127 would be the first half of the 64th letter, so it is
  // dropped.
  EXPECT_EQ(value.size(), 126u);
  EXPECT_EQ(value, omegas.substr(0, 126));
  // The leftover pieces of the long line must not end section S or hide the key after it.
  ini.GetValue("S", "Next", "", value);
  EXPECT_EQ(value, "ok");
}

TEST(IniFile, ManyLinesGrowPastTheFirstSlots) {
  TempFolder folder;
  std::string path = folder.Join("Skyfolio.ini");
  {
    std::ofstream out(path, std::ios::binary);
    out << "[S]\n";
    for (int i = 0; i < 600; ++i) out << "Key" << i << "=" << i << "\n";
  }
  IniFile ini(path);
  std::string value;
  ini.GetValue("S", "Key599", "", value);
  EXPECT_EQ(value, "599");
  // The header line counts as an entry too: 1 + 600 = 601.
  EXPECT_EQ(ini.Entries().Count(), 601);
}

TEST(IniFile, TrimRemovesEveryKindOfWhiteSpace) {
  std::string text = " \t\v\f\r\nvalue \t\r\n";
  IniFile::Trim(text);
  EXPECT_EQ(text, "value");
}

// Reads in binary mode so that comparisons see the exact line ends. A file that cannot be opened
// gives an empty string.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(IniWrite, SetsOneValueAndKeepsEveryOtherLine) {
  // A new key goes after the section's last line with text, so the blank line before the next
  // header stays where it was. Of two equal keys only the first is replaced, because the reader
  // takes the first, and the new line loses the old indent. A missing section is added at the end,
  // and a last line without a line end gets one before anything is appended.
  const struct {
    const char* name;
    const char* before;  // nullptr: no file
    const char* after;
  } cases[] = {
      {"no file", nullptr, "[GENERAL]\nLastImportFolder=/home/u/Pictures\n"},
      {"key added after the section's last line", "[GENERAL]\nDataFolder = /data\n\n[OTHER]\nx=1\n",
       "[GENERAL]\nDataFolder = /data\nLastImportFolder=/home/u/Pictures\n\n[OTHER]\nx=1\n"},
      {"first key line replaced in place",
       "; mine\n[GENERAL]\n  LastImportFolder = /old \nShowDatabaseTab=yes\nLastImportFolder=/older\n",
       "; mine\n[GENERAL]\nLastImportFolder=/home/u/Pictures\nShowDatabaseTab=yes\nLastImportFolder=/older\n"},
      {"same key of another section left alone", "[OTHER]\nLastImportFolder=/x\n",
       "[OTHER]\nLastImportFolder=/x\n[GENERAL]\nLastImportFolder=/home/u/Pictures\n"},
      {"comment and lower-case section are not the key", "[general]\n;LastImportFolder=/c\n",
       "[general]\n;LastImportFolder=/c\n[GENERAL]\nLastImportFolder=/home/u/Pictures\n"},
      {"last line without a line end", "[GENERAL]\nDataFolder=/data",
       "[GENERAL]\nDataFolder=/data\nLastImportFolder=/home/u/Pictures\n"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const std::string path = folder.Join("Skyfolio.ini");
    if (c.before) std::ofstream(path, std::ios::binary) << c.before;
    ASSERT_EQ(WriteIniValue(path, "GENERAL", "LastImportFolder", "/home/u/Pictures"), 0) << c.name;
    EXPECT_EQ(ReadWhole(path), c.after) << c.name;
    // A new object reads from disk, so this checks the written file and not a remembered value.
    IniFile ini(path);
    std::string value;
    ini.GetValue("GENERAL", "LastImportFolder", "<default>", value);
    EXPECT_EQ(value, "/home/u/Pictures") << c.name;
    // The ini file must be the folder's only entry: no helper file may stay behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1) << c.name;
  }
}

// Each refused value would read back changed: 128 bytes are cut to 127, a line end splits the
// value, and a leading blank is trimmed. A "]" would end the section name early, and "Last=Import"
// would be read as the key "Last". Every refusal returns 1 and leaves the file untouched.
TEST(IniWrite, AValueTheReaderWouldNotGiveBackIsRefused) {
  TempFolder folder;
  const std::string path = folder.Join("Skyfolio.ini");
  const std::string before = "[GENERAL]\nLastImportFolder=/kept\n";
  std::ofstream(path, std::ios::binary) << before;
  const std::string tooLong = "/" + std::string(127, 'a');
  for (const std::string& value : {tooLong, std::string("/a\nb"), std::string(" /padded")}) {
    EXPECT_EQ(WriteIniValue(path, "GENERAL", "LastImportFolder", value), 1) << value;
  }
  EXPECT_EQ(WriteIniValue(path, "GEN]ERAL", "LastImportFolder", "/x"), 1);
  EXPECT_EQ(WriteIniValue(path, "GENERAL", "Last=Import", "/x"), 1);
  EXPECT_EQ(ReadWhole(path), before);
  // The longest value that reads back whole is taken.
  const std::string longest = "/" + std::string(126, 'a');
  // One slash and 126 letters make 127 bytes, exactly the reader's limit.
  EXPECT_EQ(WriteIniValue(path, "GENERAL", "LastImportFolder", longest), 0);
  IniFile ini(path);
  std::string value;
  ini.GetValue("GENERAL", "LastImportFolder", "", value);
  EXPECT_EQ(value, longest);
}

// Putting a new file in place of the given path would turn the link into a plain file and leave
// its target without the value. The write has to reach the target instead.
TEST(IniWrite, ALinkStaysALinkToTheWrittenFile) {
  TempFolder folder;
  const std::string target = folder.Join("kept elsewhere.ini");
  const std::string link = folder.Join("Skyfolio.ini");
  std::ofstream(target, std::ios::binary) << "[GENERAL]\n";
  fs::create_symlink(target, link);
  ASSERT_EQ(WriteIniValue(link, "GENERAL", "LastImportFolder", "/x"), 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadWhole(target), "[GENERAL]\nLastImportFolder=/x\n");
}

// A file created anew would take its permissions from the process defaults and could become
// readable to others, so the owner-only setting must survive the write.
TEST(IniWrite, TheFileKeepsItsPermission) {
  TempFolder folder;
  const std::string path = folder.Join("Skyfolio.ini");
  std::ofstream(path, std::ios::binary) << "[GENERAL]\n";
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(WriteIniValue(path, "GENERAL", "LastImportFolder", "/x"), 0);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
