/*
 * Works out thumbnail work by listing folders and comparing ids taken from file names; no index is
 * kept apart from the text list of unreadable pictures. Path helpers build on each other, so the
 * list sits inside the thumbnail folder. Listing goes through IdsOfFilesIn with a name parser for
 * the folder in question, and FindThumbnailsToMake feeds the results to the rule in
 * ThumbnailsToMake. Writes go through WriteFileAtomically, which the unreadable list shares with
 * the thumbnails.
 */
#include "thumbs/thumbnail_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/folders.h"
#include "base/log.h"
#include "controls/picture_rules.h"
#include "main/image_files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUnreadableFileName = "unreadable-pictures.txt";

// `idOfName` gives 0 for a name that is not its own, and such entries are passed over. A folder
// that is absent or cannot be opened gives an empty list, and an error on the way ends the listing
// with the ids found so far.
template <typename IdOfName>
std::vector<int> IdsOfFilesIn(const fs::path& folder, IdOfName idOfName) {
  std::vector<int> ids;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const int id = idOfName(entry->path().filename().string());
    if (id != 0) ids.push_back(id);
  }
  return ids;
}

}  // namespace

std::string ThumbnailFolderPath(const std::string& dataFolder) {
  return JoinPath(JoinPath(dataFolder, kImagesFolderName), kThumbnailFolderName);
}

std::string UnreadablePicturesPath(const std::string& dataFolder) {
  return JoinPath(ThumbnailFolderPath(dataFolder), kUnreadableFileName);
}

IdRanges ReadUnreadablePictures(const std::string& dataFolder) {
  std::ifstream in(UnreadablePicturesPath(dataFolder), std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return IdRanges::FromText(text);
}

// Reads the list, merges the id in and writes the whole list back, so two calls at once could lose
// one of the ids: keep the calls on one thread.
bool MarkPictureUnreadable(const std::string& dataFolder, int id, std::string& reason) {
  IdRanges marked = ReadUnreadablePictures(dataFolder);
  marked.Add(id);
  return WriteFileAtomically(UnreadablePicturesPath(dataFolder), marked.Text(), reason);
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& reason) {
  reason.clear();
  std::error_code ignored;
  fs::create_directories(fs::path(path).parent_path(), ignored);  // a failure shows below
  // The temporary file is made beside the target because a rename replaces a file in one step only
  // within one file system.
  const CreatedFile created = CreateTemporaryPictureFile(path);
  if (created.descriptor < 0) {
    reason = "Cannot create a file beside '" + path + "': " + std::strerror(errno);
    return false;
  }
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  bool written = true;
  // write() may take fewer bytes than offered: of 10,000 with 4,096 taken, the next round offers
  // the remaining 5,904. A call interrupted by a signal is simply repeated.
  while (left > 0) {
    const ssize_t done = ::write(created.descriptor, data, left);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      written = false;
      break;
    }
    data += done;
    left -= static_cast<std::size_t>(done);
  }
  // Closed before the rename, since close can still report a failed write; a file that failed must
  // not replace a good one.
  if (::close(created.descriptor) != 0) written = false;
  if (!written || std::rename(created.name.c_str(), path.c_str()) != 0) {
    reason = "Cannot write '" + path + "': " + std::strerror(errno);
    ::unlink(created.name.c_str());
    return false;
  }
  return true;
}

std::vector<int> PictureIdsIn(const std::string& dataFolder) {
  return IdsOfFilesIn(fs::path(dataFolder) / kImagesFolderName, IdOfPictureName);
}

std::vector<int> ThumbnailIdsIn(const std::string& dataFolder) {
  return IdsOfFilesIn(fs::path(ThumbnailFolderPath(dataFolder)), IdOfThumbnailName);
}

std::vector<int> FindThumbnailsToMake(const std::string& dataFolder) {
  return ThumbnailsToMake(PictureIdsIn(dataFolder), ThumbnailIdsIn(dataFolder), ReadUnreadablePictures(dataFolder));
}

// A thumbnail that is not there is no error to fs::remove, so nothing is logged for it.
void RemoveThumbnail(const std::string& dataFolder, int id) {
  std::error_code error;
  fs::remove(ThumbnailFilePath(dataFolder, id), error);
  if (error) LogText("Unable to delete the thumbnail of image " + std::to_string(id) + ": " + error.message());
}

int RemoveThumbnailsWithoutPicture(const std::string& dataFolder, const std::vector<int>& pictureIds) {
  std::vector<int> pictures(pictureIds);
  std::sort(pictures.begin(), pictures.end());
  int removed = 0;
  std::error_code error;
  const fs::path folder(ThumbnailFolderPath(dataFolder));
  // Collected first and deleted afterwards: whether a directory iterator notices deletions made
  // during its walk is unspecified. With no picture ids given, every thumbnail found is doomed.
  std::vector<fs::path> doomed;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    const int id = IdOfThumbnailName(name);
    if (IsTemporaryPictureName(name) || (id != 0 && !std::binary_search(pictures.begin(), pictures.end(), id))) {
      doomed.push_back(entry->path());
    }
  }
  for (const fs::path& path : doomed) {
    std::error_code removeError;
    if (fs::remove(path, removeError)) ++removed;
  }
  if (removed > 0) LogText("Removed " + std::to_string(removed) + " thumbnails without a picture.");
  return removed;
}
