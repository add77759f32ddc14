#include "main/image_list_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Row = ImageListModel::RowFields;

TEST(ImageListModel, CellsOfARow) {
  struct CellCase {
    const char* what;
    Row row;
    int column;
    std::string text;
  };
  const std::vector<CellCase> cases = {
      {"id padded to four digits", {"42", "N", "2020-03-07", "Galaxy", "", "", "", ""}, 0, "0042"},
      {"id of five digits", {"12345", "N", "", "", "", "", "", ""}, 0, "12345"},
      {"id of one", {"1", "", "", "", "", "", "", ""}, 0, "0001"},
      {"favourite", {"1", "Y", "", "", "", "", "", ""}, 1, "X"},
      {"not favourite", {"1", "N", "", "", "", "", "", ""}, 1, ""},
      {"favourite read from the first character", {"1", "Yes", "", "", "", "", "", ""}, 1, "X"},
      {"NULL favourite", {"1", "", "", "", "", "", "", ""}, 1, ""},
      {"date as stored", {"1", "N", "2020-03-07", "", "", "", "", ""}, 2, "2020-03-07"},
      {"type", {"1", "N", "", "Emission Nebula", "", "", "", ""}, 3, "Emission Nebula"},
      {"numbers and name joined", {"1", "N", "", "", "M 31", "Andromeda Galaxy", "", ""}, 4, "M 31 - Andromeda Galaxy"},
      {"name only", {"1", "N", "", "", "", "Andromeda Galaxy", "", ""}, 4, "Andromeda Galaxy"},
      {"numbers only", {"1", "N", "", "", "NGC 7000", "", "", ""}, 4, "NGC 7000"},
      {"neither", {"1", "N", "", "", "", "", "", ""}, 4, ""},
      {"constellation", {"1", "N", "", "", "", "", "Cyg", ""}, 5, "Cyg"},
      {"keywords", {"1", "N", "", "", "", "", "", "mosaic \xCE\xA9"}, 6, "mosaic \xCE\xA9"},
      {"column out of range", {"1", "N", "a", "b", "c", "d", "e", "f"}, 7, ""},
  };
  for (const CellCase& c : cases) {
    ImageListModel model;
    model.AppendRow(c.row);
    EXPECT_EQ(model.CellText(0, c.column), c.text) << c.what;
  }
}

TEST(ImageListModel, RowsKeepTheirOrderAndIds) {
  ImageListModel model;
  model.AppendRow({"7", "N", "2019-01-01", "", "", "first", "", ""});
  model.AppendRow({"3", "Y", "2019-01-01", "", "", "", "", ""});  // empty fields between neighbours
  model.AppendRow({"12345", "N", "2021-05-05", "", "", "last", "", ""});
  ASSERT_EQ(model.RowCount(), 3u);
  EXPECT_EQ(model.RowId(0), 7);
  EXPECT_EQ(model.RowId(1), 3);
  EXPECT_EQ(model.RowId(2), 12345);
  EXPECT_EQ(model.CellText(0, ImageListModel::kColumnName), "first");
  EXPECT_EQ(model.CellText(1, ImageListModel::kColumnName), "");
  EXPECT_EQ(model.CellText(2, ImageListModel::kColumnName), "last");
  EXPECT_EQ(model.CellText(3, ImageListModel::kColumnName), "");
  EXPECT_EQ(model.RowId(3), 0);
  model.Clear();
  EXPECT_EQ(model.RowCount(), 0u);
}

std::vector<int> Ids(const ImageListModel& model) {
  std::vector<int> ids;
  for (std::size_t row = 0; row < model.RowCount(); ++row) ids.push_back(model.RowId(row));
  return ids;
}

TEST(ImageListModel, SortsAColumnAsTextBothWays) {
  ImageListModel model;
  model.AppendRow({"9999", "N", "2020-01-01", "", "", "beta", "", ""});
  model.AppendRow({"10000", "N", "2020-01-02", "", "M 1", "", "", ""});
  model.AppendRow({"5", "N", "2020-01-03", "", "", "Alpha", "", ""});
  model.AppendRow({"6", "N", "2020-01-04", "", "", "beta", "", ""});

  // Ids compare as their shown text: 0005 < 0006 < 10000 < 9999.
  model.SortByColumn(ImageListModel::kColumnId, true);
  EXPECT_EQ(Ids(model), (std::vector<int>{5, 6, 10000, 9999}));
  model.SortByColumn(ImageListModel::kColumnId, false);
  EXPECT_EQ(Ids(model), (std::vector<int>{9999, 10000, 6, 5}));

  // Case-sensitive by character code; equal names keep their current order.
  model.SortByColumn(ImageListModel::kColumnName, true);
  EXPECT_EQ(Ids(model), (std::vector<int>{5, 10000, 9999, 6}));
  model.SortByColumn(ImageListModel::kColumnName, false);
  EXPECT_EQ(Ids(model), (std::vector<int>{9999, 6, 10000, 5}));
  EXPECT_EQ(model.CellText(2, ImageListModel::kColumnName), "M 1");
}

}  // namespace
