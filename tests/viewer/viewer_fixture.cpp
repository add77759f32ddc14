/*
 * Gives the viewer's window tests a temporary catalogue, application settings that point to it,
 * and helpers that fill it with rows and picture files. Settings and helpers take their paths from
 * the same data folder, so the viewer looks where the helpers write.
 */
#include "viewer_fixture.h"

#include <filesystem>

#include "app/skyfolio_app.h"
#include "base/folders.h"
#include "db/catalogue_db.h"
#include "db/sql_text.h"
#include "support/image_rows.h"
#include "support/test_pictures.h"

void ViewerTest::SetUp() {
  ASSERT_TRUE(catalogue.Connected());
  // The application object outlives a single test, so its settings start from the defaults again;
  // otherwise one test's changes would reach the next.
  wxGetApp().settings = AppSettings();
  wxGetApp().settings.dataFolder = catalogue.DataFolder();
  wxGetApp().settings.slideShowInterval = 3;
  std::filesystem::create_directories(std::filesystem::path(catalogue.DataFolder()) / "Images");
}

void ViewerTest::AddImage(ImageRecord record, int id, const wxImage& picture) {
  // A failed ASSERT returns from this helper only; the calling test goes on unless it checks for
  // the failure itself.
  ASSERT_EQ(InsertImageWithId(record, id), 0);
  if (picture.IsOk()) {
    ASSERT_TRUE(WriteTestPicture(picture, PictureFile(id)));
  }
}

void ViewerTest::AddCamera(const char* description, const char* pixelSize) {
  // Seeded directly: the store writes decimals with one digit.
  ASSERT_EQ(DbExecute(FormatSql("insert into camera(description,pixelSize,xRes,yRes,width,height) "
                                "values ('%s',%s,0,0,0,0);",
                                {description, SqlFragment(pixelSize)})),
            0);
}

std::unique_ptr<SlotArray> ViewerTest::Ids(const std::vector<int>& ids) {
  auto list = std::make_unique<SlotArray>(256);
  for (int id : ids) list->AppendId(id);
  return list;
}

std::string ViewerTest::PictureFile(int id) const { return ImageFilePath(catalogue.DataFolder(), id); }

wxImage SolidPicture(int width, int height, const wxColour& colour) {
  wxImage picture(width, height);
  picture.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
  return picture;
}
