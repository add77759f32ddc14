#pragma once
/// One row of table `scope` or `camera`. Descriptions hold the plain (stored)
/// text in both directions; the store escapes them when it writes a statement.

#include "base/text_util.h"

struct ScopeRecord {
  int id = 0;  ///< 0 for a telescope not yet stored
  FieldText<32> description;
  int focalLength = 0;  ///< mm
  int aperture = 0;     ///< mm
  float fRatio = 0;
};

struct CameraRecord {
  int id = 0;  ///< 0 for a camera not yet stored
  FieldText<32> description;
  float pixelSize = 0;  ///< micrometres
  int xRes = 0;         ///< pixels
  int yRes = 0;         ///< pixels
  float width = 0;      ///< sensor width in mm
  float height = 0;     ///< sensor height in mm
};
