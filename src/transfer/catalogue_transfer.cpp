/*
 * Writes the catalogue's tables and pictures to a folder and fills a catalogue from such a folder.
 * ExportCatalogue builds everything in a staging folder through Export, then renames the results
 * into place or clears them away. An import first has ReadExport check the JSON, then replaces the
 * table rows in one transaction and copies the pictures after the commit. Both directions walk
 * TransferTables by index, and that order is shared with the `counts` arrays and
 * kVersion1TableCount, so all of them must change together.
 */
#include "transfer/catalogue_transfer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "base/folders.h"
#include "db/catalogue_db.h"
#include "db/sql_text.h"
#include "transfer/transfer_formats.h"

namespace fs = std::filesystem;

namespace {

// Written under "format" and compared exactly by ReadExport; with another text here, exports
// already made would be refused.
const char* const kFormatName = "Skyfolio catalogue export";
// 2 added the plate solutions (tables plate_solution and field_object) and
// each image's sourceHash; an export of version 1 has neither and still
// imports, its images' sourceHash left empty.
const int kFormatVersion = 2;
// FormatVersionOf accepts each whole number from this one up to kFormatVersion.
const int kOldestFormatVersion = 1;
// The tables that only exports of version 2 and later hold.
const std::size_t kVersion1TableCount = 4;
const char* const kJsonFileName = "catalogue.json";
const char* const kCsvFileName = "images.csv";
// Lies inside the output folder, so that moving the finished items up is a rename within one
// folder tree instead of a second copy of every picture.
const char* const kStagingFolderName = ".skyfolio-export-incomplete";
// Rows per insert statement on import: few round trips, statements of a few
// hundred kilobytes at most.
const std::size_t kRowsPerInsert = 200;

// A null `cancel` means the export cannot be stopped. The flag is polled between tables and
// between pictures, so a stop takes effect after the current one is done.
bool Cancelled(const ExportOptions& options) { return options.cancel && options.cancel->load(); }

// The file names of the real files in `folder`, sorted; none when it is missing.
std::vector<std::string> FilesIn(const fs::path& folder, std::string& errorText, bool& ok) {
  std::vector<std::string> names;
  ok = true;
  std::error_code error;
  // A missing folder leaves `ok` true: a catalogue or an export without an Images folder simply
  // has no pictures.
  if (!fs::is_directory(folder, error)) return names;
  // The error_code overloads report through `error` instead of throwing. A failure part way ends
  // the loop and is caught below, so a partial listing is not taken for a whole one.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code statusError;
    // symlink_status does not follow links, so a symbolic link to a picture is left out, as are
    // subfolders.
    if (fs::is_regular_file(it->symlink_status(statusError))) names.push_back(it->path().filename().string());
  }
  if (error) {
    errorText = "Cannot read the folder '" + folder.string() + "': " + error.message();
    ok = false;
  }
  // Directory order is unspecified; sorting makes the copy order and the list of pictures without
  // a row repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

int WriteFile(const fs::path& path, const std::string& content, std::string& errorText) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Closing before the test flushes the buffer, so a full disk shows up here too. A failed open
  // also leaves the stream in a failed state, which lets one check cover open, write and close.
  out.close();
  if (!out) {
    errorText = "Cannot write '" + path.string() + "'.";
    return 1;
  }
  return 0;
}

// Looks in the connection's current database, so `handle` must have one selected. The count comes
// back as a single row, 0 when the table is absent.
bool HasTable(MYSQL* handle, const std::string& table) {
  std::string ignored;
  ResultSet result = DbQueryOn(
      handle,
      FormatSql("select count(*) from information_schema.tables where table_schema=database() and table_name='%s'",
                {table}),
      ignored);
  return result.Next() && result.Int(0) > 0;
}

// The columns of `table` that hold data of their own, in the table's order:
// a generated column is worked out from the others, so it is neither
// exported nor written.
std::vector<std::string> ColumnsOf(MYSQL* handle, const std::string& table, std::string& errorText) {
  std::vector<std::string> names;
  ResultSet result = DbQueryOn(handle,
                               FormatSql("select column_name from information_schema.columns where "
                                         "table_schema=database() and table_name='%s' and is_generated='NEVER' "
                                         "order by ordinal_position",
                                         {table}),
                               errorText);
  // Both callers treat an empty list as a failure, with the reason in `errorText`.
  if (!result) return names;
  while (result.Next()) names.emplace_back(result.Text(0));
  return names;
}

// A table's rows as a JSON array, one row a line; the image table's rows also
// as CSV lines, and its ids.
int ExportTable(MYSQL* handle, const std::string& table, std::string& json, std::string* csv, std::vector<int>* ids,
                long& count, std::string& errorText) {
  const std::vector<std::string> stored = ColumnsOf(handle, table, errorText);
  std::string columnList;
  // Columns id and name give "`id`,`name`"; the backticks allow a column whose name is a reserved
  // word.
  for (const std::string& column : stored) columnList += (columnList.empty() ? "`" : ",`") + column + "`";
  ResultSet rows;
  if (!stored.empty()) {
    rows = DbQueryOn(handle, FormatSql("select %s from %s order by id", {SqlFragment(columnList), SqlFragment(table)}),
                     errorText);
  }
  // Without columns no query is run and `rows` keeps its empty state, so a failed column lookup
  // and a failed select both end here.
  if (!rows) {
    errorText = "Cannot read table " + table + ": " + errorText;
    return 1;
  }
  const MYSQL_FIELD* fields = rows.Fields();
  unsigned columns = rows.FieldCount();
  // One past the last column stands for "no id column"; the test before `ids` is filled relies on
  // it.
  unsigned idColumn = columns;
  std::vector<std::string> names;
  for (unsigned c = 0; c < columns; ++c) {
    names.emplace_back(fields[c].name, fields[c].name_length);
    if (names.back() == "id") idColumn = c;
  }
  if (csv) *csv += CsvLine(names);
  json += "[";
  count = 0;
  std::vector<std::string> cells(columns);
  while (rows.Next()) {
    // The separator goes before each row but the first, so no comma trails after the last one,
    // which JSON forbids.
    json += count == 0 ? "\n    {" : ",\n    {";
    for (unsigned c = 0; c < columns; ++c) {
      if (c > 0) json += ", ";
      json += JsonQuote(names[c]);
      json += ": ";
      std::string_view text = rows.Text(c);
      if (rows.IsNull(c)) {
        // Null is written as a bare word to keep it apart from an empty string; RowValues turns it
        // back into NULL.
        json += "null";
      } else if (IS_NUM(fields[c].type)) {
        // The server's digits go in unquoted and unchanged. No value passes through a
        // floating-point number, so a long decimal keeps every digit.
        json += text;
      } else {
        json += JsonQuote(text);
      }
      // `cells` is reused from row to row; each slot is overwritten here, so nothing of the
      // previous row remains.
      cells[c] = std::string(text);
    }
    json += "}";
    if (csv) *csv += CsvLine(cells);
    if (ids && idColumn < columns) ids->push_back(rows.Int(idColumn));
    ++count;
  }
  // A table without rows gives "[]" on one line, which ReadExport accepts as an empty list.
  json += count == 0 ? "]" : "\n  ]";
  return 0;
}

// A hard link where the file system allows one, else a copy. Once a link has
// failed, the rest are copied straight away.
int PlacePicture(const fs::path& from, const fs::path& to, bool& tryLinks, ExportSummary& summary,
                 std::string& errorText) {
  std::error_code error;
  if (tryLinks) {
    // A hard link takes no extra space but shares its content with the catalogue's own file: a
    // program that edits either one in place changes both.
    fs::create_hard_link(from, to, error);
    if (!error) {
      ++summary.picturesLinked;
      return 0;
    }
    // `tryLinks` belongs to the caller's loop, so this carries over to the pictures that follow.
    // Any link failure leads here; if the source itself is unreadable, the copy below fails too
    // and reports it.
    tryLinks = false;
    error.clear();
  }
  // With copy_options::none an existing target is an error instead of being overwritten.
  fs::copy_file(from, to, fs::copy_options::none, error);
  if (error) {
    errorText = "Cannot copy '" + from.string() + "': " + error.message();
    return 1;
  }
  ++summary.picturesCopied;
  return 0;
}

// Fills the staging folder: tables into memory, then pictures, then the two text files. Returns 1
// for a cancel as well as for a failure; a cancel leaves `errorText` empty, and ExportCatalogue
// supplies the message.
int Export(MYSQL* handle, const std::string& dataFolder, const fs::path& staging, const ExportOptions& options,
           ExportSummary& summary, std::string& errorText) {
  std::string json =
      "{\n  \"format\": " + JsonQuote(kFormatName) + ",\n  \"formatVersion\": " + std::to_string(kFormatVersion);
  // The byte-order mark has to be the very first bytes of the file, ahead of the header line that
  // ExportTable adds.
  std::string csv = kUtf8ByteOrderMark;
  std::vector<int> imageIds;
  // In the order of TransferTables: index 3 is settings there and `summary.settings` here. A table
  // added to one and not the other would have its rows counted in the wrong place or beyond the
  // array's end.
  long* counts[] = {&summary.images,   &summary.scopes,    &summary.cameras,
                    &summary.settings, &summary.solutions, &summary.fieldObjects};
  for (std::size_t t = 0; t < TransferTables().size(); ++t) {
    const std::string& table = TransferTables()[t];
    // The image table must stay first: it alone goes into the CSV, and its ids are matched against
    // the picture files.
    bool isImage = t == 0;
    json += ",\n  " + JsonQuote(table) + ": ";
    // A catalogue the program has not brought up to date lacks the later
    // tables: it has no rows for them either.
    if (t >= kVersion1TableCount && !HasTable(handle, table)) {
      // The key is written even so, because ReadExport wants a list for every table of a version 2
      // export. The count stays 0.
      json += "[]";
      continue;
    }
    if (ExportTable(handle, table, json, isImage ? &csv : nullptr, isImage ? &imageIds : nullptr, *counts[t],
                    errorText) != 0) {
      return 1;
    }
    if (Cancelled(options)) return 1;
  }

  fs::path images = fs::path(dataFolder) / kImagesFolderName;
  bool ok = true;
  // This one listing serves both the comparison with the rows and the copying, so the two lists
  // and the copied files agree.
  std::vector<std::string> files = FilesIn(images, errorText, ok);
  if (!ok) return 1;
  std::set<std::string> present(files.begin(), files.end());
  std::set<std::string> named;
  for (int id : imageIds) {
    std::string name = fs::path(ImageFilePath(dataFolder, id)).filename().string();
    named.insert(name);
    // Compares both ways. With files a and b and rows naming b and c, the id of c's row goes into
    // `missingPictures` and a into `picturesWithoutRow`. Neither stops the export, and a is still
    // copied, since the copy loop goes over the files and not the rows.
    if (!present.count(name)) summary.missingPictures.push_back(id);
  }
  for (const std::string& file : files) {
    if (!named.count(file)) summary.picturesWithoutRow.push_back(file);
  }

  std::error_code error;
  fs::path outImages = staging / kImagesFolderName;
  fs::create_directory(outImages, error);
  if (error) {
    errorText = "Cannot create '" + outImages.string() + "': " + error.message();
    return 1;
  }
  bool tryLinks = !options.forceCopies;
  long total = static_cast<long>(files.size());
  // The first call, with 0 done, gives the handler the total. Three files give (0,3), (1,3),
  // (2,3), (3,3); an empty folder gives just (0,0).
  if (options.progress) options.progress(0, total);
  for (long done = 0; done < total; ++done) {
    if (Cancelled(options)) return 1;
    const std::string& file = files[static_cast<std::size_t>(done)];
    if (PlacePicture(images / file, outImages / file, tryLinks, summary, errorText) != 0) return 1;
    if (options.progress) options.progress(done + 1, total);
  }

  // Ids 3 and 7 come out as [3, 7]. ReadExport does not look at these two lists; they are there
  // for whoever reads the file.
  json += ",\n  \"missingPictures\": [";
  for (std::size_t i = 0; i < summary.missingPictures.size(); ++i) {
    json += (i == 0 ? "" : ", ") + std::to_string(summary.missingPictures[i]);
  }
  json += "],\n  \"picturesWithoutRow\": [";
  for (std::size_t i = 0; i < summary.picturesWithoutRow.size(); ++i) {
    json += (i == 0 ? "" : ", ") + JsonQuote(summary.picturesWithoutRow[i]);
  }
  json += "]\n}\n";
  if (WriteFile(staging / kJsonFileName, json, errorText) != 0) return 1;
  if (WriteFile(staging / kCsvFileName, csv, errorText) != 0) return 1;
  // Last look at the cancel flag. Once this returns 0, ExportCatalogue moves the results into
  // place without asking again.
  return Cancelled(options) ? 1 : 0;
}

}  // namespace

// New tables belong at the end: index 0 is taken to be the image table, and the first
// kVersion1TableCount entries are what a version 1 export holds.
const std::vector<std::string>& TransferTables() {
  // Rows that refer to an image come after the images.
  static const std::vector<std::string> tables = {"image",    "scope",          "camera",
                                                  "settings", "plate_solution", "field_object"};
  return tables;
}

bool IsUsableExportFolder(const std::string& folder) {
  // An empty name would mean the working folder.
  if (folder.empty()) return false;
  std::error_code error;
  // A missing folder is usable, but one whose state cannot be determined is not: exists returns
  // false in both cases, and `error` tells them apart.
  if (!fs::exists(folder, error)) return !error;
  return fs::is_directory(folder, error) && fs::is_empty(folder, error) && !error;
}

int ExportCatalogue(MYSQL* handle, const std::string& dataFolder, const std::string& outFolder,
                    const ExportOptions& options, ExportSummary& summary, std::string& errorText) {
  summary = ExportSummary();
  errorText.clear();
  if (!handle) {
    errorText = "The catalogue is not open.";
    return 1;
  }
  // The clean-up after a failure depends on this check: it deletes by name from the output folder,
  // which is only right because nothing was there before.
  if (!IsUsableExportFolder(outFolder)) {
    errorText = "The folder '" + outFolder + "' is not empty; an export needs an empty folder.";
    return 1;
  }
  std::error_code error;
  // Must be asked before create_directories, which makes the output folder along with the staging
  // folder inside it.
  bool created = !fs::exists(outFolder, error);
  fs::path out(outFolder);
  fs::path staging = out / kStagingFolderName;
  fs::create_directories(staging, error);
  if (error) {
    errorText = "Cannot create '" + staging.string() + "': " + error.message();
    return 1;
  }
  int status = Export(handle, dataFolder, staging, options, summary, errorText);
  if (status == 0) {
    // Stops at the first item that cannot be moved; the failure branch below then removes those
    // already moved.
    for (const char* name : {kJsonFileName, kCsvFileName, kImagesFolderName}) {
      fs::rename(staging / name, out / name, error);
      if (error) {
        errorText = "Cannot move '" + (staging / name).string() + "' into place: " + error.message();
        status = 1;
        break;
      }
    }
  }
  if (status != 0) {
    // A failure that happens while the flag is set also counts as cancelled, but keeps its own
    // message.
    summary.cancelled = Cancelled(options);
    if (summary.cancelled && errorText.empty()) errorText = "The export was cancelled.";
    // Whatever was already moved up goes too: the folder was empty.
    for (const char* name : {kJsonFileName, kCsvFileName, kImagesFolderName}) fs::remove_all(out / name, error);
  }
  // Runs on success too, when the staging folder has been emptied by the renames.
  fs::remove_all(staging, error);
  // fs::remove deletes a folder only when it is empty, so anything another program put there in
  // the meantime stays.
  if (status != 0 && created) fs::remove(out, error);
  return status;
}

// The default `listLimit` is the largest size_t, which in effect means no limit.
std::string ExportSummaryText(const ExportSummary& summary, const std::string& outFolder, std::size_t listLimit) {
  std::ostringstream text;
  text << "Exported " << summary.images << " images, " << summary.scopes << " telescopes, " << summary.cameras
       << " cameras, " << summary.settings << " settings rows and " << summary.picturesLinked + summary.picturesCopied
       << " pictures (" << summary.picturesLinked << " linked, " << summary.picturesCopied << " copied) to '"
       << outFolder << "'.\n";
  std::size_t shown = 0;
  for (int id : summary.missingPictures) {
    // `shown` counts every entry, printed or not. With a limit of 2 and five missing pictures, two
    // lines are printed, `shown` ends at 5 and the next line reports 3 more.
    if (shown++ < listLimit) text << "Missing picture for image " << id << ".\n";
  }
  if (shown > listLimit) text << "... and " << shown - listLimit << " more missing pictures (see catalogue.json).\n";
  shown = 0;
  for (const std::string& name : summary.picturesWithoutRow) {
    if (shown++ < listLimit) text << "Picture without an image row: " << name << "\n";
  }
  if (shown > listLimit)
    text << "... and " << shown - listLimit << " more pictures without a row (see catalogue.json).\n";
  return text.str();
}

namespace {

// The export's format version; 0 when it has none a program could read.
int FormatVersionOf(const JsonValue* version) {
  if (!version || version->kind != JsonValue::Kind::Number) return 0;
  for (int known = kOldestFormatVersion; known <= kFormatVersion; ++known) {
    // Compares the number's text, so 2 is accepted while 2.0 or 02 gives 0 and is refused as
    // unreadable.
    if (version->text == std::to_string(known)) return known;
  }
  return 0;
}

// Checks from the outside in: file, JSON syntax, format name, version, then the shape of each
// table. It needs no database, so a bad export is turned away before any row is touched.
int ReadExport(const std::string& inFolder, JsonValue& document, std::string& errorText) {
  fs::path jsonPath = fs::path(inFolder) / kJsonFileName;
  std::ifstream in(jsonPath, std::ios::binary);
  if (!in) {
    errorText = "'" + inFolder + "' holds no " + kJsonFileName + ".";
    return 1;
  }
  std::ostringstream content;
  content << in.rdbuf();
  std::string parseError;
  if (!ParseJson(content.str(), document, parseError)) {
    errorText = "'" + jsonPath.string() + "' is not valid JSON: " + parseError;
    return 1;
  }
  const JsonValue* format = document.Find("format");
  if (!format || format->kind != JsonValue::Kind::String || format->text != kFormatName) {
    errorText = "'" + jsonPath.string() + "' is not a Skyfolio catalogue export.";
    return 1;
  }
  const JsonValue* version = document.Find("formatVersion");
  const int formatVersion = FormatVersionOf(version);
  if (formatVersion < kOldestFormatVersion || formatVersion > kFormatVersion) {
    errorText = "'" + jsonPath.string() + "' has a format version this program cannot read.";
    return 1;
  }
  // Version 1 must have the first four tables, version 2 all six.
  const std::size_t tableCount = formatVersion == 1 ? kVersion1TableCount : TransferTables().size();
  for (std::size_t t = 0; t < tableCount; ++t) {
    const std::string& table = TransferTables()[t];
    const JsonValue* rows = document.Find(table);
    bool ok = rows && rows->kind == JsonValue::Kind::Array;
    // Stops at the first entry that is not an object. An empty list passes.
    for (std::size_t i = 0; ok && i < rows->items.size(); ++i) ok = rows->items[i].kind == JsonValue::Kind::Object;
    if (!ok) {
      errorText = "'" + jsonPath.string() + "' has no list of rows for table " + table + ".";
      return 1;
    }
  }
  return 0;
}

// One "(...)" of an insert: the row's values in the table's column order.
int RowValues(const JsonValue& row, const std::string& table, const std::vector<std::string>& columns,
              std::string& values, std::string& errorText) {
  // Unknown columns are refused before any value is built, so data the catalogue has no place for
  // is reported instead of dropped.
  for (const auto& member : row.members) {
    if (std::find(columns.begin(), columns.end(), member.first) == columns.end()) {
      errorText = "Table " + table + " of the export has a column '" + member.first + "' that the catalogue lacks.";
      return 1;
    }
  }
  values = "(";
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (c > 0) values += ',';
    const JsonValue* value = row.Find(columns[c]);
    if (!value) {
      // A column the export lacks gets the catalogue's default. With columns id, name and
      // sourceHash, a row {"id": 7, "name": null} becomes ('7',NULL,DEFAULT).
      values += "DEFAULT";
    } else if (value->kind == JsonValue::Kind::Null) {
      values += "NULL";
    } else if (value->kind == JsonValue::Kind::String || value->kind == JsonValue::Kind::Number) {
      // Numbers are quoted like text, and the server converts them to the column's type. Booleans,
      // lists and objects are refused below, as ExportTable writes none of them.
      values += FormatSql("'%s'", {value->text});
    } else {
      errorText =
          "Table " + table + " of the export has a value of column '" + columns[c] + "' that is no text or number.";
      return 1;
    }
  }
  values += ')';
  return 0;
}

// Inserts the rows with the ids they had, since id is written like any other column; that keeps
// references between tables intact. An empty list runs no insert at all.
int InsertRows(MYSQL* handle, const std::string& table, const JsonValue& rows, std::string& errorText) {
  std::vector<std::string> columns = ColumnsOf(handle, table, errorText);
  if (columns.empty()) {
    errorText = "Cannot read the columns of table " + table + ": " + errorText;
    return 1;
  }
  // Column names come from the catalogue itself, never from the file.
  std::string head = "insert into " + table + " (";
  for (std::size_t c = 0; c < columns.size(); ++c) head += (c ? ",`" : "`") + columns[c] + "`";
  head += ") values ";
  std::string statement;
  std::size_t pending = 0;
  for (std::size_t i = 0; i < rows.items.size(); ++i) {
    std::string values;
    if (RowValues(rows.items[i], table, columns, values, errorText) != 0) return 1;
    // The first row of a batch brings the "insert into" head, later ones just a comma.
    statement += pending ? "," : head;
    statement += values;
    // Sends a full batch or whatever is left at the last row: 450 rows make statements of 200, 200
    // and 50.
    if (++pending == kRowsPerInsert || i + 1 == rows.items.size()) {
      if (DbExecuteOn(handle, statement, errorText) != 0) {
        errorText = "Cannot insert the rows of table " + table + ": " + errorText;
        return 1;
      }
      statement.clear();
      pending = 0;
    }
  }
  return 0;
}

// Must run inside the caller's transaction: it empties tables before refilling them and leaves
// undoing a failure to the rollback.
int FillTables(MYSQL* handle, const JsonValue& document, ImportSummary& summary, std::string& errorText) {
  std::string version;
  bool hadVersion = false;
  {
    // Has to be read before the loop, which deletes the settings rows and puts the export's in
    // their place. Should there be several rows, the one with the lowest id counts.
    ResultSet result = DbQueryOn(handle, "select value from settings where name='Version' order by id", errorText);
    if (result && result.Next()) {
      version = std::string(result.Text(0));
      hadVersion = true;
    }
  }
  long* counts[] = {&summary.images,   &summary.scopes,    &summary.cameras,
                    &summary.settings, &summary.solutions, &summary.fieldObjects};
  for (std::size_t t = 0; t < TransferTables().size(); ++t) {
    const std::string& table = TransferTables()[t];
    // An older export has no rows for the later tables; the new catalogue's
    // stay as they are (empty).
    const JsonValue* found = document.Find(table);
    if (t >= kVersion1TableCount && (!found || found->kind != JsonValue::Kind::Array)) continue;
    // An empty list is skipped when the catalogue lacks the table. A list with rows is not: the
    // delete below then fails and so does the import, instead of losing those rows.
    if (t >= kVersion1TableCount && found->items.empty() && !HasTable(handle, table)) continue;
    // Clears rows that a new catalogue starts with, whose ids could clash with the imported ones.
    if (DbExecuteOn(handle, FormatSql("delete from %s", {SqlFragment(table)}), errorText) != 0) return 1;
    // For the first four tables `found` has not been tested here, so `document` must have passed
    // ReadExport, which guarantees their lists.
    const JsonValue& rows = *found;
    if (InsertRows(handle, table, rows, errorText) != 0) return 1;
    *counts[t] = static_cast<long>(rows.items.size());
  }
  if (hadVersion) {
    // Puts the catalogue's own version over whatever the imported settings brought, in every row
    // of that name.
    if (DbExecuteOn(handle, FormatSql("update settings set value='%s' where name='Version'", {version}), errorText) !=
        0) {
      return 1;
    }
    // Zero can mean that no such row exists or that it already held this value, as MySQL by
    // default counts changed rows only. The count below tells the two apart, so that no second
    // Version row is added.
    if (mysql_affected_rows(handle) == 0) {
      ResultSet present = DbQueryOn(handle, "select count(*) from settings where name='Version'", errorText);
      if (present && present.Next() && present.Int(0) == 0 &&
          DbExecuteOn(handle, FormatSql("insert into settings(name,value) values ('Version','%s')", {version}),
                      errorText) != 0) {
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace

// For callers that just want the verdict; the parsed document is thrown away.
int CheckExportFolder(const std::string& inFolder, std::string& errorText) {
  JsonValue document;
  return CheckExportFolder(inFolder, document, errorText);
}

int CheckExportFolder(const std::string& inFolder, JsonValue& document, std::string& errorText) {
  return ReadExport(inFolder, document, errorText);
}

int ImportCatalogue(MYSQL* handle, const std::string& dataFolder, const std::string& inFolder, ImportSummary& summary,
                    std::string& errorText) {
  summary = ImportSummary();
  JsonValue document;
  // Nothing has been written at this point, so a refused export leaves the catalogue as it was.
  if (ReadExport(inFolder, document, errorText) != 0) return 1;
  return ImportCatalogue(handle, dataFolder, inFolder, document, summary, errorText);
}

int ImportCatalogue(MYSQL* handle, const std::string& dataFolder, const std::string& inFolder,
                    const JsonValue& document, ImportSummary& summary, std::string& errorText) {
  summary = ImportSummary();
  errorText.clear();
  if (DbExecuteOn(handle, "start transaction", errorText) != 0) return 1;
  if (FillTables(handle, document, summary, errorText) != 0) {
    // The rollback reports into a string of its own, so that `errorText` keeps the reason for the
    // failure.
    std::string ignored;
    DbExecuteOn(handle, "rollback", ignored);
    return 1;
  }
  // The pictures lie outside the transaction. A failure from here on returns 1 with the rows
  // already committed and the pictures copied so far left in place.
  if (DbExecuteOn(handle, "commit", errorText) != 0) return 1;

  bool ok = true;
  fs::path from = fs::path(inFolder) / kImagesFolderName;
  std::vector<std::string> files = FilesIn(from, errorText, ok);
  if (!ok) return 1;
  fs::path to = fs::path(dataFolder) / kImagesFolderName;
  std::error_code error;
  fs::create_directories(to, error);
  if (error) {
    errorText = "Cannot create '" + to.string() + "': " + error.message();
    return 1;
  }
  // Copies, not links: the restored catalogue must not share its pictures
  // with the backup it came from.
  for (const std::string& file : files) {
    // A picture already in the data folder under the same name is not overwritten; the import
    // stops there with an error.
    fs::copy_file(from / file, to / file, fs::copy_options::none, error);
    if (error) {
      errorText = "Cannot copy '" + (from / file).string() + "': " + error.message();
      return 1;
    }
    ++summary.pictures;
  }
  return 0;
}
