#pragma once
/// FITS files the tests write themselves, with cfitsio.

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct TestFits {
  /// cfitsio's image type: 8, 16, 20 (unsigned 16, with BZERO 32768), 32,
  /// -32, -64.
  int bitpix = 20;
  int width = 4;
  int height = 3;
  int planes = 1;  ///< a third axis when above 1
  /// Plane after plane, each in the file's row order (row 1 first).
  std::vector<double> values;
  /// Written and applied when given (on top of the type's own).
  std::optional<double> bzero;
  std::optional<double> bscale;
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<std::pair<std::string, double>> numbers;
  /// Keywords of an empty primary unit before the image (then an
  /// extension); the image's own keywords stay on the image.
  bool inExtension = false;
  std::vector<std::pair<std::string, std::string>> primaryTexts;
  /// Tile-compressed (Rice), as .fz files are.
  bool compressed = false;
};

/// Writes `fits` at `path` (taken literally). False with `error` on failure.
bool WriteTestFits(const std::string& path, const TestFits& fits, std::string& error);

/// A file of raw header cards (each padded to 80 characters, "END" added
/// unless `withEnd` is false), padded to 2880 bytes, then `dataBytes` bytes
/// of zeros.
bool WriteRawFits(const std::string& path, const std::vector<std::string>& cards, long long dataBytes,
                  bool withEnd = true);

/// A gradient of `width` × `height` × `planes` values from `low` to `high`.
std::vector<double> GradientValues(int width, int height, int planes, double low, double high);
