/*
 * Turns FITS header text into a TanWcs and back, and converts between sky angles and pixels
 * through the tangent plane. ParseWcsHeader works from a keyword map of the cards and refuses a CD
 * matrix with no inverse, since SkyToPixel divides by its determinant. Sky angles enter and leave
 * in degrees and become radians only inside the functions. Scale, parity and orientation are read
 * from the same four CD terms, which WcsForPointing fills so that they read back as given. No
 * state is kept between calls.
 */
#include "solve/tangent_plane.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "base/text_util.h"
#include "solve/decimal_text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadians = kPi / 180.0;

// One card's value: the text between "= " and a comment's "/", or a quoted
// string's contents.
std::string CardValue(std::string_view card) {
  // Counting from 0, the keyword fills columns 0 to 7, "= " columns 8 and 9, and the value starts
  // at 10. A card of another form gives an empty value, which ReadNumber treats like an absent
  // card.
  if (card.size() < 10 || card.substr(8, 2) != "= ") return {};
  std::string_view rest = card.substr(10);
  std::size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  rest = rest.substr(start);
  if (rest.front() == '\'') {
    const std::size_t close = rest.find('\'', 1);
    if (close == std::string_view::npos) return {};
    return std::string(TrimWhite(rest.substr(1, close - 1)));
  }
  // Without a comment, find gives npos and the whole rest of the card is the value.
  return std::string(TrimWhite(rest.substr(0, rest.find('/'))));
}

std::map<std::string, std::string> HeaderCards(std::string_view header) {
  std::map<std::string, std::string> cards;
  std::size_t position = 0;
  while (position < header.size()) {
    // Cards may come as a block of 80-character records or one a line.
    std::size_t end = header.find('\n', position);
    std::size_t length = end == std::string_view::npos ? header.size() - position : end - position;
    // In a block without line breaks the cut at 80 is what separates the cards: 160 characters are
    // read at positions 0 and 80.
    if (length > 80) length = 80;
    std::string_view card = header.substr(position, length);
    position += length;
    // This step also gets past an empty line: its length is 0, so without it the position would
    // stay put and the loop would never end.
    if (position < header.size() && header[position] == '\n') ++position;
    const std::string keyword(TrimWhite(card.substr(0, std::min<std::size_t>(8, card.size()))));
    if (keyword == "END") break;
    // emplace keeps the first card when a keyword occurs twice.
    if (!keyword.empty()) cards.emplace(keyword, CardValue(card));
  }
  return cards;
}

bool ReadNumber(const std::map<std::string, std::string>& cards, const char* keyword, double& out) {
  auto found = cards.find(keyword);
  if (found == cards.end() || found->second.empty()) return false;
  // FITS allows an exponent written with D; the C reader needs E.
  std::string text = found->second;
  for (char& c : text) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  return ParseLocaleFreeDouble(text, out);
}

std::string Card(const char* keyword, const std::string& value) {
  char card[81];
  // The value ends at column 30, right-aligned as FITS fixed format wants for numbers and
  // logicals; the buffer cuts the card at 80 characters.
  std::snprintf(card, sizeof card, "%-8.8s= %20s", keyword, value.c_str());
  std::string text(card);
  text.resize(80, ' ');
  return text;
}

std::string NumberCard(const char* keyword, double value) { return Card(keyword, FormatLocaleFreeDouble(value)); }

std::string TextCard(const char* keyword, const char* value) {
  std::string quoted = "'";
  quoted += value;
  // FITS strings hold at least 8 characters between the quotes, so with the opening quote the text
  // is filled to 9: deg gets five blanks. CardValue trims them off again.
  if (quoted.size() < 9) quoted.resize(9, ' ');
  quoted += "'";
  char card[81];
  std::snprintf(card, sizeof card, "%-8.8s= %-20s", keyword, quoted.c_str());
  std::string text(card);
  text.resize(80, ' ');
  return text;
}

}  // namespace

std::optional<TanWcs> ParseWcsHeader(std::string_view header) {
  const auto cards = HeaderCards(header);
  auto type1 = cards.find("CTYPE1");
  auto type2 = cards.find("CTYPE2");
  if (type1 == cards.end() || type2 == cards.end()) return std::nullopt;
  // Distortion terms (a "-SIP" suffix) would move positions by pixels: only
  // the plain plane is read.
  if (type1->second != "RA---TAN" || type2->second != "DEC--TAN") return std::nullopt;
  TanWcs wcs;
  double width = 0;
  double height = 0;
  if (!ReadNumber(cards, "CRVAL1", wcs.crval1) || !ReadNumber(cards, "CRVAL2", wcs.crval2) ||
      !ReadNumber(cards, "CRPIX1", wcs.crpix1) || !ReadNumber(cards, "CRPIX2", wcs.crpix2) ||
      !ReadNumber(cards, "CD1_1", wcs.cd11) || !ReadNumber(cards, "CD1_2", wcs.cd12) ||
      !ReadNumber(cards, "CD2_1", wcs.cd21) || !ReadNumber(cards, "CD2_2", wcs.cd22)) {
    return std::nullopt;
  }
  // The picture size is optional: without these cards it stays 0 and the projection still works.
  if (ReadNumber(cards, "IMAGEW", width)) wcs.imageWidth = static_cast<int>(std::lround(width));
  if (ReadNumber(cards, "IMAGEH", height)) wcs.imageHeight = static_cast<int>(std::lround(height));
  // A zero determinant squeezes the plane onto a line or a point, so no pixel could be worked out
  // from a sky position.
  if (wcs.cd11 * wcs.cd22 - wcs.cd12 * wcs.cd21 == 0) return std::nullopt;
  return wcs;
}

std::string WcsHeaderFile(const TanWcs& wcs) {
  std::string header;
  // FITS requires SIMPLE, BITPIX and NAXIS first, in this order; NAXIS 0 says that no data follow
  // the header.
  header += Card("SIMPLE", "T");
  header += Card("BITPIX", "8");
  header += Card("NAXIS", "0");
  header += TextCard("CTYPE1", "RA---TAN");
  header += TextCard("CTYPE2", "DEC--TAN");
  header += Card("WCSAXES", "2");
  header += TextCard("CUNIT1", "deg");
  header += TextCard("CUNIT2", "deg");
  header += NumberCard("CRVAL1", wcs.crval1);
  header += NumberCard("CRVAL2", wcs.crval2);
  header += NumberCard("CRPIX1", wcs.crpix1);
  header += NumberCard("CRPIX2", wcs.crpix2);
  header += NumberCard("CD1_1", wcs.cd11);
  header += NumberCard("CD1_2", wcs.cd12);
  header += NumberCard("CD2_1", wcs.cd21);
  header += NumberCard("CD2_2", wcs.cd22);
  header += Card("IMAGEW", std::to_string(wcs.imageWidth));
  header += Card("IMAGEH", std::to_string(wcs.imageHeight));
  std::string end = "END";
  end.resize(80, ' ');
  header += end;
  // Rounds up to whole blocks: the 19 cards take 1520 bytes, (1520 + 2879) / 2880 is 1, so the
  // header becomes 2880 bytes.
  header.resize((header.size() + 2879) / 2880 * 2880, ' ');
  return header;
}

bool SkyToPixel(const TanWcs& wcs, double rightAscension, double declination, double& x, double& y) {
  const double dec0 = wcs.crval2 * kRadians;
  const double dec = declination * kRadians;
  const double deltaRa = (rightAscension - wcs.crval1) * kRadians;
  const double cosDec = std::cos(dec);
  // The cosine of the angle from the reference point. At 90 degrees or more it is not positive,
  // the line of sight misses the plane, and x and y are left as they were.
  const double cosC = std::sin(dec0) * std::sin(dec) + std::cos(dec0) * cosDec * std::cos(deltaRa);
  if (cosC <= 0) return false;
  // Standard coordinates on the tangent plane, degrees; xi grows eastward.
  const double xi = cosDec * std::sin(deltaRa) / cosC / kRadians;
  const double eta = (std::cos(dec0) * std::sin(dec) - std::sin(dec0) * cosDec * std::cos(deltaRa)) / cosC / kRadians;
  // Applies the inverse of the CD matrix. With cd11 = -0.001, cd22 = 0.001 and the others 0, det
  // is -0.000001, so a xi of 0.01 degrees lands 10 pixels left of crpix1.
  const double det = wcs.cd11 * wcs.cd22 - wcs.cd12 * wcs.cd21;
  x = wcs.crpix1 + (wcs.cd22 * xi - wcs.cd12 * eta) / det;
  y = wcs.crpix2 + (-wcs.cd21 * xi + wcs.cd11 * eta) / det;
  return true;
}

void PixelToSky(const TanWcs& wcs, double x, double y, double& rightAscension, double& declination) {
  const double dx = x - wcs.crpix1;
  const double dy = y - wcs.crpix2;
  // Plane offsets are needed in radians here, because the formulas below take the sphere's radius
  // as 1.
  const double xi = (wcs.cd11 * dx + wcs.cd12 * dy) * kRadians;
  const double eta = (wcs.cd21 * dx + wcs.cd22 * dy) * kRadians;
  const double dec0 = wcs.crval2 * kRadians;
  const double denominator = std::cos(dec0) - eta * std::sin(dec0);
  // atan2 keeps the quadrant when the denominator turns negative, which happens past a pole: from
  // declination 89, a point 2 degrees north along the plane comes out with its right ascension
  // turned by 180 degrees.
  const double ra = wcs.crval1 * kRadians + std::atan2(xi, denominator);
  const double dec = std::atan2(std::sin(dec0) + eta * std::cos(dec0), std::hypot(xi, denominator));
  // fmod keeps the sign, so -10 stays -10 and the next line makes it 350.
  rightAscension = std::fmod(ra / kRadians, 360.0);
  if (rightAscension < 0) rightAscension += 360.0;
  declination = dec / kRadians;
}

double PixelScale(const TanWcs& wcs) {
  // The determinant is the area of one pixel in square degrees, negative for parity -1, hence
  // fabs. Terms of 0.001 degrees on the diagonal give 3.6 arc-seconds.
  return std::sqrt(std::fabs(wcs.cd11 * wcs.cd22 - wcs.cd12 * wcs.cd21)) * 3600.0;
}

int WcsParity(const TanWcs& wcs) { return wcs.cd11 * wcs.cd22 - wcs.cd12 * wcs.cd21 < 0 ? -1 : 1; }

double WcsOrientation(const TanWcs& wcs) {
  // astrometry.net's own definition, so the figure matches what wcsinfo prints.
  const double sign = WcsParity(wcs);
  // Multiplying the first column by the parity undoes the mirroring. For a matrix from
  // WcsForPointing, t is then 2 * scale * cos and a is -2 * scale * sin, so the negated atan2
  // returns the orientation put in.
  const double t = sign * wcs.cd11 + wcs.cd22;
  const double a = sign * wcs.cd21 - wcs.cd12;
  return -std::atan2(a, t) / kRadians;
}

TanWcs WcsForPointing(double rightAscension, double declination, double arcsecPerPixel, double orientation, int parity,
                      int width, int height) {
  TanWcs wcs;
  wcs.crval1 = rightAscension;
  wcs.crval2 = declination;
  // Pixel centres count from 1, so a width of 4 has centres 1 to 4 and its middle at 2.5.
  wcs.crpix1 = (width + 1) / 2.0;
  wcs.crpix2 = (height + 1) / 2.0;
  wcs.imageWidth = width;
  wcs.imageHeight = height;
  const double scale = arcsecPerPixel / 3600.0;
  const double c = std::cos(orientation * kRadians);
  const double s = std::sin(orientation * kRadians);
  // This branch has the determinant -scale², the other +scale², so WcsParity reads back the sign;
  // a parity of 0 counts as 1.
  if (parity < 0) {
    wcs.cd11 = -scale * c;
    wcs.cd12 = scale * s;
    wcs.cd21 = scale * s;
    wcs.cd22 = scale * c;
  } else {
    wcs.cd11 = scale * c;
    wcs.cd12 = scale * s;
    wcs.cd21 = -scale * s;
    wcs.cd22 = scale * c;
  }
  return wcs;
}

double AngularDistance(double ra1, double dec1, double ra2, double dec2) {
  // The haversine form keeps its precision for the small distances compared here.
  const double a = std::sin((dec2 - dec1) * kRadians / 2);
  // The squared sine takes care of the wrap at 360: right ascensions 359.9 and 0.1 give the same b
  // * b as a difference of 0.2 degrees.
  const double b = std::sin((ra2 - ra1) * kRadians / 2);
  const double h = a * a + std::cos(dec1 * kRadians) * std::cos(dec2 * kRadians) * b * b;
  // Rounding can lift h just above 1 for opposite points, where asin would give NaN.
  return 2 * std::asin(std::min(1.0, std::sqrt(h))) / kRadians;
}
