#pragma once
/// The catalogued objects a solved picture shows, and which one of them the
/// picture is of.

#include <vector>

#include "sky/object_catalogue.h"
#include "solve/tangent_plane.h"

struct FieldObject {
  const SkyObject* object = nullptr;
  /// Where its centre falls on the picture (FITS pixels, see tangent_plane.h).
  double x = 0;
  double y = 0;
};

/// Every object of `objects` whose position projects inside the picture
/// that `wcs` describes (its imageWidth × imageHeight), in `objects`' order.
std::vector<FieldObject> ObjectsInField(const TanWcs& wcs, const std::vector<SkyObject>& objects);

/// The object the picture is of: the one with the largest major axis among
/// those inside the central third of the field (both ways), else the one
/// nearest the centre; null when `inField` is empty.
const FieldObject* MainObject(const TanWcs& wcs, const std::vector<FieldObject>& inField);

/// The catalogue-numbers text for an object: its designations, Messier and
/// Caldwell first, joined by ", ", as many as fit in `maxChars`.
std::string CatalogueNumbersText(const SkyObject& object, std::size_t maxChars);
