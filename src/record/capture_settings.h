#pragma once
/// What an imported picture brings with it: the exposure text read from the
/// camera-settings file beside it, and a capture date from its file times.

#include <string>
#include <string_view>

/// The camera-settings file of a picture: everything from the path's last
/// "." replaced by ".CameraSettings.txt"; empty when the path has no ".".
std::string CaptureSettingsPath(std::string_view imagePath);

/// The exposure text built from a camera-settings file's contents: one piece
/// per line that starts with "Colour Space=", "Gain=" or "Exposure=" (any
/// letter case), in line order, then "Total time ". A value ends at the
/// first carriage return or line feed, so files with CRLF line ends read
/// the same. A piece holds at most 31 characters; pieces that would take the
/// text past `maxStoredChars` characters (as the exposure field stores it)
/// are left out. The text is always UTF-8 (a value in another 8-bit code is
/// read as Latin-1).
std::string CaptureSettingsText(std::string_view contents, std::size_t maxStoredChars);

/// The exposure text for importing `imagePath`: `defaultExposure` when the
/// picture has no camera-settings file or it cannot be read, otherwise the
/// text built from the file (the default is then not used, even when no
/// line matched).
std::string ReadCaptureSettings(std::string_view imagePath, std::string_view defaultExposure,
                                std::size_t maxStoredChars);

/// The earliest of the file's access, modification and status-change times
/// (what Linux offers for "created"), as yyyy-mm-dd in local time; empty
/// when the times cannot be read.
std::string EarliestFileDate(std::string_view imagePath);
