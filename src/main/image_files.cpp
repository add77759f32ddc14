#include "main/image_files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "base/folders.h"
#include "base/log.h"
#include "base/text_util.h"
#include "controls/picture_rules.h"
#include "db/catalogue_db.h"
#include "db/image_store.h"
#include "db/sql_text.h"
#include "thumbs/thumbnail_folder.h"

namespace fs = std::filesystem;

namespace {

// Ids per statement when the tidy asks which pictures have their row.
constexpr std::size_t kIdsPerLookup = 1000;

void RollBack() {
  if (DbExecute("rollback;") != 0) LogText("Unable to roll back an unfinished image import.");
}

// A name in Orphans that is not taken yet: the same name, else "name-2.png"...
fs::path FreeOrphanName(const fs::path& folder, const std::string& fileName) {
  fs::path candidate = folder / fileName;
  std::error_code ignored;
  const std::string stem = fs::path(fileName).stem().string();
  const std::string extension = fs::path(fileName).extension().string();
  for (int n = 2; fs::exists(fs::symlink_status(candidate, ignored)); ++n) {
    candidate = folder / (stem + "-" + std::to_string(n) + extension);
  }
  return candidate;
}

void MoveOrphans(const fs::path& images, const std::vector<fs::path>& orphans, TidyReport& report);

}  // namespace

StoreOutcome StoreImageWithPicture(ImageRecord& record, const std::string& dataFolder, const PictureWriter& writer,
                                   std::string& reason, const std::string& sourceHash) {
  reason.clear();
  record.id = 0;
  // The one place the program uses a transaction: the row must not become
  // visible, even after a crash, before its picture is complete under its
  // final name.
  if (DbExecute("start transaction;") != 0) {
    reason = "Unable to start the transaction of an import";
    return StoreOutcome::kRecordFailed;
  }
  if (ImageInsert(record) != 0) {
    reason = "Unable to insert the image row";
    RollBack();
    record.id = 0;
    return StoreOutcome::kRecordFailed;
  }
  // A failed statement leaves the transaction open: the picture matters more
  // than knowing its source again.
  if (!sourceHash.empty() && ImageSetSourceHash(record.id, sourceHash) != 0) {
    LogText("Unable to keep the source hash of image " + std::to_string(record.id) + ".");
  }
  const std::string path = ImageFilePath(dataFolder, record.id);
  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);  // a failure shows in the write
  if (!writer(path, reason)) {
    RollBack();
    // The writer may have made the thumbnail before the picture failed.
    fs::remove(ThumbnailFilePath(dataFolder, record.id), error);
    record.id = 0;
    return StoreOutcome::kFileFailed;
  }
  if (DbExecute("commit;") != 0) {
    if (DbLastOutcome() == DbOutcome::WriteOutcomeUnknown) {
      // The row may be committed; its connection, and any transaction still
      // open on it, is gone, so there is nothing to roll back either. The
      // new connection, if there is one, can tell which it was.
      ResultSet stored = DbQuery(FormatSql("select count(*) from image where id=%d;", {record.id}));
      if (!stored.Next()) {
        reason = "The connection was lost while committing image " + std::to_string(record.id) + "; its picture '" +
                 path + "' is kept, and is a picture without a row if the row was not stored.";
      } else if (stored.Int(0) == 0) {
        reason = "The connection was lost while committing image " + std::to_string(record.id) +
                 ", and the row was not stored: its picture '" + path + "' is a picture without a row.";
      } else {
        reason =
            "The connection was lost while committing image " + std::to_string(record.id) + ", but the row was stored.";
      }
      return StoreOutcome::kOutcomeUnknown;
    }
    reason = "Unable to commit the image row";
    RollBack();
    fs::remove(path, error);
    fs::remove(ThumbnailFilePath(dataFolder, record.id), error);
    record.id = 0;
    return StoreOutcome::kRecordFailed;
  }
  return StoreOutcome::kStored;
}

int IdOfPictureName(const std::string& fileName) {
  // Only the exact name the program gives that id ("00042.png", never
  // "042.png"). Names of ten or more digits were never taken for pictures,
  // so they stay the user's files.
  const int id = ParseLeadingInt(fileName);
  return id > 0 && id <= 999999999 && fileName == ImageFileName(id) ? id : 0;
}

TidyReport TidyImageFolder(const std::string& dataFolder) {
  TidyReport report;
  const fs::path images = fs::path(dataFolder) / kImagesFolderName;
  std::error_code error;
  if (!fs::is_directory(images, error)) return report;

  // Only the ids of the pictures found are looked up: a catalogue of a
  // million rows costs its folder's size, not its table's.
  std::vector<std::pair<int, fs::path>> pictures;
  std::vector<fs::path> temporaries;
  for (fs::directory_iterator entry(images, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    std::error_code statusError;
    if (!entry->is_regular_file(statusError)) continue;
    if (IsTemporaryPictureName(name)) {
      temporaries.push_back(entry->path());
      continue;
    }
    const int id = IdOfPictureName(name);
    if (id != 0) pictures.emplace_back(id, entry->path());
  }
  if (error) {
    LogText("Unable to read the Images folder: " + error.message());
    ++report.failures;
  }

  std::set<int> rowIds;
  for (std::size_t first = 0; first < pictures.size(); first += kIdsPerLookup) {
    std::string idList;
    for (std::size_t index = first; index < std::min(pictures.size(), first + kIdsPerLookup); ++index) {
      if (!idList.empty()) idList += ',';
      idList += std::to_string(pictures[index].first);
    }
    ResultSet result = DbQuery(FormatSql("select id from image where id in (%s);", {SqlFragment(idList)}));
    if (!result) {
      LogText("Unable to read the image ids: the Images folder is left as it is.");
      return report;
    }
    while (result.Next()) rowIds.insert(result.Int(0));
  }
  for (const fs::path& temporary : temporaries) {
    std::error_code removeError;
    if (fs::remove(temporary, removeError)) {
      ++report.temporariesRemoved;
      LogText("Removed the unfinished picture '" + temporary.string() + "'.");
    } else {
      ++report.failures;
    }
  }
  std::vector<fs::path> orphans;
  for (const auto& [id, path] : pictures) {
    if (rowIds.count(id) == 0) orphans.push_back(path);
  }
  MoveOrphans(images, orphans, report);
  // After the orphans have moved: their thumbnails go with them. A folder
  // that could not be read whole says nothing about which pictures exist.
  if (!error) report.thumbnailsRemoved = RemoveThumbnailsWithoutPicture(dataFolder, PictureIdsIn(dataFolder));
  return report;
}

namespace {

void MoveOrphans(const fs::path& images, const std::vector<fs::path>& orphans, TidyReport& report) {
  if (orphans.empty()) return;
  const fs::path orphanFolder = images / kOrphanFolderName;
  std::error_code error;
  fs::create_directories(orphanFolder, error);
  for (const fs::path& orphan : orphans) {
    const fs::path target = FreeOrphanName(orphanFolder, orphan.filename().string());
    std::error_code moveError;
    fs::rename(orphan, target, moveError);
    if (moveError) {
      ++report.failures;
      LogText("Unable to move the picture without a row '" + orphan.string() + "': " + moveError.message());
    } else {
      ++report.orphansMoved;
      LogText("Moved the picture without a row '" + orphan.string() + "' to '" + target.string() + "'.");
    }
  }
}

}  // namespace

bool DeletePictureFiles(const std::string& dataFolder, int id, std::string& reason) {
  reason.clear();
  std::error_code error;
  fs::remove(ImageFilePath(dataFolder, id), error);
  if (error) reason = "Unable to delete the picture of image " + std::to_string(id) + ": " + error.message();
  RemoveThumbnail(dataFolder, id);
  return !error;
}

std::string CreateUniqueFile(const std::string& folder, const std::string& prefix, const std::string& suffix,
                             std::string& reason) {
  reason.clear();
  // Only its owner may read it: it may hold what the user copied.
  const CreatedFile created = CreateFileFromPattern((fs::path(folder) / (prefix + "XXXXXX" + suffix)).string(),
                                                    static_cast<int>(suffix.size()), 0600);
  if (created.descriptor < 0) {
    reason = "Cannot create a file in '" + folder + "': " + std::strerror(errno);
    return {};
  }
  ::close(created.descriptor);
  return created.name;
}

std::string UserTemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  if (folder && *folder) return folder;
  std::error_code error;
  fs::path system = fs::temp_directory_path(error);
  return error ? std::string("/tmp") : system.string();
}
