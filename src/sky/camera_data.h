#pragma once
/// What the camera wrote into a picture file (EXIF of JPEG and TIFF files):
/// when, how long, how sensitive and with what.

#include <optional>
#include <string>

#include "sky/capture_moment.h"

struct CameraData {
  std::optional<LocalDateTime> taken;     ///< Exif.Photo.DateTimeOriginal, local time
  std::optional<double> exposureSeconds;  ///< above 0
  std::optional<long> iso;                ///< above 0
  std::string model;                      ///< Exif.Image.Model, trimmed; may be empty
};

/// The camera data of the file at `path` (UTF-8). Nothing when the file
/// cannot be read, is not a picture the reader knows, is broken, or holds
/// none of the four values. Never throws.
std::optional<CameraData> ReadCameraData(const std::string& path);

/// The record's exposure text: "ISO 1600, Exp 1/125 sec" below one second,
/// "ISO 800, Exp 30.0 sec" from one second up. A missing part is left out
/// ("Exp 1/125 sec", "ISO 800"); empty when both are missing.
std::string ExposureText(std::optional<long> iso, std::optional<double> exposureSeconds);
