/*
 * Projects catalogue positions through a picture's plate solution to find the objects on it,
 * choose the main one, and work out outlines, compass directions and labels. ObjectsInField makes
 * the list MainObject chooses from: its entries point at the caller's objects, and MainObject's
 * result points into the caller's list, so both must outlive their use. ObjectOutline and
 * CompassOf share DirectionsAt, which measures north and east by projecting small steps, so a
 * rotated or mirrored picture needs no special case.
 */
#include "solve/field_objects.h"

#include <algorithm>
#include <cmath>

std::vector<FieldObject> ObjectsInField(const TanWcs& wcs, const std::vector<SkyObject>& objects) {
  std::vector<FieldObject> inField;
  // Pixel centres run from 1 to the size: the picture's edges are half a
  // pixel beyond.
  const double right = wcs.imageWidth + 0.5;
  const double bottom = wcs.imageHeight + 0.5;
  for (const SkyObject& object : objects) {
    double x = 0;
    double y = 0;
    if (!SkyToPixel(wcs, object.rightAscension, object.declination, x, y)) continue;
    // A picture 100 pixels wide runs from 0.5 to 100.5, both edges included.
    if (x < 0.5 || x > right || y < 0.5 || y > bottom) continue;
    inField.push_back({&object, x, y});
  }
  return inField;
}

const FieldObject* MainObject(const TanWcs& wcs, const std::vector<FieldObject>& inField) {
  const double width = wcs.imageWidth;
  const double height = wcs.imageHeight;
  // With pixel centres counted from 1, the middle of 300 pixels is 150.5, and the central third
  // used below runs from 100.5 to 200.5.
  const double centreX = (width + 1) / 2.0;
  const double centreY = (height + 1) / 2.0;
  auto centreDistance = [&](const FieldObject& field) { return std::hypot(field.x - centreX, field.y - centreY); };
  auto central = [&](const FieldObject& field) {
    return field.x >= 0.5 + width / 3 && field.x <= 0.5 + 2 * width / 3 && field.y >= 0.5 + height / 3 &&
           field.y <= 0.5 + 2 * height / 3;
  };
  const FieldObject* largest = nullptr;
  for (const FieldObject& field : inField) {
    // An object of unknown size cannot win here, but it can still be the nearest one below.
    if (!central(field) || !field.object->majorAxis) continue;
    // Of equal sizes, the nearer the centre.
    if (!largest || *field.object->majorAxis > *largest->object->majorAxis ||
        (*field.object->majorAxis == *largest->object->majorAxis && centreDistance(field) < centreDistance(*largest))) {
      largest = &field;
    }
  }
  if (largest) return largest;
  const FieldObject* nearest = nullptr;
  for (const FieldObject& field : inField) {
    if (!nearest || centreDistance(field) < centreDistance(*nearest)) nearest = &field;
  }
  return nearest;
}

std::string CatalogueNumbersText(const SkyObject& object, std::size_t maxChars) {
  std::vector<Designation> ordered;
  // One pass per catalogue sets the order and keeps the object's own order within each; a
  // designation of a catalogue not listed here is left out.
  for (SkyCatalogue first : {SkyCatalogue::kMessier, SkyCatalogue::kCaldwell, SkyCatalogue::kNgc, SkyCatalogue::kIc}) {
    for (const Designation& designation : object.designations) {
      if (designation.catalogue == first) ordered.push_back(designation);
    }
  }
  std::string text;
  for (const Designation& designation : ordered) {
    const std::string next = (text.empty() ? "" : ", ") + DisplayDesignation(designation);
    // Stops at the first number that does not fit, without trying shorter ones after it, and never
    // cuts a number. With "M 31" and "NGC 224" the full text takes 13 characters, so a limit of 10
    // leaves "M 31".
    if (text.size() + next.size() > maxChars) break;
    text += next;
  }
  return text;
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// Unit vectors towards north and east at a sky position, on the picture.
bool DirectionsAt(const TanWcs& wcs, double ra, double dec, Compass& compass) {
  double x = 0;
  double y = 0;
  double northX = 0;
  double northY = 0;
  double eastX = 0;
  double eastY = 0;
  // A step of an arc-minute, within the plane's nearly flat part.
  const double step = 1.0 / 60.0;
  // Circles of equal declination shrink with its cosine, so at declination 60 the right ascension
  // step is doubled to cover the same arc-minute on the sky. The floor keeps the division finite
  // at the poles.
  const double cosDec = std::max(1e-6, std::cos(dec * kPi / 180));
  if (!SkyToPixel(wcs, ra, dec, x, y) || !SkyToPixel(wcs, ra, dec + step, northX, northY) ||
      !SkyToPixel(wcs, ra + step / cosDec, dec, eastX, eastY)) {
    return false;
  }
  const double north = std::hypot(northX - x, northY - y);
  const double east = std::hypot(eastX - x, eastY - y);
  // Steps that do not move on the picture give no direction and would divide by zero below.
  if (north == 0 || east == 0) return false;
  compass = {(northX - x) / north, (northY - y) / north, (eastX - x) / east, (eastY - y) / east};
  return true;
}

}  // namespace

std::vector<std::pair<double, double>> ObjectOutline(const TanWcs& wcs, const SkyObject& object, int points) {
  std::vector<std::pair<double, double>> outline;
  if (!object.majorAxis || !(*object.majorAxis > 0) || points < 3) return outline;
  Compass at;
  double cx = 0;
  double cy = 0;
  if (!DirectionsAt(wcs, object.rightAscension, object.declination, at) ||
      !SkyToPixel(wcs, object.rightAscension, object.declination, cx, cy)) {
    return outline;
  }
  const double pixelsPerArcmin = 60.0 / PixelScale(wcs);
  // Half the axis, in pixels: at 2 arc-seconds a pixel an arc-minute is 30 pixels, so a major axis
  // of 10 arc-minutes gives 150.
  const double a = *object.majorAxis / 2 * pixelsPerArcmin;
  const double b =
      (object.minorAxis && *object.minorAxis > 0 ? *object.minorAxis : *object.majorAxis) / 2 * pixelsPerArcmin;
  const double angle = object.positionAngle.value_or(0) * kPi / 180;
  // The major axis points at the position angle, counted from north through east.
  const double majorX = std::cos(angle) * at.northX + std::sin(angle) * at.eastX;
  const double majorY = std::cos(angle) * at.northY + std::sin(angle) * at.eastY;
  // The major axis direction turned by a further 90 degrees from north through east: at position
  // angle 0 the major axis points north and the minor one east.
  const double minorX = -std::sin(angle) * at.northX + std::cos(angle) * at.eastX;
  const double minorY = -std::sin(angle) * at.northY + std::cos(angle) * at.eastY;
  // Starts at one end of the major axis and does not repeat the first point, so a closed curve
  // needs the last point joined to the first.
  for (int i = 0; i < points; ++i) {
    const double t = 2 * kPi * i / points;
    outline.emplace_back(cx + a * std::cos(t) * majorX + b * std::sin(t) * minorX,
                         cy + a * std::cos(t) * majorY + b * std::sin(t) * minorY);
  }
  return outline;
}

Compass CompassOf(const TanWcs& wcs) {
  Compass compass;
  double ra = 0;
  double dec = 0;
  PixelToSky(wcs, (wcs.imageWidth + 1) / 2.0, (wcs.imageHeight + 1) / 2.0, ra, dec);
  // DirectionsAt writes the compass only when it succeeds; otherwise the four zeros are returned.
  DirectionsAt(wcs, ra, dec, compass);
  return compass;
}

std::string OverlayLabel(const SkyObject& object) {
  // "M 42, M 43" just fits in 10 characters and is then cut at the comma to "M 42". If the first
  // number alone is longer than that, the label holds only the name.
  std::string label = CatalogueNumbersText(object, 10);
  const std::size_t comma = label.find(',');
  if (comma != std::string::npos) label.resize(comma);
  if (!object.name.empty()) label += (label.empty() ? "" : " ") + object.name;
  return label;
}
