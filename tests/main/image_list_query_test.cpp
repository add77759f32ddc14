// The list statement against the real catalogue: which rows a filter
// selects, in which order, and how stored values come back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/catalogue_db.h"
#include "db/sql_text.h"
#include "db/update_script.h"
#include "main/filter_clause.h"
#include "main/image_list_model.h"
#include "support/image_rows.h"
#include "support/temp_catalogue.h"

namespace {

class ImageListQuery : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected());
    const ListRow rows[] = {
        {0, "2021-03-01", "Galaxy", "M 31", "Andromeda Galaxy", "And", "wide", 'Y'},
        {0, "2019-03-05", "Galaxy Cluster", "Abell 1656", "Coma Cluster", "Com", "deep", 'N'},
        {0, "2020-07-14", "Nebula", "C:\\Data", "O'Neil's cloud", "Ori", "50% crop", 'N'},
        {0, "2020-07-14", "Emission Nebula", "NGC 7000", "North America", "Cyg", "5_x crop", 'Y'},
        {0, "2018-12-24", "Comet", "", "C/2020 F3", "UMa", "comet tail", 'N'},
    };
    for (const ListRow& row : rows) ASSERT_EQ(InsertListRow(row), 0);
  }

  std::vector<std::string> Names(const FilterControlValues& values) {
    ImageListModel model;
    EXPECT_EQ(model.Load(BuildFilterClause(values, nullptr)), 0);
    std::vector<std::string> names;
    for (std::size_t row = 0; row < model.RowCount(); ++row) {
      names.push_back(model.CellText(row, ImageListModel::kColumnName));
    }
    return names;
  }

  TempCatalogue catalogue;
};

TEST_F(ImageListQuery, FiltersSelectTheirRows) {
  struct Case {
    const char* what;
    void (*set)(FilterControlValues&);
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"no filter: all, by capture date, equal dates in table order",
       [](FilterControlValues&) {},
       {"C/2020 F3", "Abell 1656 - Coma Cluster", "C:\\Data - O'Neil's cloud", "NGC 7000 - North America",
        "M 31 - Andromeda Galaxy"}},
      {"type prefix takes the longer type too",
       [](FilterControlValues& v) { v.type = "Galaxy"; },
       {"Abell 1656 - Coma Cluster", "M 31 - Andromeda Galaxy"}},
      {"year",
       [](FilterControlValues& v) { v.year = "2020"; },
       {"C:\\Data - O'Neil's cloud", "NGC 7000 - North America"}},
      {"month", [](FilterControlValues& v) { v.month = 3; }, {"Abell 1656 - Coma Cluster", "M 31 - Andromeda Galaxy"}},
      {"constellation is exact", [](FilterControlValues& v) { v.constellation = "Co"; }, {}},
      {"favourites",
       [](FilterControlValues& v) { v.favorite = true; },
       {"NGC 7000 - North America", "M 31 - Andromeda Galaxy"}},
      {"apostrophe in a name", [](FilterControlValues& v) { v.name = "O'Neil"; }, {"C:\\Data - O'Neil's cloud"}},
      {"backslash finds itself",
       [](FilterControlValues& v) { v.catalogNumbers = ":\\D"; },
       {"C:\\Data - O'Neil's cloud"}},
      {"percent is no wildcard", [](FilterControlValues& v) { v.keywords = "5%crop"; }, {}},
      {"percent found as text", [](FilterControlValues& v) { v.keywords = "0% c"; }, {"C:\\Data - O'Neil's cloud"}},
      {"underscore is no wildcard", [](FilterControlValues& v) { v.keywords = "0_"; }, {}},
      {"clauses combine with and",
       [](FilterControlValues& v) {
         v.type = "Nebula";
         v.keywords = "crop";
       },
       {"C:\\Data - O'Neil's cloud"}},
      {"nothing matches", [](FilterControlValues& v) { v.name = std::string(200, 'x'); }, {}},
  };
  for (const Case& c : cases) {
    FilterControlValues values;
    c.set(values);
    EXPECT_EQ(Names(values), c.names) << c.what;
  }
}

TEST_F(ImageListQuery, NullColumnsShowEmpty) {
  ASSERT_EQ(DbExecute("delete from image"), 0);
  ASSERT_EQ(DbExecute("insert into image(id) values (42)"), 0);
  ImageListModel model;
  ASSERT_EQ(model.Load(""), 0);
  ASSERT_EQ(model.RowCount(), 1u);
  EXPECT_EQ(model.CellText(0, ImageListModel::kColumnId), "0042");
  for (int column = ImageListModel::kColumnFavorite; column < ImageListModel::kColumnCount; ++column) {
    EXPECT_EQ(model.CellText(0, column), "") << column;
  }
}

TEST_F(ImageListQuery, FailedStatementLeavesNoRows) {
  ImageListModel model;
  ASSERT_EQ(model.Load(""), 0);
  ASSERT_EQ(model.RowCount(), 5u);
  EXPECT_EQ(model.Load("no_such_column=1"), 1);
  EXPECT_EQ(model.RowCount(), 0u);
}

std::vector<int> Ids(const ImageListModel& model) {
  std::vector<int> ids;
  for (std::size_t row = 0; row < model.RowCount(); ++row) ids.push_back(model.RowId(row));
  return ids;
}

// Every column sorts in the statement by the text it shows, compared by
// character codes (so case-sensitively), and rows with equal texts come by
// id in either direction.
TEST(ImageListSort, EachColumnByItsShownTextTiesByIdAscending) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  const ListRow rows[] = {
      {9999, "2020-01-02", "galaxy", "", "beta", "Ori", "b", 'N'},
      {10000, "2020-01-01", "Galaxy", "M 1", "", "ori", "a", 'Y'},
      {5, "2020-01-03", "Galaxy ", "", "Alpha", "Ori", "b", 'y'},
      {6, "2020-01-01", "Galaxy\t", "", "beta", "And", "", 'Y'},
      {7, "2020-01-02", "", "M 1", "Crab", "Ori", "A", 'N'},
  };
  for (const ListRow& row : rows) ASSERT_EQ(InsertListRow(row), 0);
  // NULL shows as empty, so it sorts as the empty text does, with it.
  ASSERT_EQ(DbExecute("insert into image(id) values (8)"), 0);

  struct Case {
    int column;
    std::vector<int> ascending;
    std::vector<int> descending;
  };
  const std::vector<Case> cases = {
      {ImageListModel::kColumnId, {5, 6, 7, 8, 10000, 9999}, {9999, 10000, 8, 7, 6, 5}},
      {ImageListModel::kColumnFavorite, {5, 7, 8, 9999, 6, 10000}, {6, 10000, 5, 7, 8, 9999}},
      {ImageListModel::kColumnDate, {8, 6, 10000, 7, 9999, 5}, {5, 7, 9999, 6, 10000, 8}},
      {ImageListModel::kColumnType, {7, 8, 10000, 6, 5, 9999}, {9999, 5, 6, 10000, 7, 8}},
      {ImageListModel::kColumnName, {8, 5, 10000, 7, 6, 9999}, {6, 9999, 7, 10000, 5, 8}},
      {ImageListModel::kColumnConstellation, {8, 6, 5, 7, 9999, 10000}, {10000, 5, 7, 9999, 6, 8}},
      {ImageListModel::kColumnKeywords, {6, 8, 7, 10000, 5, 9999}, {5, 9999, 10000, 7, 6, 8}},
  };
  ImageListModel model;
  ASSERT_EQ(model.Load(""), 0);
  for (const Case& c : cases) {
    model.SortByColumn(c.column, true);
    EXPECT_EQ(Ids(model), c.ascending) << "column " << c.column;
    model.SortByColumn(c.column, false);
    EXPECT_EQ(Ids(model), c.descending) << "column " << c.column;
  }
  // The rows are those of the last load: its filter holds for a sort too.
  ASSERT_EQ(model.Load(" favorite='Y' "), 0);
  model.SortByColumn(ImageListModel::kColumnId, true);
  EXPECT_EQ(Ids(model), (std::vector<int>{5, 6, 10000}));  // 'y' matches the case-insensitive filter
  // A failed sort leaves the rows as they were.
  ASSERT_EQ(DbExecute("rename table image to image_away"), 0);
  model.SortByColumn(ImageListModel::kColumnName, true);
  EXPECT_EQ(Ids(model), (std::vector<int>{5, 6, 10000}));
  ASSERT_EQ(DbExecute("rename table image_away to image"), 0);
}

// Only the ids are held; cells are read by page as they are asked for, and
// the rows stay those of the load: one deleted since shows as gone, one
// added since waits for the next load.
TEST(ImageListPages, RowsAreReadByPageAndStayThoseOfTheLoad) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  const int rows = static_cast<int>(ImageListModel::kPageRows * ImageListModel::kKeptPages + 70);
  ASSERT_EQ(DbExecute(FormatSql("insert into image(id,captureDate,name,favorite) select seq, '2020-01-01' + "
                                "interval seq day, concat('row ', seq), 'N' from seq_1_to_%d",
                                {rows})),
            0);
  ImageListModel model;
  ASSERT_EQ(model.Load(""), 0);
  ASSERT_EQ(model.RowCount(), static_cast<std::size_t>(rows));
  EXPECT_EQ(model.RowId(0), 1);
  EXPECT_EQ(model.RowId(rows - 1), rows);

  ASSERT_EQ(DbExecute("delete from image where id in (3, 130)"), 0);
  ASSERT_EQ(DbExecute("update image set name='renamed' where id=2"), 0);
  ASSERT_EQ(InsertListRow({0, "1999-01-01", "Galaxy", "", "added", "", "", 'N'}), 0);
  EXPECT_EQ(model.CellText(1, ImageListModel::kColumnName), "renamed");  // first read of page 0
  EXPECT_EQ(model.CellText(2, ImageListModel::kColumnId), "0003");
  EXPECT_EQ(model.CellText(2, ImageListModel::kColumnName), "");
  EXPECT_EQ(model.CellText(2, ImageListModel::kColumnDate), "");
  EXPECT_EQ(model.RowId(2), 3);
  EXPECT_EQ(model.RowCount(), static_cast<std::size_t>(rows));
  EXPECT_EQ(model.CellText(129, ImageListModel::kColumnName), "");  // page 2 read after the delete

  // A page once read is kept: a change shows only after it has made way
  // for others, or after the next load.
  ASSERT_EQ(DbExecute("update image set name='later' where id=1"), 0);
  EXPECT_EQ(model.CellText(0, ImageListModel::kColumnName), "row 1");
  for (std::size_t row = ImageListModel::kPageRows; row < model.RowCount(); row += ImageListModel::kPageRows) {
    EXPECT_FALSE(model.CellText(row, ImageListModel::kColumnId).empty()) << row;
  }
  EXPECT_EQ(model.CellText(0, ImageListModel::kColumnName), "later");
  EXPECT_EQ(model.CellText(rows - 1, ImageListModel::kColumnName), "row " + std::to_string(rows));
  EXPECT_EQ(model.CellText(rows, ImageListModel::kColumnName), "");

  ASSERT_EQ(model.Load(""), 0);
  EXPECT_EQ(model.RowCount(), static_cast<std::size_t>(rows - 1));
  EXPECT_EQ(model.CellText(0, ImageListModel::kColumnName), "added");
}

// A list shows its first rows before the others' ids are fetched: those
// rows come whole with the first statement, the rest by a second one.
TEST(ImageListPages, TheFirstRowsComeWholeAndTheOthersLater) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  ASSERT_EQ(DbExecute("insert into image(id,captureDate,name,favorite) select seq, '2020-01-01' + interval seq day, "
                      "concat('row ', seq), if(seq % 2, 'Y', 'N') from seq_1_to_150"),
            0);
  ImageListModel model;
  ASSERT_EQ(model.LoadFirstRows("", ImageListModel::kColumnDate, false), 0);
  ASSERT_EQ(model.RowCount(), ImageListModel::kPageRows);
  EXPECT_TRUE(model.HasMoreRows());
  EXPECT_EQ(model.RowId(0), 150);
  ASSERT_EQ(DbExecute("update image set name='changed' where id=150"), 0);
  ASSERT_EQ(DbExecute("delete from image where id=1"), 0);
  EXPECT_EQ(model.CellText(0, ImageListModel::kColumnName), "row 150");  // read with the first rows
  ASSERT_EQ(model.LoadRemainingRows(), 0);
  EXPECT_FALSE(model.HasMoreRows());
  ASSERT_EQ(model.RowCount(), 149u);
  EXPECT_EQ(model.RowId(0), 150);
  EXPECT_EQ(model.RowId(148), 2);
  EXPECT_EQ(model.CellText(0, ImageListModel::kColumnName), "changed");

  // The condition and the order hold for the rest; a short list is whole at once.
  ASSERT_EQ(model.LoadFirstRows(" favorite='Y' ", ImageListModel::kColumnName, true), 0);
  ASSERT_EQ(model.LoadRemainingRows(), 0);
  EXPECT_EQ(model.RowCount(), 74u);
  EXPECT_EQ(model.CellText(0, ImageListModel::kColumnName), "row 101");
  EXPECT_EQ(model.Condition(), " favorite='Y' ");
  ASSERT_EQ(model.LoadFirstRows(" id < 10 ", ImageListModel::kColumnDate, true), 0);
  EXPECT_FALSE(model.HasMoreRows());
  EXPECT_EQ(Ids(model), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_EQ(model.LoadFirstRows(" id < 100 ", ImageListModel::kColumnId, false), 0);
  EXPECT_EQ(model.RowId(0), 99);
  ASSERT_EQ(model.LoadRemainingRows(), 0);
  EXPECT_EQ(model.RowCount(), 98u);
  EXPECT_EQ(model.RowId(0), 99);
  EXPECT_EQ(model.RowId(97), 2);
  EXPECT_EQ(model.LoadFirstRows("no_such_column=1", ImageListModel::kColumnDate, true), 1);
  EXPECT_EQ(model.RowCount(), 0u);
}

// A catalogue that grows while the program runs (a folder import, say)
// still has its first page found along the sort's index: the server's
// figures for planning follow the table. Had they stayed those of the empty
// table, it would read and sort every row for one page. Where the filter
// needs no other column, the index alone gives the page's ids: a month
// filter then skips the rows of other months without reading them.
TEST(ImageListPlan, TheFirstPageFollowsTheSortIndexAfterTheCatalogueGrows) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  ImageListModel model;
  ASSERT_EQ(model.LoadFirstRows("", ImageListModel::kColumnDate, true), 0);
  ASSERT_EQ(DbExecute("insert into image(captureDate,name,type,favorite,constellation) select '2013-01-01' + "
                      "interval seq % 4000 day, concat('row ', seq), if(seq % 3, 'Galaxy', 'Nebula'), "
                      "if(seq % 10, 'N', 'Y'), 'Ori' from seq_1_to_30000"),
            0);
  struct Case {
    const char* condition;
    int column;
    bool ascending;
    const char* index;
    bool indexOnly;
  } cases[] = {
      {"", ImageListModel::kColumnDate, true, "image_captureDate", true},
      {"", ImageListModel::kColumnDate, false, "image_captureDateDown", true},
      {" month(captureDate)=3 ", ImageListModel::kColumnDate, true, "image_captureDate", true},
      {" type like 'Galaxy%' ", ImageListModel::kColumnDate, true, "image_captureDate", false},
      {" favorite='Y' ", ImageListModel::kColumnName, true, "image_listName", false},
      {"", ImageListModel::kColumnType, false, "image_listTypeDown", true},
      {"", ImageListModel::kColumnFavorite, true, "image_listFavorite", true},
  };
  for (const Case& c : cases) {
    const std::string statement = ImageFirstIdsStatement(c.condition, c.column, c.ascending);
    SCOPED_TRACE(statement);
    ResultSet plan = DbQuery("explain " + statement);
    ASSERT_TRUE(plan.Next());
    // Columns: id, select_type, table, type, possible_keys, key, key_len, ref, rows, Extra.
    EXPECT_EQ(std::string(plan.Text(5)), c.index);
    const std::string_view extra = plan.Text(9);
    EXPECT_EQ(extra.find("filesort"), std::string_view::npos) << extra;
    EXPECT_EQ(extra.find("Using index") != std::string_view::npos, c.indexOnly) << extra;
  }
}

// The year's range of dates takes the rows the year clause takes, dates
// with a zero month or day included, and lets the first page be read from
// the part of the date index that holds the year.
TEST(ImageListPlan, TheYearsRangeOfDatesTakesTheYearsRowsFromTheIndex) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  ASSERT_EQ(DbExecute("insert into image(id, captureDate) values (1, '2019-12-31'), (2, '2020-00-00'), "
                      "(3, '2020-01-01'), (4, '2020-07-00'), (5, '2020-12-31'), (6, '2021-01-01'), (7, null), "
                      "(8, '1999-05-05')"),
            0);
  ASSERT_EQ(DbExecute("insert into image(captureDate) select '2013-01-01' + interval seq % 4000 day from "
                      "seq_1_to_5000"),
            0);
  ASSERT_EQ(DbExecute("analyze table image"), 0);
  const std::vector<std::pair<std::string, std::string>> cases = {{"2020", "2,3,4,5"}, {"2021abc", "6"}, {"1999", "8"},
                                                                  {"1000", ""},        {"", ""},         {"9999", ""}};
  for (const auto& [year, ids] : cases) {
    SCOPED_TRACE(year);
    const std::string range = CaptureYearRange(year);
    if (ids.empty()) {
      EXPECT_EQ(range, "");
      continue;
    }
    const std::string yearClause = FormatSql(" year(captureDate)=%d ", {std::stoi(year)});
    EXPECT_EQ(QueryValue("select group_concat(id order by id) from image where id <= 8 and" + yearClause),
              QueryValue("select group_concat(id order by id) from image where id <= 8 and" + range));
    EXPECT_EQ(QueryValue("select group_concat(id order by id) from image where id <= 8 and" + range), ids);
    EXPECT_EQ(QueryValue("select count(*) from image where" + yearClause),
              QueryValue("select count(*) from image where" + yearClause + "and" + range));
    ResultSet plan =
        DbQuery("explain " + ImageFirstIdsStatement(yearClause + "and" + range, ImageListModel::kColumnDate, true));
    ASSERT_TRUE(plan.Next());
    EXPECT_EQ(std::string(plan.Text(3)), "range");
    EXPECT_EQ(std::string(plan.Text(5)), "image_captureDate");
  }
}

// The Id column's first page comes without every id: the ids shown with
// four digits first (last going down), then the longer ones a few leading
// digits at a time. It is the first page of the whole list in text order,
// whatever the filter leaves.
TEST(ImageListPages, TheIdColumnsFirstPageIsTheWholeOrdersWithoutReadingEveryId) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  ASSERT_EQ(DbExecute("insert into image(id, favorite) select seq, if(seq % 7, 'N', 'Y') from seq_1_to_30000"), 0);
  ASSERT_EQ(DbExecute("insert into image(id, favorite) values (99999, 'Y'), (100000, 'N'), (123456, 'Y'), "
                      "(999999, 'Y'), (1000000, 'N'), (2147483647, 'Y')"),
            0);
  auto rowsRead = [] {
    return std::stoll(
        QueryValue("select sum(variable_value) from information_schema.session_status where "
                   "variable_name in ('Handler_read_next', 'Handler_read_prev', 'Handler_read_rnd_next', "
                   "'Handler_read_first', 'Handler_read_last', 'Handler_read_key')"));
  };
  const char* conditions[] = {"",
                              " favorite='Y' ",
                              " id > 5000 ",
                              " id < 70 ",
                              " id in (7, 999, 1000, 10000, 99999, 2147483647) ",
                              " id in (12, 2147483647) or id between 20000 and 20100 ",
                              " id = -1 "};
  for (const char* condition : conditions) {
    for (bool ascending : {true, false}) {
      SCOPED_TRACE(std::string(condition) + (ascending ? " up" : " down"));
      ImageListModel whole;
      ASSERT_EQ(whole.Load(condition), 0);
      whole.SortByColumn(ImageListModel::kColumnId, ascending);
      const std::vector<int> all = Ids(whole);
      ImageListModel model;
      const long long before = rowsRead();
      ASSERT_EQ(model.LoadFirstRows(condition, ImageListModel::kColumnId, ascending), 0);
      const long long read = rowsRead() - before;
      const std::vector<int> first = Ids(model);
      EXPECT_EQ(first, std::vector<int>(all.begin(), all.begin() + std::min(all.size(), ImageListModel::kPageRows)));
      EXPECT_EQ(model.HasMoreRows(), all.size() >= ImageListModel::kPageRows);
      if (!first.empty()) {
        EXPECT_EQ(model.CellText(0, ImageListModel::kColumnId), whole.CellText(0, ImageListModel::kColumnId));
      }
      // The unfiltered list's page comes from a few thousand ids at most.
      if (*condition == '\0') {
        EXPECT_LT(read, 5000);
      }
      ASSERT_EQ(model.LoadRemainingRows(), 0);
      EXPECT_EQ(Ids(model), all);
    }
  }
}

TEST(ImageListNameQuery, NameFindsTheNumbersOfTheObjectsSoNamedAsWholeDesignations) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  const ListRow rows[] = {
      {0, "2021-01-01", "Galaxy", "M31", "compact", "And", "", 'N'},
      {0, "2021-01-02", "Galaxy", "M 31", "spaced", "And", "", 'N'},
      {0, "2021-01-03", "Galaxy", "m031", "lower, zero", "And", "", 'N'},
      {0, "2021-01-04", "Galaxy", "NGC224", "ngc", "And", "", 'N'},
      {0, "2021-01-05", "Galaxy", "Messier 31", "word", "And", "", 'N'},
      {0, "2021-01-06", "Galaxy", "M 310", "longer number", "", "", 'N'},
      {0, "2021-01-07", "Galaxy", "NGC 2240", "longer ngc", "", "", 'N'},
      {0, "2021-01-08", "Galaxy", "", "Andromeda Galaxy", "And", "", 'N'},
      {0, "2021-01-09", "Galaxy", "M 42, ngc 224", "second token", "And", "", 'N'},
      {0, "2021-01-10", "Galaxy", "IC 224", "other catalogue", "", "", 'N'},
      {0, "2021-01-11", "Galaxy", "NGC 224A", "suffixed", "", "", 'N'},
      {0, "2021-01-12", "Galaxy", "AM 31", "inside a word", "", "", 'N'},
  };
  for (const ListRow& row : rows) ASSERT_EQ(InsertListRow(row), 0);

  FilterControlValues values;
  values.name = "Andromeda";
  values.nameObjects = {{{SkyCatalogue::kNgc, 224}, {SkyCatalogue::kMessier, 31}}};
  ImageListModel model;
  ASSERT_EQ(model.Load(BuildFilterClause(values, nullptr)), 0);
  std::vector<std::string> names;
  for (std::size_t row = 0; row < model.RowCount(); ++row) {
    names.push_back(model.CellText(row, ImageListModel::kColumnName));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"M31 - compact", "M 31 - spaced", "m031 - lower, zero", "NGC224 - ngc",
                                             "Messier 31 - word", "Andromeda Galaxy", "M 42, ngc 224 - second token"}));

  // A quote in the name text reaches the server as one value beside the pattern.
  values.name = "Andr'omeda";
  ASSERT_EQ(model.Load(BuildFilterClause(values, nullptr)), 0);
  EXPECT_EQ(model.RowCount(), 6u);
}

// "M 43" also lists a picture of M 42 whose solved field shows M 43.
TEST(ImageListFieldQuery, CatalogueNumbersAlsoFindSolvedFieldsHoldingTheObject) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  ASSERT_EQ(RunUpdateScript(SKYFOLIO_SHIPPED_UPDATE_SCRIPT), 0);
  const ListRow rows[] = {
      {1, "2021-01-01", "Emission Nebula", "M 42", "Orion wide", "Ori", "", 'N'},
      {2, "2021-01-02", "Emission Nebula", "M 43", "De Mairan's", "Ori", "", 'N'},
      {3, "2021-01-03", "Galaxy", "M 31", "Andromeda", "And", "", 'N'},
      {4, "2021-01-04", "Emission Nebula", "M 42", "Orion close", "Ori", "", 'N'},
  };
  for (const ListRow& row : rows) ASSERT_EQ(InsertListRow(row), 0);
  ASSERT_EQ(DbExecute("insert into field_object (imageId,designation,x,y) values "
                      "(1,'NGC1976',10,10),(1,'NGC1982',20,20),(3,'NGC224',5,5),(4,'NGC1976',1,1);"),
            0);
  FilterControlValues values;
  values.catalogNumbers = "M 43";
  values.fieldObject = "NGC1982";
  ImageListModel model;
  ASSERT_EQ(model.Load(BuildFilterClause(values, nullptr)), 0);
  std::vector<int> ids;
  for (std::size_t row = 0; row < model.RowCount(); ++row) ids.push_back(model.RowId(row));
  EXPECT_EQ(ids, (std::vector<int>{1, 2}));

  // Without a solved field, only the typed numbers count, as before.
  values.fieldObject.clear();
  ASSERT_EQ(model.Load(BuildFilterClause(values, nullptr)), 0);
  ASSERT_EQ(model.RowCount(), 1u);
  EXPECT_EQ(model.RowId(0), 2);

  // The designation reaches the server as a value.
  values.fieldObject = "NGC1982' or '1'='1";
  ASSERT_EQ(model.Load(BuildFilterClause(values, nullptr)), 0);
  EXPECT_EQ(model.RowCount(), 1u);
}

TEST(CatalogueEmptiness, OnlyATableWithoutRowsIsEmpty) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  EXPECT_TRUE(CatalogueIsEmpty());
  ASSERT_EQ(InsertListRow({5, "2021-03-01", "Galaxy", "M 31", "Andromeda Galaxy", "And", "", 'N'}), 0);
  EXPECT_FALSE(CatalogueIsEmpty());
  ASSERT_EQ(DbExecute("delete from image;"), 0);
  EXPECT_TRUE(CatalogueIsEmpty());
  // Unreadable is not empty: the hint it drives would be wrong.
  ASSERT_EQ(DbExecute("rename table image to image_away;"), 0);
  EXPECT_FALSE(CatalogueIsEmpty());
  ASSERT_EQ(DbExecute("rename table image_away to image;"), 0);
}

}  // namespace
