#include "app/icon_set.h"

#include <wx/log.h>

#include "base/folders.h"

namespace {

bool LoadPicture(const std::string& folder, const std::string& file, wxBitmap& into) {
  // The toolkit would report a missing file in a box of its own; the caller
  // shows the program's message instead.
  wxLogNull quiet;
  return into.LoadFile(wxString::FromUTF8(JoinPath(folder, file)), wxBITMAP_TYPE_PNG) && into.IsOk();
}

}  // namespace

int IconSet::Load(const std::string& folder) {
  struct Picture {
    const char* file;
    wxBitmap* into;
  };
  const Picture buttons[] = {
      {"Plus.png", &plus},
      {"Minus.png", &minus},
      {"VertMirror.png", &vertMirror},
      {"HorzMirror.png", &horzMirror},
      {"Rotate.png", &rotate},
      {"Preferences.png", &preferences},
      {"About.png", &about},
      {"Help.png", &help},
      {"Gallery.png", &gallery},
  };
  for (const Picture& picture : buttons) {
    if (!LoadPicture(folder, picture.file, *picture.into)) return 1;
  }
  for (int i = 0; i < kMoonPhases; ++i) {
    std::string file = "moon_phase_" + std::to_string(i * 25) + ".png";
    if (!LoadPicture(folder, file, moonPhase[i])) return 1;
  }
  return 0;
}
