#include "record/capture_settings.h"

#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include "base/text_util.h"
#include "controls/control_text_rules.h"

namespace {

constexpr std::string_view kCaptureSettingsEnding = ".CameraSettings.txt";
constexpr std::string_view kTotalTime = "Total time ";
// A line is read in pieces of this many bytes; a longer one goes on as lines of its own.
constexpr std::size_t kLinePiece = 254;
// No piece of the text has more characters than this.
constexpr std::size_t kPieceChars = 31;

bool StartsWithNoCase(std::string_view line, std::string_view key) {
  return line.size() >= key.size() && EqualsNoCase(line.substr(0, key.size()), key);
}

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

std::string AsUtf8(std::string_view text) {
  if (IsUtf8(text)) return std::string(text);
  std::string converted;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      converted += c;
    } else {
      converted += static_cast<char>(0xC0 | (byte >> 6));
      converted += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return converted;
}

/// The piece one line adds; empty for a line without a known key.
std::string PieceOf(std::string_view line) {
  const std::size_t end = line.find_first_of("\r\n");
  if (end != std::string_view::npos) line = line.substr(0, end);
  constexpr std::string_view kColour = "Colour Space=", kGain = "Gain=", kExposure = "Exposure=";
  if (StartsWithNoCase(line, kColour)) {
    std::string value = AsUtf8(line.substr(kColour.size()));
    return std::string(Utf8FirstChars(value, kPieceChars - 2)) + ", ";
  }
  if (StartsWithNoCase(line, kGain)) {
    return "Gain " + std::to_string(ParseLeadingInt(line.substr(kGain.size()))) + ", ";
  }
  if (StartsWithNoCase(line, kExposure)) {
    const float seconds = static_cast<float>(ParseLeadingDouble(line.substr(kExposure.size())));
    std::string piece = "Exp " + FormatDecimal1(seconds) + " sec, ";
    return Utf8CharCount(piece) <= kPieceChars ? piece : std::string();
  }
  return {};
}

}  // namespace

std::string CaptureSettingsPath(std::string_view imagePath) {
  const std::size_t dot = imagePath.rfind('.');
  if (dot == std::string_view::npos) return {};
  return std::string(imagePath.substr(0, dot)) + std::string(kCaptureSettingsEnding);
}

std::string CaptureSettingsText(std::string_view contents, std::size_t maxStoredChars) {
  std::string text;
  std::size_t storedChars = 0;
  const std::size_t reserved = kTotalTime.size();
  while (!contents.empty()) {
    // One line, read as the file is read: up to its line feed, at most a
    // piece's length, never cutting a character in two.
    std::size_t end = contents.find('\n');
    end = end == std::string_view::npos ? contents.size() : end + 1;
    if (end > kLinePiece) {
      // The byte after the piece tells whether its last character goes on
      // past it, so the cut is judged on the text beyond the piece.
      end = Utf8Prefix(contents, kLinePiece).size();
      if (end == 0) end = kLinePiece;
    }
    const std::string piece = PieceOf(contents.substr(0, end));
    contents.remove_prefix(end);
    if (piece.empty()) continue;
    const std::size_t pieceChars = Utf8CharCount(TextCtrlStoredValue(piece));
    if (storedChars + pieceChars + reserved > maxStoredChars) continue;
    text += piece;
    storedChars += pieceChars;
  }
  if (storedChars + reserved <= maxStoredChars) text += kTotalTime;
  return text;
}

std::string ReadCaptureSettings(std::string_view imagePath, std::string_view defaultExposure,
                                std::size_t maxStoredChars) {
  const std::string settingsPath = CaptureSettingsPath(imagePath);
  if (settingsPath.empty()) return std::string(defaultExposure);
  std::ifstream file(settingsPath, std::ios::binary);
  if (!file) return std::string(defaultExposure);
  std::ostringstream contents;
  contents << file.rdbuf();
  return CaptureSettingsText(contents.str(), maxStoredChars);
}

std::string EarliestFileDate(std::string_view imagePath) {
  struct stat status {};
  if (::stat(std::string(imagePath).c_str(), &status) != 0) return {};
  std::time_t earliest = status.st_atime;
  if (status.st_mtime < earliest) earliest = status.st_mtime;
  if (status.st_ctime < earliest) earliest = status.st_ctime;
  std::tm local{};
  if (!::localtime_r(&earliest, &local)) return {};
  char text[32];
  if (std::strftime(text, sizeof text, "%Y-%m-%d", &local) == 0) return {};
  return text;
}
