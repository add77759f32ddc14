/*
 * Checks the parts of the image list that work without a database: the text each column shows for
 * a row's stored fields, the order of ids by that text, and the answers of a model that has loaded
 * nothing.
 */
#include "main/image_list_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Row = ImageListModel::RowFields;

// Eight fields feed seven columns, because numbers and name share column 4; the separator appears
// only when both are present.
TEST(ImageListModel, CellsOfARow) {
  struct CellCase {
    const char* what;
    Row row;
    int column;
    std::string text;
  };
  using namespace std::string_view_literals;
  // The NUL case needs the sv suffix: a plain literal would already end at "ab" and never bring
  // the NUL to the code under test.
  const std::vector<CellCase> cases = {
      {"id padded to four digits", {"42", "N", "2020-03-07", "Galaxy", "", "", "", ""}, 0, "0042"},
      {"id of five digits", {"12345", "N", "", "", "", "", "", ""}, 0, "12345"},
      {"id of one", {"1", "", "", "", "", "", "", ""}, 0, "0001"},
      {"favourite", {"1", "Y", "", "", "", "", "", ""}, 1, "X"},
      {"not favourite", {"1", "N", "", "", "", "", "", ""}, 1, ""},
      {"favourite read from the first character", {"1", "Yes", "", "", "", "", "", ""}, 1, "X"},
      {"a small y is no favourite", {"1", "y", "", "", "", "", "", ""}, 1, ""},
      {"NULL favourite", {"1", "", "", "", "", "", "", ""}, 1, ""},
      {"date as stored", {"1", "N", "2020-03-07", "", "", "", "", ""}, 2, "2020-03-07"},
      {"type", {"1", "N", "", "Emission Nebula", "", "", "", ""}, 3, "Emission Nebula"},
      {"numbers and name joined", {"1", "N", "", "", "M 31", "Andromeda Galaxy", "", ""}, 4, "M 31 - Andromeda Galaxy"},
      {"name only", {"1", "N", "", "", "", "Andromeda Galaxy", "", ""}, 4, "Andromeda Galaxy"},
      {"numbers only", {"1", "N", "", "", "NGC 7000", "", "", ""}, 4, "NGC 7000"},
      {"neither", {"1", "N", "", "", "", "", "", ""}, 4, ""},
      {"constellation", {"1", "N", "", "", "", "", "Cyg", ""}, 5, "Cyg"},
      {"keywords", {"1", "N", "", "", "", "", "", "mosaic \xCE\xA9"}, 6, "mosaic \xCE\xA9"},
      {"a text ends at its NUL", {"1", "N", "", "", "", "", "", "ab\0cd"sv}, 6, "ab"},
      {"column out of range", {"1", "N", "a", "b", "c", "d", "e", "f"}, 7, ""},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(ImageListModel::CellTextOf(c.row, c.column), c.text) << c.what;
  }
}

// Ids compare character by character after padding to four digits. So 5 precedes 42 as "0005"
// before "0042", 10000 precedes 1001 because its fourth digit is smaller, and 10010 follows 1001,
// which is its beginning.
TEST(ImageListModel, IdsSortAsTheirShownText) {
  // Shown as 0001, 0005, 0042, 1000, 1001, 9999, 10000, 10001, 10010, 100000, 2147483647.
  const std::vector<std::int32_t> ids = {9999, 10010, 5, 2147483647, 1000, 100000, 1, 10000, 1001, 42, 10001};
  EXPECT_EQ(IdTextOrder(ids, true),
            (std::vector<std::int32_t>{1, 5, 42, 1000, 10000, 100000, 10001, 1001, 10010, 2147483647, 9999}));
  EXPECT_EQ(IdTextOrder(ids, false),
            (std::vector<std::int32_t>{9999, 2147483647, 10010, 1001, 10001, 100000, 10000, 1000, 42, 5, 1}));
  EXPECT_EQ(IdTextOrder({}, true), std::vector<std::int32_t>{});
}

// Row 0 is already out of range here, and it must give id 0 and an empty text instead of failing.
TEST(ImageListModel, AnEmptyModelHasNoCells) {
  ImageListModel model;
  EXPECT_EQ(model.RowCount(), 0u);
  EXPECT_EQ(model.RowId(0), 0);
  EXPECT_EQ(model.CellText(0, ImageListModel::kColumnName), "");
}

}  // namespace
