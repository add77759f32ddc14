#include "sky/camera_data.h"

#include <cmath>
#include <exception>
#include <exiv2/exiv2.hpp>
#include <mutex>

#include "base/text_util.h"

namespace {

void PrepareReader() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The reader's own warnings about odd files would go to stderr; a file it
    // cannot read simply has no camera data here.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    // Set up once before any thread reads XMP, as the library asks.
    Exiv2::XmpParser::initialize();
  });
}

/// The value under `key`, or nullptr when the file has none or this version
/// of the library does not know the name.
const Exiv2::Exifdatum* Find(const Exiv2::ExifData& exif, const char* key) {
  try {
    auto found = exif.findKey(Exiv2::ExifKey(key));
    if (found == exif.end() || found->count() == 0) return nullptr;
    return &*found;
  } catch (const Exiv2::AnyError&) {
    return nullptr;
  }
}

/// EXIF text is plain ASCII by rule; a byte above it is taken as Latin-1 so
/// the text stays valid UTF-8 whatever the camera wrote.
std::string AsciiText(const std::string& raw) {
  std::string text;
  for (unsigned char byte : raw) {
    if (byte == 0) break;
    if (byte < 0x20 || byte == 0x7F) {
      text += ' ';
    } else if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else {
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return std::string(TrimWhite(text));
}

CameraData ReadFields(const Exiv2::ExifData& exif) {
  CameraData data;
  if (const Exiv2::Exifdatum* taken = Find(exif, "Exif.Photo.DateTimeOriginal")) {
    data.taken = ParseExifDateTime(AsciiText(taken->toString()));
  }
  if (const Exiv2::Exifdatum* exposure = Find(exif, "Exif.Photo.ExposureTime")) {
    const Exiv2::Rational time = exposure->toRational(0);
    if (time.first > 0 && time.second > 0) {
      data.exposureSeconds = static_cast<double>(time.first) / time.second;
    }
  }
  // The same tag under its EXIF 2.2 and 2.3 names; a library knows one or both.
  for (const char* key : {"Exif.Photo.ISOSpeedRatings", "Exif.Photo.PhotographicSensitivity"}) {
    if (const Exiv2::Exifdatum* iso = Find(exif, key)) {
      const long value = iso->toLong(0);
      if (value > 0) {
        data.iso = value;
        break;
      }
    }
  }
  if (const Exiv2::Exifdatum* model = Find(exif, "Exif.Image.Model")) {
    data.model = AsciiText(model->toString());
  }
  return data;
}

}  // namespace

std::optional<CameraData> ReadCameraData(const std::string& path) {
  PrepareReader();
  try {
    auto image = Exiv2::ImageFactory::open(path);
    if (!image.get()) return std::nullopt;
    image->readMetadata();
    const CameraData data = ReadFields(image->exifData());
    if (!data.taken && !data.exposureSeconds && !data.iso && data.model.empty()) return std::nullopt;
    return data;
  } catch (const std::exception&) {
    // Exiv2's errors derive from std::exception; a broken file lands here too.
    return std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
}

std::string ExposureText(std::optional<long> iso, std::optional<double> exposureSeconds) {
  std::string text;
  if (iso && *iso > 0) text = "ISO " + std::to_string(*iso);
  if (exposureSeconds && std::isfinite(*exposureSeconds) && *exposureSeconds > 0) {
    if (!text.empty()) text += ", ";
    const double seconds = *exposureSeconds;
    if (seconds < 1) {
      // Cameras store 1/125 s as 0.008 or 10/1250: the nearest whole N is meant.
      text += "Exp 1/" + std::to_string(std::lround(1 / seconds)) + " sec";
    } else {
      text += "Exp " + FormatDecimal1(seconds) + " sec";
    }
  }
  return text;
}
