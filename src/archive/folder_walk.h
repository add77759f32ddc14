#pragma once
/// Finding the pictures of an archive: every file under a folder that the
/// program can read, however deep.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct FoundPicture {
  /// The file's path as the file system has it (bytes: opens any name).
  std::string path;
  /// The path below the chosen folder, as valid UTF-8 (see ShownFileName),
  /// for showing and for reading object names from.
  std::string shownPath;
};

struct WalkProblem {
  std::string shownPath;
  std::string reason;
};

struct FolderWalk {
  /// Sorted by path, so a folder's pictures keep their order.
  std::vector<FoundPicture> pictures;
  /// Folders that could not be read; the walk went on without them.
  std::vector<WalkProblem> problems;
};

/// Walks `root` and every folder below it for files whose name `isPicture`
/// accepts. Symbolic links are never followed (a link back up would loop,
/// and a link elsewhere would bring in pictures from outside the archive);
/// hidden folders and files (a name starting with ".") are left out: they
/// hold caches and copies the user did not put there.
FolderWalk WalkPictureFolder(const std::string& root, const std::function<bool(std::string_view name)>& isPicture);

/// `bytes` as valid UTF-8: a file name in another 8-bit code (an old
/// camera's or another system's) has its bytes read as Latin-1, so it can
/// be shown and stored, while the file itself is opened by its own bytes.
std::string ShownFileName(std::string_view bytes);
