#pragma once
/// The pictures of the picture buttons and of the moon-phase choice.

#include <wx/bitmap.h>

#include <string>

class IconSet {
 public:
  static constexpr int kMoonPhases = 5;

  /// Loads every picture from `folder`; 0 when all loaded, 1 at the first
  /// that did not (the ones before it stay loaded, the later ones empty).
  int Load(const std::string& folder);

  wxBitmap plus;
  wxBitmap minus;
  wxBitmap horzMirror;
  wxBitmap vertMirror;
  wxBitmap rotate;
  wxBitmap preferences;
  wxBitmap about;
  wxBitmap help;
  wxBitmap gallery;
  wxBitmap moonPhase[kMoonPhases];
};
