/*
 * Checks that a catalogue survives the way out to an export folder and back in, and that both
 * directions refuse what they must not touch. Some tests run the export and import tools as
 * separate processes and judge them by exit status, output and files; for a successful export the
 * test must first close its own connection, because the tool turns away a catalogue in use. Others
 * call ExportCatalogue and ImportCatalogue on the open connection, which lets them cancel, watch
 * the progress and read the summary. In both ways 0 means success, while refused and cancelled
 * runs give 1.
 */
#include "transfer/catalogue_transfer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "base/folders.h"
#include "base/version.h"
#include "db/catalogue_db.h"
#include "db/sql_text.h"
#include "db/update_script.h"
#include "support/image_rows.h"
#include "support/process.h"
#include "support/temp_catalogue.h"
#include "support/temp_folder.h"
#include "transfer/transfer_formats.h"

namespace fs = std::filesystem;

namespace {

// 16 bytes: two for the Greek letter, ten for the ASCII middle and four for the last character,
// which lies beyond the 16-bit range and so needs a surrogate pair when written as JSON escapes.
const std::string kOmega = "\xCE\xA9 Centauri \xF0\x9F\x8C\x8C";
// The closing backslash is the hard part: in an SQL or JSON literal it would swallow the end quote
// if it were not escaped.
const std::string kQuotes = "O'Neil \"M 42\" \\";
// Holds what would split a CSV record, a comma and a line break, next to both kinds of quotes.
const std::string kCsvHostile = "a,b\r\nc \"q\", 'd'";

// 255 bytes of text mixing one-, two- and four-byte characters, cut on a
// character boundary and padded with ASCII to the exact length.
std::string NoteOf255Bytes() {
  std::string note;
  while (note.size() + kOmega.size() <= 255) note += kOmega;
  // Fifteen copies of the 16-byte kOmega make 240 bytes and a sixteenth would make 256, so 15
  // times 'x' fills the note up to 255.
  note.append(255 - note.size(), 'x');
  return note;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  // An output stream does not create folders, so the path down to the file is made first.
  fs::create_directories(path.parent_path());
  // Binary mode keeps line ends as given. The stream is a temporary, closed at the end of the
  // statement, so the file is complete before a tool reads it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every file below `folder` by its relative path, with its content.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Folders are passed over, so two trees that differ just by an empty folder compare as equal.
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] = ReadWholeFile(entry.path().string());
  }
  return files;
}

std::string Tool(const char* tool, const std::string& first, const std::string& second, std::string& output,
                 int& status) {
  // The two arguments are quoted but `tool` is not, so it may be a whole command line with
  // arguments of its own, like the python3 call below. For both transfer tools the first argument
  // is the data folder; the export folder comes second, whether it is written or read.
  std::string command = std::string(tool) + " " + ShellQuote(first) + " " + ShellQuote(second);
  status = RunCommand(command, output);
  return output;
}

// A catalogue that holds the awkward cases: hostile texts, a row of NULLs,
// equipment, a list entry, a missing picture and a picture without a row.
void FillHostileCatalogue(const std::string& dataFolder) {
  // The seven texts fill the %s places in order: name, catalogNumbers, scope, camera, keywords,
  // exposure and notes. Quotes and backslashes reach the row unharmed because FormatSql escapes
  // them.
  ASSERT_EQ(DbExecute(FormatSql(
                "insert into image (id,name,captureDate,catalogNumbers,type,scope,aperture,focalLength,fRatio,camera,"
                "filter,keywords,favorite,exposure,notes,phaseOfMoon,constellation) values "
                "(3,'%s','2020-10-17','%s','Galaxy','%s',80,480,6.0,'%s','L','%s','Y','%s','%s',4,'Cen');",
                {kQuotes, "<M 42>", kOmega, kOmega, "x\\y", kCsvHostile, NoteOf255Bytes()})),
            0);
  // The columns left out stay NULL, and no picture is written for id 10 below, which makes it the
  // missing picture of the export.
  ASSERT_EQ(DbExecute("insert into image (id) values (10);"), 0);
  ImageRecord realistic = RealisticImage(5);
  ASSERT_EQ(InsertImageWithId(realistic, 12345), 0);
  ASSERT_EQ(DbExecute(FormatSql("insert into scope (description,aperture,focalLength,fRatio) values "
                                "('%s',80,480,6.0),('C8 \"Edge\"',203,2032,10.0);",
                                {kOmega})),
            0);
  ASSERT_EQ(DbExecute(FormatSql("insert into camera (description,pixelSize,xRes,yRes,width,height) values "
                                "('%s',3.76,6248,4176,23.5,15.7);",
                                {kQuotes})),
            0);
  ASSERT_EQ(DbExecute(FormatSql("insert into settings (name,value) values ('filter','%s');", {kCsvHostile})), 0);
  // A solved picture and the objects in its field.
  ASSERT_EQ(DbExecute(FormatSql("insert into plate_solution (imageId,rightAscension,declination,arcsecPerPixel,"
                                "orientation,parity,fieldWidth,fieldHeight,wcsHeader,solvedAt) values "
                                "(12345,83.822123,-5.391,2.0013,-37.5,-1,200.1,133.4,'%s','2026-12-16 06:01:02');",
                                {"CTYPE1  = 'RA---TAN'\nEND"})),
            0);
  ASSERT_EQ(DbExecute("insert into field_object (imageId,designation,x,y) values "
                      "(12345,'NGC1976',3000.5,2000.25),(12345,'NGC1982',3100,1500);"),
            0);
  std::string bytes;
  // The cast keeps the low eight bits, and as 7 and 256 share no factor, 256 steps in a row give
  // 256 different bytes. 600 steps therefore cover zero bytes, line ends and bytes above 127.
  for (int i = 0; i < 600; ++i) bytes += static_cast<char>(i * 7);
  WriteBytes(ImageFilePath(dataFolder, 3), bytes);
  // The extra tail makes the two pictures differ, so a mix-up of their files would show.
  WriteBytes(ImageFilePath(dataFolder, 12345), bytes + "tail");
  WriteBytes(fs::path(dataFolder) / "Images" / "00077.png", "orphan");
}

// Ids are compared as text, since JsonValue keeps a number as it was written. `document` must hold
// the table. A function that returns a value cannot use ASSERT_*, so a missing row is reported
// with ADD_FAILURE, and `none` is static to keep the returned reference valid.
const JsonValue& RowWithId(const JsonValue& document, const char* table, const char* id) {
  static const JsonValue none;
  for (const JsonValue& row : document.Find(table)->items) {
    if (row.Find("id")->text == id) return row;
  }
  ADD_FAILURE() << "no row " << id << " in " << table;
  return none;
}

TEST(CatalogueTransfer, RoundTripThroughImportGivesTheSameExportByteForByte) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  // A catalogue as this release keeps it, as the import makes one.
  ASSERT_EQ(RunUpdateScript(SKYFOLIO_SHIPPED_UPDATE_SCRIPT), 0);
  FillHostileCatalogue(catalogue.DataFolder());
  // Gives the data folder free; the export tool would otherwise refuse it as in use.
  DbClose();

  TempFolder work;
  fs::path first = work.Join("first"), restored = work.Join("restored"), second = work.Join("second");
  std::string output;
  int status = 0;
  Tool(SKYFOLIO_EXPORT_TOOL, catalogue.DataFolder(), first.string(), output, status);
  ASSERT_EQ(status, 0) << output;
  // The images are 3, 10 and 12345. A row without a picture still counts, and neither it nor the
  // stray file makes the export fail.
  EXPECT_NE(output.find("Exported 3 images, 2 telescopes, 1 cameras"), std::string::npos) << output;
  EXPECT_NE(output.find("Missing picture for image 10."), std::string::npos) << output;
  EXPECT_NE(output.find("Picture without an image row: 00077.png"), std::string::npos) << output;

  Tool(SKYFOLIO_IMPORT_TOOL, restored.string(), first.string(), output, status);
  ASSERT_EQ(status, 0) << output;
  Tool(SKYFOLIO_EXPORT_TOOL, restored.string(), second.string(), output, status);
  ASSERT_EQ(status, 0) << output;

  auto firstFiles = Tree(first);
  EXPECT_EQ(firstFiles.size(), 5u);  // catalogue.json, images.csv, three pictures
  // Names and contents must match, so an export may not contain anything that changes from run to
  // run, such as the time or the source folder.
  EXPECT_EQ(firstFiles, Tree(second));
  EXPECT_EQ(Tree(fs::path(catalogue.DataFolder()) / "Images"), Tree(restored / "Images"));

  JsonValue document;
  std::string errorText;
  ASSERT_TRUE(ParseJson(firstFiles["catalogue.json"], document, errorText)) << errorText;
  // Two equal exports could share the same loss, so the first one is also held against the texts
  // that went in.
  const JsonValue& hostile = RowWithId(document, "image", "3");
  EXPECT_EQ(hostile.Find("name")->text, kQuotes);
  EXPECT_EQ(hostile.Find("catalogNumbers")->text, "<M 42>");
  EXPECT_EQ(hostile.Find("scope")->text, kOmega);
  EXPECT_EQ(hostile.Find("notes")->text, NoteOf255Bytes());
  EXPECT_EQ(hostile.Find("exposure")->text, kCsvHostile);
  EXPECT_EQ(hostile.Find("captureDate")->text, "2020-10-17");
  EXPECT_EQ(hostile.Find("captureDate")->kind, JsonValue::Kind::String);
  EXPECT_EQ(hostile.Find("fRatio")->kind, JsonValue::Kind::Number);
  // The number keeps its text: 6.0 must not shrink to 6 on the way.
  EXPECT_EQ(hostile.Find("fRatio")->text, "6.0");
  EXPECT_EQ(hostile.Find("aperture")->text, "80");
  const JsonValue& empty = RowWithId(document, "image", "10");
  // A NULL column must come out as JSON null and not as an empty string; in the CSV below it can
  // be no more than an empty field.
  for (const auto& member : empty.members) {
    if (member.first != "id") {
      EXPECT_EQ(member.second.kind, JsonValue::Kind::Null) << member.first;
    }
  }
  EXPECT_EQ(RowWithId(document, "camera", "1").Find("description")->text, kQuotes);
  EXPECT_EQ(RowWithId(document, "camera", "1").Find("pixelSize")->text, "3.76");
  EXPECT_EQ(document.Find("formatVersion")->text, "2");
  EXPECT_EQ(RowWithId(document, "plate_solution", "1").Find("imageId")->text, "12345");
  EXPECT_EQ(RowWithId(document, "plate_solution", "1").Find("wcsHeader")->text, "CTYPE1  = 'RA---TAN'\nEND");
  EXPECT_EQ(RowWithId(document, "field_object", "2").Find("designation")->text, "NGC1982");
  ASSERT_EQ(document.Find("missingPictures")->items.size(), 1u);
  EXPECT_EQ(document.Find("missingPictures")->items[0].text, "10");
  ASSERT_EQ(document.Find("picturesWithoutRow")->items.size(), 1u);
  EXPECT_EQ(document.Find("picturesWithoutRow")->items[0].text, "00077.png");
  bool listEntryKept = false;
  for (const JsonValue& row : document.Find("settings")->items) {
    // The table may hold further settings, so the entry is searched for instead of being expected
    // at a fixed place.
    listEntryKept |= row.Find("name")->text == "filter" && row.Find("value")->text == kCsvHostile;
  }
  EXPECT_TRUE(listEntryKept);

  // A spreadsheet's view: a real CSV reader that takes the byte-order mark.
  const std::string& csv = firstFiles["images.csv"];
  // With start position 0, rfind looks at the very beginning alone, which makes this a test for a
  // prefix. The three bytes of the mark are followed by an 'i', which is no hex digit and so ends
  // the last escape.
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBFid,name,", 0), 0u) << csv.substr(0, 20);
  // The script uses its first argument alone. The encoding utf-8-sig drops the byte-order mark,
  // and newline="" leaves the line break inside a quoted field to the csv module. The rows come
  // back as a JSON array of arrays, with the header first.
  Tool(
      "python3 -c 'import csv,json,sys; print(json.dumps(list(csv.reader(open(sys.argv[1], encoding=\"utf-8-sig\", "
      "newline=\"\")))))'",
      (first / "images.csv").string(), "", output, status);
  ASSERT_EQ(status, 0) << output;
  JsonValue table;
  ASSERT_TRUE(ParseJson(output, table, errorText)) << errorText << output;
  ASSERT_EQ(table.items.size(), 4u);
  const auto& header = table.items[0].items;
  std::map<std::string, std::string> row3;
  // Pairs header and field by position, so the checks below do not depend on the column order;
  // at() throws if the row is shorter than the header.
  for (std::size_t c = 0; c < header.size(); ++c) row3[header[c].text] = table.items[1].items.at(c).text;
  EXPECT_EQ(row3["id"], "3");
  EXPECT_EQ(row3["name"], kQuotes);
  EXPECT_EQ(row3["exposure"], kCsvHostile);
  EXPECT_EQ(row3["notes"], NoteOf255Bytes());
  EXPECT_EQ(row3["fRatio"], "6.0");
  EXPECT_EQ(table.items[2].items.at(0).text, "10");
  EXPECT_EQ(table.items[2].items.at(1).text, "");
  EXPECT_EQ(table.items[3].items.at(0).text, "12345");
}

// An export made before the plate solutions (format version 1) still
// imports: its tables fill the new catalogue, which has the later tables
// empty and this release's version.
TEST(CatalogueTransfer, AnOlderExportStillImports) {
  TempFolder work;
  // The export has no picture files and lists picture 7 as missing, which must not stop the
  // import.
  WriteBytes(work.Join("in/catalogue.json"),
             "{\"format\": \"Skyfolio catalogue export\", \"formatVersion\": 1,"
             "\"image\": [{\"id\": 7, \"name\": \"Orion\", \"catalogNumbers\": \"M 42\"}],"
             "\"scope\": [], \"camera\": [], \"settings\": [{\"id\": 1, \"name\": \"Version\", \"value\": \"1.0\"}],"
             "\"missingPictures\": [7], \"picturesWithoutRow\": []}");
  std::string output;
  int status = 0;
  Tool(SKYFOLIO_IMPORT_TOOL, work.Join("new"), work.Join("in"), output, status);
  ASSERT_EQ(status, 0) << output;
  std::string rows;
  Tool(SKYFOLIO_SQL_PROBE, work.Join("new"), "select id,name from image", rows, status);
  EXPECT_EQ(rows, "7\tOrion\n");
  // Three subqueries give one row, which the probe prints with tabs between the values. The
  // version 1.0 that the export carries must give way to kApplicationVersion.
  Tool(SKYFOLIO_SQL_PROBE, work.Join("new"),
       "select (select count(*) from plate_solution),(select count(*) from field_object),"
       "(select value from settings where name='Version')",
       rows, status);
  EXPECT_EQ(status, 0) << rows;
  EXPECT_EQ(rows, std::string("0\t0\t") + kApplicationVersion + "\n");

  // A version from a later program is refused.
  WriteBytes(work.Join("later/catalogue.json"),
             "{\"format\": \"Skyfolio catalogue export\", \"formatVersion\": 3, \"image\": [], \"scope\": [],"
             "\"camera\": [], \"settings\": []}");
  Tool(SKYFOLIO_IMPORT_TOOL, work.Join("new2"), work.Join("later"), output, status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(output.find("format version this program cannot read"), std::string::npos) << output;
}

// googletest builds this fixture anew for each test, so `work` starts out empty and `status` at 0.
class TransferRefusals : public ::testing::Test {
 protected:
  TempFolder work;
  std::string output;
  int status = 0;
};

TEST_F(TransferRefusals, ExportRefusesAFolderThatIsNotEmpty) {
  TempFolder data;
  // A proper catalogue as the source leaves the folder's content as the one reason to refuse.
  CopyTemplateCatalogue(data.Path());
  WriteBytes(work.Join("keep.txt"), "mine");
  Tool(SKYFOLIO_EXPORT_TOOL, data.Path(), work.Path(), output, status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(output.find("is not empty"), std::string::npos) << output;
  // Just keep.txt is left: nothing was added and nothing removed.
  EXPECT_EQ(Tree(work.Path()).size(), 1u);
}

TEST_F(TransferRefusals, ExportRefusesACatalogueInUse) {
  TempCatalogue running;  // holds the lock file, as the program does
  ASSERT_TRUE(running.Connected());
  Tool(SKYFOLIO_EXPORT_TOOL, running.DataFolder(), work.Join("out"), output, status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(output.find("in use"), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(work.Join("out")));
}

TEST_F(TransferRefusals, ImportRefusesAFolderHoldingACatalogue) {
  TempFolder data;
  CopyTemplateCatalogue(data.Path());
  // A real export serves as input, so that the import can object to nothing but its target folder.
  Tool(SKYFOLIO_EXPORT_TOOL, data.Path(), work.Join("out"), output, status);
  ASSERT_EQ(status, 0) << output;
  // ibdata1 is the shared tablespace file of InnoDB. Its time is read after the export, which
  // opens the same folder, so that the import alone lies between the two readings.
  auto before = fs::last_write_time(fs::path(data.Path()) / "ibdata1");
  Tool(SKYFOLIO_IMPORT_TOOL, data.Path(), work.Join("out"), output, status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(output.find("already holds a catalogue"), std::string::npos) << output;
  EXPECT_EQ(fs::last_write_time(fs::path(data.Path()) / "ibdata1"), before);
}

TEST_F(TransferRefusals, ImportOfSomethingElseCreatesNothing) {
  // The cases fail one stage later each time: no file, broken JSON, another format name, and a
  // table that is absent. The null pointer stands for the missing file.
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {nullptr, "holds no catalogue.json"},
      {"{\"format\": \"Skyfolio catalogue export\"", "not valid JSON"},
      {"{\"format\": \"other\", \"formatVersion\": 1}", "not a Skyfolio catalogue export"},
      {"{\"format\": \"Skyfolio catalogue export\", \"formatVersion\": 1, \"image\": []}", "table scope"},
  };
  for (const Case& c : cases) {
    TempFolder in;
    if (c.json) WriteBytes(in.Join("catalogue.json"), c.json);
    // The same target serves all four cases, which works because no refusal may leave it behind.
    Tool(SKYFOLIO_IMPORT_TOOL, work.Join("new"), in.Path(), output, status);
    EXPECT_EQ(status, 1) << c.message;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(work.Join("new"))) << c.message;
  }
}

// Unlike the refusals above, this one comes after the new catalogue exists, as the probe can open
// it. The image row is sound and its table stands before the faulty scope row in the file, so a
// count of 0 shows that nothing of a failed import stays.
TEST_F(TransferRefusals, ImportOfAColumnTheCatalogueLacksLeavesItsTablesEmpty) {
  WriteBytes(work.Join("in/catalogue.json"),
             "{\"format\": \"Skyfolio catalogue export\", \"formatVersion\": 1, \"image\": [{\"id\": 1}],"
             "\"scope\": [{\"id\": 1, \"description\": \"x\", \"`evil`\": 1}], \"camera\": [], \"settings\": []}");
  Tool(SKYFOLIO_IMPORT_TOOL, work.Join("new"), work.Join("in"), output, status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(output.find("column '`evil`'"), std::string::npos) << output;
  std::string rows;
  Tool(SKYFOLIO_SQL_PROBE, work.Join("new"), "select count(*) from image", rows, status);
  EXPECT_EQ(rows, "0\n");
}

// In-process exports: cancelling, links and copies.
class ExportInProcess : public ::testing::Test {
 protected:
  // Gives ids 1 to 5 a row and a file each, so that an export finds no missing and no stray
  // picture. Plain text will do as content, since these tests compare bytes.
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected());
    for (int id = 1; id <= 5; ++id) {
      ImageRecord record = RealisticImage(id);
      ASSERT_EQ(InsertImageWithId(record, id), 0);
      WriteBytes(ImageFilePath(catalogue.DataFolder(), id), "picture " + std::to_string(id));
    }
  }
  TempCatalogue catalogue;
  TempFolder work;
  // One test exports twice into this summary and expects a count back at 0, so an export must not
  // add to what an earlier one left.
  ExportSummary summary;
  std::string errorText;
};

TEST_F(ExportInProcess, CancelLeavesTheFolderAsItWas) {
  for (bool folderExists : {true, false}) {
    fs::path out = work.Join(folderExists ? "chosen" : "missing");
    if (folderExists) fs::create_directory(out);
    std::atomic<bool> cancel{false};
    ExportOptions options;
    options.cancel = &cancel;
    options.progress = [&](long done, long) {
      // Stops after two of five pictures, when there is already something to clear away.
      if (done == 2) cancel = true;
    };
    EXPECT_EQ(ExportCatalogue(DbHandle(), catalogue.DataFolder(), out.string(), options, summary, errorText), 1);
    // The return value 1 alone would not tell a cancelled export from a failed one.
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(fs::exists(out), folderExists);
    if (folderExists) {
      EXPECT_TRUE(fs::is_empty(out));
    }
  }
}

TEST_F(ExportInProcess, TheThumbnailFolderStaysOut) {
  // Thumbnails are made again from the pictures after an import.
  WriteBytes(ThumbnailFilePath(catalogue.DataFolder(), 1), "thumbnail 1");
  WriteBytes(fs::path(catalogue.DataFolder()) / "Images" / ".thumbnails" / "unreadable-pictures.txt", "3\n");
  fs::path out = work.Join("out");
  ASSERT_EQ(ExportCatalogue(DbHandle(), catalogue.DataFolder(), out.string(), ExportOptions(), summary, errorText), 0)
      << errorText;
  EXPECT_FALSE(fs::exists(out / "Images" / ".thumbnails"));
  // Counts direct entries; with the thumbnail folder there would be six.
  EXPECT_EQ(std::distance(fs::directory_iterator(out / "Images"), fs::directory_iterator()), 5);
  EXPECT_TRUE(summary.picturesWithoutRow.empty());
}

TEST_F(ExportInProcess, PicturesAreLinkedUnlessCopiesAreForced) {
  for (bool forceCopies : {false, true}) {
    fs::path out = work.Join(forceCopies ? "copies" : "links");
    ExportOptions options;
    options.forceCopies = forceCopies;
    // -1 cannot come from a real call, so it would show that progress was never reported.
    long lastDone = -1, lastTotal = -1;
    options.progress = [&](long done, long total) {
      lastDone = done;
      lastTotal = total;
    };
    ASSERT_EQ(ExportCatalogue(DbHandle(), catalogue.DataFolder(), out.string(), options, summary, errorText), 0)
        << errorText;
    EXPECT_EQ(lastDone, 5);
    EXPECT_EQ(lastTotal, 5);
    EXPECT_EQ(summary.picturesCopied, forceCopies ? 5 : 0);
    EXPECT_EQ(summary.picturesLinked, forceCopies ? 0 : 5);
    // A linked picture has two names, one in the data folder and one in the export. Hard links
    // cannot cross file systems, so both temporary folders must lie on the same one.
    EXPECT_EQ(fs::hard_link_count(out / "Images" / "00004.png"), forceCopies ? 1u : 2u);
    EXPECT_EQ(ReadWholeFile((out / "Images" / "00004.png").string()), "picture 4");
    EXPECT_TRUE(summary.missingPictures.empty());
    EXPECT_TRUE(summary.picturesWithoutRow.empty());
  }
}

}  // namespace

namespace {

TEST_F(ExportInProcess, CarriesTheSourceHashAndAnExportOfTheFirstFormatStillImports) {
  const std::string hash(64, 'a');
  ASSERT_EQ(DbExecute(FormatSql("update image set sourceHash='%s' where id=2;", {hash})), 0);
  const fs::path out = work.Join("out");
  ASSERT_EQ(ExportCatalogue(DbHandle(), catalogue.DataFolder(), out.string(), ExportOptions(), summary, errorText), 0)
      << errorText;
  const std::string json = ReadWholeFile((out / "catalogue.json").string());
  EXPECT_NE(json.find("\"formatVersion\": 2"), std::string::npos);
  EXPECT_NE(json.find("\"sourceHash\": \"" + hash + "\""), std::string::npos);

  // The first format knew no source hashes.
  WriteBytes(work.Join("old/catalogue.json"),
             "{\"format\": \"Skyfolio catalogue export\", \"formatVersion\": 1, \"image\": [{\"id\": 7, \"name\": "
             "\"Old\", \"captureDate\": \"2020-01-01\"}], \"scope\": [], \"camera\": [], \"settings\": []}");
  ImportSummary imported;
  // The import works on the open connection here and not on a new folder. Id 7 lies outside the
  // ids 1 to 5 from SetUp, so the row asked for below must come from this import.
  ASSERT_EQ(ImportCatalogue(DbHandle(), catalogue.DataFolder(), work.Join("old"), imported, errorText), 0) << errorText;
  EXPECT_EQ(imported.images, 1);
  // In MySQL, concat gives NULL as soon as one part is NULL, hence the ifnull.
  EXPECT_EQ(QueryValue("select concat(name, '/', ifnull(sourceHash, 'none')) from image where id=7"), "Old/none");
}

}  // namespace
