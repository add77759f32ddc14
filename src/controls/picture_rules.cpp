#include "controls/picture_rules.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

namespace {

constexpr std::string_view kPartialMarker = ".partial-";

int ClampedSide(double side) {
  if (!(side >= 1.0)) return 1;  // also NaN
  if (side >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<int>(std::llround(side));
}

}  // namespace

double FitScale(PixelSize picture, PixelSize box) {
  if (!HasPixels(picture) || !HasPixels(box)) return 0.0;
  return std::min(static_cast<double>(box.width) / picture.width, static_cast<double>(box.height) / picture.height);
}

PixelSize FitInBox(PixelSize picture, PixelSize box) {
  if (!HasPixels(picture) || !HasPixels(box)) return {};
  PixelSize fitted = ScaledSize(picture, FitScale(picture, box));
  // Rounding must not push a side past the box.
  fitted.width = std::min(fitted.width, box.width);
  fitted.height = std::min(fitted.height, box.height);
  return fitted;
}

PixelSize ScaledSize(PixelSize picture, double scale) {
  if (!HasPixels(picture)) return {};
  return {ClampedSide(picture.width * scale), ClampedSide(picture.height * scale)};
}

void Orientation::RotateClockwise() { turns = (turns + 1) % 4; }

void Orientation::Mirror() {
  // Mirroring after t turns equals mirroring first and then turning the
  // other way: M·R^t = R^-t·M.
  mirrored = !mirrored;
  turns = (4 - turns) % 4;
}

void Orientation::Flip() {
  // A flip is a mirror followed by a half turn.
  Mirror();
  turns = (turns + 2) % 4;
}

PixelSize Orientation::Apply(PixelSize size) const {
  if (turns % 2 == 0) return size;
  return {size.height, size.width};
}

std::string TemporaryPictureTemplate(std::string_view finalFileName) {
  std::string name = ".";
  name.append(finalFileName);
  name.append(kPartialMarker);
  name.append("XXXXXX");
  return name;
}

bool IsTemporaryPictureName(std::string_view fileName) {
  if (fileName.size() < 2 || fileName.front() != '.') return false;
  std::size_t marker = fileName.rfind(kPartialMarker);
  return marker != std::string_view::npos && marker > 1 && fileName.size() == marker + kPartialMarker.size() + 6;
}

CreatedFile CreateFileFromPattern(const std::string& pattern, int suffixLength, unsigned mode) {
  CreatedFile file;
  int error = 0;
  {
    // The library writes the unique part into the buffer it is given.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    file.descriptor = ::mkostemps(name.data(), suffixLength, O_CLOEXEC);
    if (file.descriptor < 0) {
      error = errno;
    } else {
      ::fchmod(file.descriptor, static_cast<mode_t>(mode));
      file.name = name.data();
    }
  }
  // Kept for the caller's message past the buffer's release.
  if (file.descriptor < 0) errno = error;
  return file;
}

CreatedFile CreateTemporaryPictureFile(const std::string& finalPath, unsigned mode) {
  const std::filesystem::path target(finalPath);
  const std::string pattern = (target.parent_path() / TemporaryPictureTemplate(target.filename().string())).string();
  return CreateFileFromPattern(pattern, 0, mode);
}
