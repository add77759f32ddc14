#include "base/folders.h"

#include <gtest/gtest.h>

namespace {

TEST(Folders, ApplicationFolderCutsBuildFoldersAndFileName) {
  EXPECT_EQ(ApplicationFolderFromExecutable("/opt/stars/Skyfolio"), "/opt/stars");
  EXPECT_EQ(ApplicationFolderFromExecutable("/dev/Skyfolio/vc_mswu/Skyfolio"), "/dev/Skyfolio");
  EXPECT_EQ(ApplicationFolderFromExecutable("/dev/Skyfolio/vc_mswud/Skyfolio"), "/dev/Skyfolio");
  EXPECT_EQ(ApplicationFolderFromExecutable("Skyfolio"), "Skyfolio");
}

TEST(Folders, ImageFilesAreNamedWithFiveOrMoreDigits) {
  EXPECT_EQ(ImageFilePath("/data", 7), "/data/Images/00007.png");
  EXPECT_EQ(ImageFilePath("/data", 42), "/data/Images/00042.png");
  EXPECT_EQ(ImageFilePath("/data", 123456), "/data/Images/123456.png");
}

}  // namespace
