/*
 * Collects the pictures below a folder and turns their names into valid UTF-8 for display. The
 * walk goes down recursively and adds to one FolderWalk shared by all its levels: accepted files
 * to one list, folders whose listing failed to the other. Sorting waits until the recursion is
 * done, because directory iteration promises no order. Each picture keeps its raw path for opening
 * beside the converted one for showing.
 */
#include "archive/folder_walk.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The length of the UTF-8 character starting at `at`, or 0 when the bytes
// there are not one (overlong forms and surrogates included).
std::size_t Utf8CharLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at);
  if (first < 0x80) return 1;
  std::size_t length = 0;
  unsigned minimum = 0;
  unsigned value = 0;
  if ((first & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, value = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, value = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, value = first & 0x07;
  } else {
    return 0;
  }
  // A character cut off by the end of the text is rejected before its missing bytes are read.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9, which passes. C0 80 gives 0, below the minimum
  // 0x80 for two bytes, and is refused as overlong.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

bool IsHidden(const fs::path& path) {
  const std::string name = path.filename().string();
  return !name.empty() && name[0] == '.';
}

}  // namespace

std::string ShownFileName(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = Utf8CharLength(bytes, at);
    if (length > 0) {
      text.append(bytes.substr(at, length));
      at += length;
      continue;
    }
    // Just one byte is consumed, so decoding resumes at the very next one. Bytes below 0x80 were
    // accepted above, so two bytes of UTF-8 always fit: a lone 0xE9 becomes C3 A9.
    const unsigned char latin1 = static_cast<unsigned char>(bytes[at++]);
    text += static_cast<char>(0xC0 | (latin1 >> 6));
    text += static_cast<char>(0x80 | (latin1 & 0x3F));
  }
  return text;
}

namespace {

void WalkFolder(const fs::path& base, const fs::path& folder,
                const std::function<bool(std::string_view name)>& isPicture, FolderWalk& walk) {
  std::error_code error;
  std::vector<fs::path> subfolders;
  fs::directory_iterator entry(folder, error), end;
  for (; !error && entry != end; entry.increment(error)) {
    const fs::path& path = entry->path();
    std::error_code statusError;
    // This asks about the entry itself; a status that followed links would report the target, and
    // the symlink test could not work.
    const fs::file_status status = entry->symlink_status(statusError);
    if (statusError || fs::is_symlink(status) || IsHidden(path)) continue;
    if (fs::is_directory(status)) {
      subfolders.push_back(path);
    } else if (fs::is_regular_file(status) && isPicture(path.filename().string())) {
      walk.pictures.push_back({path.string(), ShownFileName(path.lexically_relative(base).string())});
    }
  }
  if (error) {
    // The chosen folder relative to itself would be shown as ".", so it is named by its full path.
    const std::string shown = folder == base ? folder.string() : folder.lexically_relative(base).string();
    walk.problems.push_back({ShownFileName(shown), error.message()});
  }
  // This also runs after a listing that broke off, so subfolders seen before the error are still
  // walked.
  for (const fs::path& subfolder : subfolders) WalkFolder(base, subfolder, isPicture, walk);
}

}  // namespace

FolderWalk WalkPictureFolder(const std::string& root, const std::function<bool(std::string_view name)>& isPicture) {
  FolderWalk walk;
  WalkFolder(fs::path(root), fs::path(root), isPicture, walk);
  std::sort(walk.pictures.begin(), walk.pictures.end(),
            [](const FoundPicture& a, const FoundPicture& b) { return a.path < b.path; });
  return walk;
}
