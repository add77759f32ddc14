#include "solve/field_objects.h"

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
    if (x < 0.5 || x > right || y < 0.5 || y > bottom) continue;
    inField.push_back({&object, x, y});
  }
  return inField;
}

const FieldObject* MainObject(const TanWcs& wcs, const std::vector<FieldObject>& inField) {
  const double width = wcs.imageWidth;
  const double height = wcs.imageHeight;
  const double centreX = (width + 1) / 2.0;
  const double centreY = (height + 1) / 2.0;
  auto centreDistance = [&](const FieldObject& field) { return std::hypot(field.x - centreX, field.y - centreY); };
  auto central = [&](const FieldObject& field) {
    return field.x >= 0.5 + width / 3 && field.x <= 0.5 + 2 * width / 3 && field.y >= 0.5 + height / 3 &&
           field.y <= 0.5 + 2 * height / 3;
  };
  const FieldObject* largest = nullptr;
  for (const FieldObject& field : inField) {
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
  for (SkyCatalogue first : {SkyCatalogue::kMessier, SkyCatalogue::kCaldwell, SkyCatalogue::kNgc, SkyCatalogue::kIc}) {
    for (const Designation& designation : object.designations) {
      if (designation.catalogue == first) ordered.push_back(designation);
    }
  }
  std::string text;
  for (const Designation& designation : ordered) {
    const std::string next = (text.empty() ? "" : ", ") + DisplayDesignation(designation);
    if (text.size() + next.size() > maxChars) break;
    text += next;
  }
  return text;
}
