#pragma once
/// Taking a whole catalogue out into open formats and building a new one
/// from that. An export folder holds:
///   catalogue.json  every row of tables image, scope, camera, settings,
///                   plate_solution and field_object (format version 2;
///                   version 1 had the first four only and still imports),
///                   field names as the tables name them, plus the lists
///                   "missingPictures" and "picturesWithoutRow"
///   images.csv      one line per image, UTF-8 with a byte-order mark, CRLF
///   Images/         every picture of the data folder, under its own name
/// Functions return 0 for success and 1 for failure and never show anything.

#include <mysql.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

struct JsonValue;

/// The tables an export holds, in the order it writes them.
const std::vector<std::string>& TransferTables();

struct ExportOptions {
  /// Copy every picture even where a hard link would do (as onto another
  /// file system).
  bool forceCopies = false;
  /// Told the pictures done and their total as the export goes on.
  std::function<void(long done, long total)> progress;
  /// Set from another thread to stop the export; the output folder is then
  /// left as it was before.
  const std::atomic<bool>* cancel = nullptr;
};

struct ExportSummary {
  long images = 0;
  long scopes = 0;
  long cameras = 0;
  long settings = 0;
  long solutions = 0;
  long fieldObjects = 0;
  long picturesLinked = 0;
  long picturesCopied = 0;
  bool cancelled = false;
  /// Image ids whose picture is not in the data folder.
  std::vector<int> missingPictures;
  /// File names in the Images folder that no image row names.
  std::vector<std::string> picturesWithoutRow;
};

/// Whether `folder` is missing or an empty folder: the only kinds an export
/// may write into.
bool IsUsableExportFolder(const std::string& folder);

/// Exports the catalogue read on `handle` (a connection to "db" whose data
/// folder is `dataFolder`) into `outFolder`, which must be missing or empty
/// and is created when missing. Everything is written into a hidden folder
/// inside it first and moved into place at the end, so a failure or a cancel
/// leaves `outFolder` as it found it.
int ExportCatalogue(MYSQL* handle, const std::string& dataFolder, const std::string& outFolder,
                    const ExportOptions& options, ExportSummary& summary, std::string& errorText);

/// The summary as lines for a person: what was written, then the missing
/// pictures and the pictures without a row, at most `listLimit` of each
/// (the rest counted; catalogue.json lists them all).
std::string ExportSummaryText(const ExportSummary& summary, const std::string& outFolder,
                              std::size_t listLimit = static_cast<std::size_t>(-1));

/// Checks that `inFolder` holds a readable export before anything is created.
int CheckExportFolder(const std::string& inFolder, std::string& errorText);

/// As above, handing back the export's catalogue.json, read and checked, for
/// the ImportCatalogue that follows.
int CheckExportFolder(const std::string& inFolder, JsonValue& document, std::string& errorText);

struct ImportSummary {
  long images = 0;
  long scopes = 0;
  long cameras = 0;
  long settings = 0;
  long solutions = 0;
  long fieldObjects = 0;
  long pictures = 0;
};

/// Fills the new, freshly created catalogue on `handle` from the export in
/// `inFolder`, keeping every row's id, in one transaction, then puts the
/// export's pictures into `dataFolder`'s Images folder. The catalogue's own
/// "Version" row is kept: its tables are the ones this release created.
int ImportCatalogue(MYSQL* handle, const std::string& dataFolder, const std::string& inFolder, ImportSummary& summary,
                    std::string& errorText);

/// As above, with the export's catalogue.json as CheckExportFolder read it.
int ImportCatalogue(MYSQL* handle, const std::string& dataFolder, const std::string& inFolder,
                    const JsonValue& document, ImportSummary& summary, std::string& errorText);
