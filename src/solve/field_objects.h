#pragma once
/// The catalogued objects a solved picture shows, and which one of them the
/// picture is of.

#include <string>
#include <utility>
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

/// An object's outline on the picture from the catalogue's axes and
/// position angle (east of north), `points` FITS pixel positions around an
/// ellipse; a circle when the minor axis is unknown, nothing when the major
/// axis is.
std::vector<std::pair<double, double>> ObjectOutline(const TanWcs& wcs, const SkyObject& object, int points = 36);

/// Unit vectors on the picture (x right, y down) pointing north and east
/// from the picture's centre.
struct Compass {
  double northX = 0;
  double northY = 0;
  double eastX = 0;
  double eastY = 0;
};
Compass CompassOf(const TanWcs& wcs);

/// What the overlay writes beside an object: its first number, Messier
/// first, and its name when it has one ("M 42 Great Orion Nebula").
std::string OverlayLabel(const SkyObject& object);
