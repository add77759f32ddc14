/*
 * Checks how pictures in a folder are found, hashed and matched to the sky objects their names
 * mention. The hash and folder walk tests write their own files into a TempFolder. The CommonNames
 * tests load the real object catalogue, build a name index from it and pass a lookup function
 * along with each path. Names that are not valid UTF-8 get a readable form for display, while the
 * walk keeps the original bytes for opening the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "archive/content_hash.h"
#include "archive/folder_walk.h"
#include "archive/object_in_name.h"
#include "controls/file_name_rules.h"
#include "sky/object_catalogue.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(ContentHash, KnownVectors) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

// Both calls share one reason string, so the order counts: it must still be empty after the good
// read, and only then may the missing file fill it. A failed read gives an empty hash, not the
// hash of empty content.
TEST(ContentHash, FileReadInPiecesGivesTheWholeFilesHash) {
  TempFolder folder;
  // A million "a": longer than one read, the standard's long vector.
  const std::string path = folder.Join("million.bin");
  // The unnamed stream closes at the end of this statement, so all bytes are on disk before the
  // hash is taken.
  std::ofstream(path, std::ios::binary) << std::string(1000000, 'a');
  std::string reason;
  EXPECT_EQ(FileSha256(path, reason), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  EXPECT_EQ(reason, "");
  EXPECT_EQ(FileSha256(folder.Join("missing.jpg"), reason), "");
  EXPECT_NE(reason, "");
}

// A designation must stand apart: blanks, "_", "-" and "." end it, while a touching letter or
// bracket spoils it, as in "xM42" or "(M42)". The first match wins, so "M 42 and M 43" gives M42.
// A number that is too large is dropped, not shortened: "NGC70000" does not become NGC7000, nor "M
// 310" M31.
TEST(DesignationInName, WhatNamesAnObject) {
  struct Case {
    const char* name;
    const char* found;  // compact; "" for none
  } cases[] = {
      {"M42_final", "M42"},
      {"NGC7000_HOO", "NGC7000"},
      {"M42", "M42"},
      {"final-m31", "M31"},
      {"IC434.ha", "IC434"},
      {"ngc 7000 hoo", "NGC7000"},
      {"Light_M42_300s", "M42"},
      {"M 42 and M 43", "M42"},
      {"IMG_0042", ""},
      {"DSC_1001", ""},
      {"C2023 A3", ""},
      {"xM42", ""},
      {"M42final", ""},
      {"(M42)", ""},
      {"M 310", ""},
      {"NGC70000", ""},
      {"2023", ""},
      {"Caldwell 20", "C20"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompactDesignation(DesignationInName(c.name)), c.found) << c.name;
  }
}

class CommonNames : public ::testing::Test {
 protected:
  // A failed assertion in SetUp keeps the test body from running, so no test works on an empty
  // catalogue.
  void SetUp() override { ASSERT_EQ(catalogue.Load(), 0) << catalogue.ErrorText(); }
  ObjectCatalogue catalogue{SKYFOLIO_OBJECT_CATALOGUE};
};

TEST_F(CommonNames, FromFileAndFolderNames) {
  const CommonNameIndex names(catalogue.Objects());
  auto find = [this](const Designation& designation) { return catalogue.Find(designation); };
  // The path is relative to the archive, and root is the archive folder's own name, which is
  // searched too: "IMG_0042.jpg" under "M 45" gives M 45. Common names match without the word
  // Nebula, but only as whole words, so "horseheads" finds nothing.
  struct Case {
    const char* path;
    const char* root;
    const char* designation;  // display form; "" for none
    const char* name;         // the catalogue object's name; "" for none
  } cases[] = {
      {"2023/M42/M42_final.tif", "Archive", "M 42", "Great Orion Nebula"},
      {"NGC7000_HOO.png", "Archive", "NGC 7000", "North America Nebula"},
      {"horsehead_ha.jpg", "Archive", "IC 434", "Horsehead Nebula"},
      {"Horsehead Nebula.jpg", "Archive", "IC 434", "Horsehead Nebula"},
      {"north_america.jpg", "Archive", "NGC 7000", "North America Nebula"},
      {"andromeda/IMG_0042.jpg", "Archive", "M 31", "Andromeda Galaxy"},
      // The file's own number beats the folder's, and a designation beats a name.
      {"M31/M110_crop.jpg", "Archive", "M 110", ""},
      {"andromeda/M32.jpg", "Archive", "M 32", ""},
      {"IMG_0042.jpg", "M 45", "M 45", "Pleiades"},
      {"IMG_0042.jpg", "Archive", "", ""},
      {"DSC_1001.jpg", "2023", "", ""},
      {"C2023 A3/stack.jpg", "Comets", "", ""},
      {"horseheads.jpg", "Archive", "", ""},
  };
  for (const Case& c : cases) {
    const ObjectFromNames found = FindObjectInPath(c.path, c.root, names, find);
    EXPECT_EQ(DisplayDesignation(found.designation), c.designation) << c.path;
    // Rows with an empty name leave the object unchecked. For the others the pointer is asserted
    // first, because the next check reads through it.
    if (*c.name) {
      ASSERT_NE(found.object, nullptr) << c.path;
      EXPECT_EQ(found.object->name, c.name) << c.path;
    }
  }
}

TEST(ShownFileName, KeepsUtf8AndReadsOtherBytesAsLatin1) {
  EXPECT_EQ(ShownFileName("M42_Orion.jpg"), "M42_Orion.jpg");
  EXPECT_EQ(ShownFileName("Sternhaufen_\xc3\xbc.jpg"), "Sternhaufen_\xc3\xbc.jpg");
  EXPECT_EQ(ShownFileName("Sternhaufen_\xfc.jpg"), "Sternhaufen_\xc3\xbc.jpg");
  // Cut characters and overlong forms are not UTF-8 either.
  EXPECT_EQ(ShownFileName("a\xe2\x82"), "a\xc3\xa2\xc2\x82");
  // C0 AF is an overlong form of "/". Read as Latin-1, C0 becomes C3 80 and AF becomes C2 AF.
  EXPECT_EQ(ShownFileName("\xc0\xaf"), "\xc3\x80\xc2\xaf");
}

TEST(WalkPictureFolder, EveryPictureOnceAndNothingElse) {
  TempFolder folder;
  const fs::path root = folder.Join("archive");
  // The files hold just "x", so the walk has to choose by name and not by content. Parent folders
  // come first because a stream cannot create them.
  auto touch = [](const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  };
  touch(root / "2023" / "M42" / "M42_final.tif");
  touch(root / "2023" / "M42" / "M42_final.CameraSettings.txt");
  touch(root / "NGC7000_HOO.png");
  touch(root / "notes.txt");
  // Picture endings do not help here: a folder or file whose name starts with a dot is left out.
  touch(root / ".thumbnails" / "M42.png");
  touch(root / "2023" / ".hidden.jpg");
  touch(root / "Stern\xfc.jpg");
  touch(folder.Join("outside") + "/elsewhere.jpg");
  // A loop back up, and a link out of the archive: neither is followed.
  fs::create_directory_symlink(root, root / "2023" / "loop");
  fs::create_directory_symlink(folder.Join("outside"), root / "outside");
  // Following this link would list NGC7000_HOO.png a second time.
  fs::create_symlink(root / "NGC7000_HOO.png", root / "link.png");

  const FolderWalk walk = WalkPictureFolder(root.string(), [](std::string_view name) { return IsImageFileName(name); });
  std::vector<std::string> shown;
  for (const FoundPicture& picture : walk.pictures) shown.push_back(picture.shownPath);
  // The comparison covers the order as well: the paths come sorted, digits before letters.
  EXPECT_EQ(shown, (std::vector<std::string>{"2023/M42/M42_final.tif", "NGC7000_HOO.png", "Stern\xc3\xbc.jpg"}));
  ASSERT_EQ(walk.pictures.size(), 3u);
  // The file opens by its own bytes.
  EXPECT_EQ(walk.pictures[2].path, (root / "Stern\xfc.jpg").string());
  EXPECT_TRUE(fs::exists(walk.pictures[2].path));
  EXPECT_TRUE(walk.problems.empty());
}

}  // namespace
