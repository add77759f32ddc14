#pragma once
/// One row of table `image`. Text fields hold the plain (stored) text in
/// both directions; the store escapes them when it writes a statement.

#include "base/text_util.h"

struct ImageRecord {
  int id = 0;  ///< 0 for a record not yet stored
  FieldText<32> catalogNumbers;
  FieldText<32> name;
  FieldText<32> type;
  FieldText<16> captureDate;  ///< yyyy-mm-dd
  FieldText<64> keywords;
  FieldText<64> scope;
  int aperture = 0;
  int focalLength = 0;
  float fRatio = 0;
  FieldText<32> camera;
  FieldText<32> filter;
  FieldText<256> exposure;
  char favorite = 'N';  ///< 'Y' for a favourite
  FieldText<256> notes;
  int phaseOfMoon = 0;
  FieldText<8> constellation;
};
