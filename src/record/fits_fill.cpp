/*
 * Turns the keywords of a FITS header into the values of a picture record: date, object, exposure,
 * equipment and sky position. RecordValuesOf drives the rest. A keyword that is missing or
 * unreadable gives an empty optional, an empty text or 0, so one bad number leaves the other
 * values standing. For the position, HeaderPosition tries written coordinates first and turns to
 * WcsCentre when they fail.
 */
#include "record/fits_fill.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "base/text_util.h"
#include "sky/designation.h"

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

/// The whole text as a number (FITS may write the exponent with a D);
/// nothing for anything else, infinities and NaN included.
std::optional<double> Number(std::string_view text) {
  std::string plain(TrimWhite(text));
  for (char& c : plain) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  // std::from_chars takes no leading plus sign, so "+12.5" has to become "12.5" first.
  if (!plain.empty() && plain[0] == '+') plain.erase(0, 1);
  double value = 0;
  const char* end = plain.data() + plain.size();
  const auto [stop, error] = std::from_chars(plain.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> NumberOf(const FitsHeader& header, const char* key) {
  auto found = header.find(key);
  if (found == header.end()) return std::nullopt;
  return Number(found->second);
}

std::string TextOf(const FitsHeader& header, const char* key) {
  auto found = header.find(key);
  if (found == header.end()) return {};
  return std::string(TrimWhite(found->second));
}

/// A number as the record writes it: whole numbers without decimals.
std::string PlainNumber(double value) {
  // The limit of 1e9 keeps the value within what a long holds, even one of 32 bits. 100.0 gives
  // "100"; 1.5 goes to FormatDecimal1.
  if (value == std::round(value) && std::fabs(value) < 1e9) return std::to_string(std::lround(value));
  return FormatDecimal1(value);
}

}  // namespace

// Reads a UTC time such as "2024-03-05T21:14:07.5" and converts it to local time. Number must
// accept everything after the last colon, so a trailing "Z" gives nothing, as does a date without
// a time.
std::optional<LocalDateTime> LocalTimeOfUtc(std::string_view dateObs) {
  const std::string text(TrimWhite(dateObs));
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0;
  char separator = 0;
  int used = 0;
  // %n is not counted in sscanf's result and is stored only once the last colon has matched;
  // `used` still being 0 therefore means that this colon is missing.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%n", &year, &month, &day, &separator, &hour, &minute, &used) <
          6 ||
      (separator != 'T' && separator != ' ') || used == 0) {
    return std::nullopt;
  }
  const std::optional<double> seconds = Number(std::string_view(text).substr(static_cast<std::size_t>(used)));
  if (!seconds) return std::nullopt;
  second = *seconds;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second >= 61) {
    return std::nullopt;
  }
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  // Fractions are cut off, not rounded: 59.9 becomes 59.
  utc.tm_sec = static_cast<int>(second);
  const std::time_t moment = timegm(&utc);
  // timegm normalises an impossible day (31 April) into the next month.
  if (utc.tm_mday != day || utc.tm_mon != month - 1) return std::nullopt;
  return LocalDateTimeOf(moment);
}

// Rounds to whole minutes before splitting off the hours, so 3599 seconds become 60 minutes and
// read "1 h", not "60 min"; 5400 read "1 h 30 min". Zero, negative and non-finite times give an
// empty text.
std::string TotalTimeText(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return {};
  if (seconds < 60) return std::to_string(std::lround(seconds)) + " sec";
  const long minutes = std::lround(seconds / 60);
  const long hours = minutes / 60;
  const long rest = minutes % 60;
  if (hours == 0) return std::to_string(rest) + " min";
  if (rest == 0) return std::to_string(hours) + " h";
  return std::to_string(hours) + " h " + std::to_string(rest) + " min";
}

// Joins up to three parts with commas, leaving out what the header lacks. GAIN 100, EXPTIME 120
// and STACKCNT 30 without LIVETIME give a gain, an exposure and 120 * 30 = 3600 seconds, shown as
// "Total time 1 h".
std::string FitsExposureText(const FitsHeader& header) {
  std::string text;
  const std::optional<double> gain = NumberOf(header, "GAIN");
  if (gain && *gain >= 0) text = "Gain " + PlainNumber(*gain);
  std::optional<double> given = NumberOf(header, "EXPTIME");
  if (!given) given = NumberOf(header, "EXPOSURE");
  const double exposure = given && *given > 0 ? *given : 0.0;
  if (exposure > 0) {
    if (!text.empty()) text += ", ";
    text += "Exp " + (exposure < 1 ? FormatDecimal2(exposure) : FormatDecimal1(exposure)) + " sec";
  }
  std::optional<double> total = NumberOf(header, "LIVETIME");
  if (!total && exposure > 0) {
    std::optional<double> frames = NumberOf(header, "STACKCNT");
    if (!frames) frames = NumberOf(header, "NCOMBINE");
    if (frames && *frames >= 1) total = exposure * *frames;
  }
  const std::string totalText = total ? TotalTimeText(*total) : std::string();
  if (!totalText.empty()) {
    if (!text.empty()) text += ", ";
    text += "Total time " + totalText;
  }
  return text;
}

std::optional<double> ParseAngle(std::string_view text, bool hours) {
  const std::string_view trimmed = TrimWhite(text);
  if (trimmed.empty()) return std::nullopt;
  if (std::optional<double> plain = Number(trimmed)) return plain;
  // Sexagesimal: up to three fields split by blanks or colons; the sign of
  // the first stands for the whole ("-00 30 00" is half a degree south).
  std::string fields(trimmed);
  for (char& c : fields) {
    if (c == ':' || c == 'h' || c == 'm' || c == 's' || c == 'd' || c == '\'' || c == '"') c = ' ';
  }
  // The sign is kept apart because the number in "-00" is zero and could not carry it into the
  // sum.
  const bool negative = fields.find('-') != std::string::npos;
  double parts[3] = {};
  int count = 0;
  std::size_t at = 0;
  while (at < fields.size() && count < 4) {
    while (at < fields.size() && fields[at] == ' ') ++at;
    if (at >= fields.size()) break;
    std::size_t end = fields.find(' ', at);
    if (end == std::string::npos) end = fields.size();
    if (count == 3) return std::nullopt;
    std::string_view field(fields.data() + at, end - at);
    if (!field.empty() && (field[0] == '-' || field[0] == '+')) {
      if (count != 0) return std::nullopt;
      field.remove_prefix(1);
    }
    const std::optional<double> value = Number(field);
    if (!value || *value < 0) return std::nullopt;
    parts[count++] = *value;
    at = end;
  }
  if (count < 2 || parts[1] >= 60 || parts[2] >= 60) return std::nullopt;
  double value = parts[0] + parts[1] / 60 + parts[2] / 3600;
  if (negative) value = -value;
  return hours ? value * 15 : value;
}

// Computes the sky position of the picture's middle from its plate solution: the offset from the
// reference pixel goes through a matrix of degrees per pixel to a tangent plane, and from there
// back to the sphere. The result is in degrees, right ascension from 0 up to 360.
std::optional<SkyPosition> WcsCentre(const FitsHeader& header) {
  const auto ra0 = NumberOf(header, "CRVAL1");
  const auto dec0 = NumberOf(header, "CRVAL2");
  const auto pixel1 = NumberOf(header, "CRPIX1");
  const auto pixel2 = NumberOf(header, "CRPIX2");
  const auto width = NumberOf(header, "NAXIS1");
  const auto height = NumberOf(header, "NAXIS2");
  if (!ra0 || !dec0 || !pixel1 || !pixel2 || !width || !height) return std::nullopt;
  // Sky coordinates in the first two axes only, RA first.
  const std::string type1 = TextOf(header, "CTYPE1");
  const std::string type2 = TextOf(header, "CTYPE2");
  if (!type1.empty() && type1.rfind("RA", 0) != 0) return std::nullopt;
  if (!type2.empty() && type2.rfind("DEC", 0) != 0) return std::nullopt;

  double cd[2][2] = {};
  const auto cd11 = NumberOf(header, "CD1_1");
  const auto cd12 = NumberOf(header, "CD1_2");
  const auto cd21 = NumberOf(header, "CD2_1");
  const auto cd22 = NumberOf(header, "CD2_2");
  // One CD keyword is enough to choose this form, and the absent ones count as 0. Otherwise CDELT
  // scales either the PC matrix, whose absent elements come from the identity matrix, or the
  // CROTA2 rotation, 0 by default.
  if (cd11 || cd12 || cd21 || cd22) {
    cd[0][0] = cd11.value_or(0);
    cd[0][1] = cd12.value_or(0);
    cd[1][0] = cd21.value_or(0);
    cd[1][1] = cd22.value_or(0);
  } else {
    const auto delta1 = NumberOf(header, "CDELT1");
    const auto delta2 = NumberOf(header, "CDELT2");
    if (!delta1 || !delta2) return std::nullopt;
    const auto pc11 = NumberOf(header, "PC1_1");
    const auto pc12 = NumberOf(header, "PC1_2");
    const auto pc21 = NumberOf(header, "PC2_1");
    const auto pc22 = NumberOf(header, "PC2_2");
    if (pc11 || pc12 || pc21 || pc22) {
      cd[0][0] = *delta1 * pc11.value_or(1);
      cd[0][1] = *delta1 * pc12.value_or(0);
      cd[1][0] = *delta2 * pc21.value_or(0);
      cd[1][1] = *delta2 * pc22.value_or(1);
    } else {
      const double rotation = NumberOf(header, "CROTA2").value_or(0) * kDegree;
      cd[0][0] = *delta1 * std::cos(rotation);
      cd[0][1] = -*delta2 * std::sin(rotation);
      cd[1][0] = *delta1 * std::sin(rotation);
      cd[1][1] = *delta2 * std::cos(rotation);
    }
  }
  // A zero determinant would squeeze the picture onto a line or a point, so it gives no position.
  if (cd[0][0] * cd[1][1] - cd[0][1] * cd[1][0] == 0) return std::nullopt;
  // The centre of the picture in the header's pixel numbers (from 1).
  const double dx = (*width + 1) / 2 - *pixel1;
  // Pixel 1 is centred on 1, so 3000 rows have their middle at 3001 / 2 = 1500.5.
  const double dy = (*height + 1) / 2 - *pixel2;
  const double xi = (cd[0][0] * dx + cd[0][1] * dy) * kDegree;
  const double eta = (cd[1][0] * dx + cd[1][1] * dy) * kDegree;
  const double alpha0 = *ra0 * kDegree;
  const double delta0 = *dec0 * kDegree;
  // Inverse gnomonic projection; atan2 keeps the quadrant right when the denominator turns
  // negative, as it can near a pole.
  const double denominator = std::cos(delta0) - eta * std::sin(delta0);
  const double alpha = alpha0 + std::atan2(xi, denominator);
  const double delta = std::atan2(std::sin(delta0) + eta * std::cos(delta0), std::hypot(xi, denominator));
  SkyPosition position{alpha / kDegree, delta / kDegree};
  position.rightAscension = std::fmod(position.rightAscension, 360.0);
  // fmod keeps the sign, so -0.2 stays negative and becomes 359.8 here.
  if (position.rightAscension < 0) position.rightAscension += 360.0;
  if (!std::isfinite(position.rightAscension) || !std::isfinite(position.declination)) return std::nullopt;
  return position;
}

std::optional<SkyPosition> HeaderPosition(const FitsHeader& header) {
  for (const auto& [raKey, decKey] : {std::pair{"RA", "DEC"}, std::pair{"OBJCTRA", "OBJCTDEC"}}) {
    auto ra = header.find(raKey);
    auto dec = header.find(decKey);
    if (ra == header.end() || dec == header.end()) continue;
    const std::optional<double> rightAscension = ParseAngle(ra->second, true);
    const std::optional<double> declination = ParseAngle(dec->second, false);
    // An unreadable pair, or a declination beyond 90 degrees, is passed over for the next source.
    if (!rightAscension || !declination || *declination < -90 || *declination > 90) continue;
    return SkyPosition{*rightAscension, *declination};
  }
  return WcsCentre(header);
}

FitsRecordValues RecordValuesOf(const FitsHeader& header) {
  FitsRecordValues values;
  const std::string dateObs = TextOf(header, "DATE-OBS");
  values.taken = LocalTimeOfUtc(dateObs);
  if (values.taken) {
    const CivilDate date = CaptureDateOf(*values.taken);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    values.captureDate = text;
  } else {
    // Without a usable time, a bare date such as "2024-03-05" is kept as written; `used` must
    // equal the text's length, so a date with anything after it is refused.
    int year = 0, month = 0, day = 0, used = 0;
    if (std::sscanf(dateObs.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &used) == 3 &&
        static_cast<std::size_t>(used) == dateObs.size() && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
      values.captureDate = dateObs;
    }
  }
  const std::string object = TextOf(header, "OBJECT");
  const Designation designation = FindDesignation(object);
  if (designation) {
    values.catalogNumbers = DisplayDesignation(designation);
  } else {
    values.name = object;
  }
  values.exposure = FitsExposureText(header);
  values.filter = TextOf(header, "FILTER");
  values.camera = TextOf(header, "INSTRUME");
  values.scope = TextOf(header, "TELESCOP");
  // Gives 0 for a missing value or one outside 1 to below 100000; others are rounded, 714.6 to
  // 715.
  const auto whole = [&](const char* key) {
    const std::optional<double> value = NumberOf(header, key);
    return value && *value >= 1 && *value < 100000 ? static_cast<int>(std::lround(*value)) : 0;
  };
  values.focalLength = whole("FOCALLEN");
  values.aperture = whole("APTDIA");
  values.position = HeaderPosition(header);
  return values;
}
