/*
 * Computes test pictures pixel by pixel and saves them, optionally with EXIF tags. The two sky
 * painters write straight into the image's RGB bytes: first a noisy background over the whole
 * picture, then stars added on top, so overlapping stars build up until they saturate. Their
 * randomness comes from one seeded generator, which makes the order of the draws part of the
 * result: an added or moved draw changes every picture made from the same seed.
 */
#include "support/test_pictures.h"

#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exiv2/exiv2.hpp>

namespace {

/// A small, fast, deterministic generator: the field has 24 million
/// pixels of noise.
class XorShift {
 public:
  // Adding 1 keeps seed 0 usable: a state of zero would yield zeros forever.
  explicit XorShift(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>(state >> 32);
  }
  // Divides by 2 to the 32nd, so the result is at least 0 and below 1; scaled by a width, it stays
  // a valid column.
  double Unit() { return Next() / 4294967296.0; }

 private:
  std::uint64_t state;
};

unsigned char Clamp255(double value) { return static_cast<unsigned char>(std::clamp(value, 0.0, 255.0)); }

}  // namespace

wxColour PatternPixel(int x, int y) {
  // Red and green repeat every 256 pixels, and blue tells the tiles apart: (300, 520) gives red
  // 44, green 8 and blue 1 + 32 + 7 = 40.
  return wxColour(static_cast<unsigned char>(x % 256), static_cast<unsigned char>(y % 256),
                  static_cast<unsigned char>((x / 256 + 16 * (y / 256) + 7) % 256));
}

wxImage PatternPicture(int width, int height) {
  wxImage image(width, height, false);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      wxColour colour = PatternPixel(x, y);
      image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
    }
  }
  return image;
}

wxImage RenderedSky(int width, int height, const std::vector<RenderedStar>& stars, unsigned seed) {
  wxImage image(width, height, false);
  unsigned char* pixels = image.GetData();
  XorShift random(seed);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    // Grey levels from 12 to 19.
    const unsigned char level = static_cast<unsigned char>(12 + (random.Next() & 7));
    pixels[i * 3] = pixels[i * 3 + 1] = pixels[i * 3 + 2] = level;
  }
  for (const RenderedStar& star : stars) {
    // Magnitude 5 fills its core; each magnitude fainter is 2.5 times dimmer,
    // down to a faint but still clear disc.
    const double peak = std::max(40.0, 240.0 * std::pow(10.0, -0.4 * (star.magnitude - 5.0)));
    // Magnitude 5 gives 1.2 + 2.4 = 3.6 pixels; from magnitude 11 on, the radius stays at 1.2.
    const double radius = 1.2 + std::max(0.0, (11.0 - star.magnitude) * 0.4);
    const double cx = star.x - 1;  // FITS pixel (1, 1) is the first pixel
    const double cy = star.y - 1;
    const int reach = static_cast<int>(std::ceil(radius * 3));
    // Clipping to the picture also handles a star far outside it: the range comes out empty and
    // nothing is drawn.
    const int left = std::max(0, static_cast<int>(cx) - reach);
    const int right = std::min(width - 1, static_cast<int>(cx) + reach);
    const int top = std::max(0, static_cast<int>(cy) - reach);
    const int bottom = std::min(height - 1, static_cast<int>(cy) + reach);
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        // A Gaussian whose sigma is half the radius. Stars brighter than magnitude 5 exceed 240
        // and are capped at 255 here.
        const double light = std::min(255.0, peak) * std::exp(-d2 / (2 * radius * radius / 4));
        unsigned char* pixel = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
        // Reading one channel is enough because the background and the stars are all grey.
        const unsigned char value = Clamp255(pixel[0] + light);
        pixel[0] = pixel[1] = pixel[2] = value;
      }
    }
  }
  return image;
}

wxImage StarField(int width, int height, unsigned seed) {
  wxImage image(width, height, false);
  unsigned char* pixels = image.GetData();
  XorShift random(seed);
  // Sky: a gradient towards one corner (light pollution), a faint glow and noise.
  const double glowX = width * 0.6;
  const double glowY = height * 0.4;
  // The lower bound of 1 keeps the divisions below defined for tiny pictures.
  const double glowRadius = std::max(1.0, std::min(width, height) * 0.3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double gradient = 12.0 * (x + y) / (width + height);
      const double dx = (x - glowX) / glowRadius;
      const double dy = (y - glowY) / glowRadius;
      const double glow = 30.0 * std::exp(-(dx * dx + dy * dy));
      // One draw serves all three channels, so the noise is grey rather than coloured.
      const double noise = (random.Next() & 15);
      unsigned char* pixel = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
      pixel[0] = Clamp255(10 + gradient + glow * 1.2 + noise);
      pixel[1] = Clamp255(8 + gradient + glow * 0.4 + noise);
      pixel[2] = Clamp255(14 + gradient + glow * 0.8 + noise);
    }
  }
  // Stars: many faint, few bright, each a small soft disc with a tint.
  const long stars = static_cast<long>(width) * height / 2000;
  // One star per 2000 pixels: 6000 × 4000 gives 12000, and a picture under 2000 pixels gets none.
  for (long i = 0; i < stars; ++i) {
    const int cx = static_cast<int>(random.Unit() * width);
    const int cy = static_cast<int>(random.Unit() * height);
    // The fourth power pushes most draws towards zero: 0.5 becomes 0.0625, giving a radius of 1.05
    // and a peak of about 91.
    const double brightness = std::pow(random.Unit(), 4.0);
    const double radius = 0.8 + 4.0 * brightness;
    const double tint = random.Unit() - 0.5;
    // At twice the radius the light has dropped to exp(-4), under 2 percent of the peak, so the
    // cut hardly shows.
    const int reach = static_cast<int>(std::ceil(radius * 2));
    for (int y = std::max(0, cy - reach); y <= std::min(height - 1, cy + reach); ++y) {
      for (int x = std::max(0, cx - reach); x <= std::min(width - 1, cx + reach); ++x) {
        const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        const double light = (80 + 175 * brightness) * std::exp(-d2 / (radius * radius));
        unsigned char* pixel = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
        // Red and blue shift in opposite directions by up to 15 percent, while green keeps the
        // plain light.
        pixel[0] = Clamp255(pixel[0] + light * (1 + tint * 0.3));
        pixel[1] = Clamp255(pixel[1] + light);
        pixel[2] = Clamp255(pixel[2] + light * (1 - tint * 0.3));
      }
    }
  }
  return image;
}

bool WriteTestPicture(const wxImage& image, const std::string& path) {
  wxString name = wxString::FromUTF8(path);
  wxString extension = wxFileName(name).GetExt().Lower();
  // PNG also serves as the fallback for an extension not listed below.
  wxBitmapType type = wxBITMAP_TYPE_PNG;
  if (extension == "jpg" || extension == "jpeg") {
    type = wxBITMAP_TYPE_JPEG;
  } else if (extension == "bmp") {
    type = wxBITMAP_TYPE_BMP;
  } else if (extension == "tif" || extension == "tiff") {
    type = wxBITMAP_TYPE_TIFF;
  }
  // SaveFile fails unless the wxWidgets handler for this type has been registered beforehand.
  return image.SaveFile(name, type);
}

bool WriteTestPictureWithExif(const wxImage& image, const std::string& path, const TestExif& exif) {
  if (!WriteTestPicture(image, path)) return false;
  try {
    auto file = Exiv2::ImageFactory::open(path);
    // Existing metadata is loaded first, so the new tags are added to it instead of replacing it.
    file->readMetadata();
    Exiv2::ExifData tags = file->exifData();
    if (!exif.dateTimeOriginal.empty()) tags["Exif.Photo.DateTimeOriginal"] = exif.dateTimeOriginal;
    if (exif.exposureNumerator > 0) {
      tags["Exif.Photo.ExposureTime"] = Exiv2::URational(static_cast<std::uint32_t>(exif.exposureNumerator),
                                                         static_cast<std::uint32_t>(exif.exposureDenominator));
    }
    if (exif.iso > 0) tags["Exif.Photo.ISOSpeedRatings"] = static_cast<std::uint16_t>(exif.iso);
    if (!exif.model.empty()) tags["Exif.Image.Model"] = exif.model;
    file->setExifData(tags);
    file->writeMetadata();
    return true;
  } catch (const std::exception&) {
    // The picture itself is already on disk at this point and stays there without the new tags.
    return false;
  }
}
