#include "controls/file_name_rules.h"

#include <string>

bool IsImageFileName(std::string_view path) {
  std::string lowered(path);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  std::string_view extension = lowered;
  std::size_t dot = extension.rfind('.');
  if (dot != std::string_view::npos) extension.remove_prefix(dot + 1);
  // A prefix match on purpose: "tif" also admits "tiff" and "fit" "fits",
  // and the loaders sort out anything else that slips through.
  for (std::string_view known : {"jpg", "jpeg", "gif", "png", "bmp", "tif", "tiff", "fit", "fts", "fz"}) {
    if (extension.substr(0, known.size()) == known) return true;
  }
  return false;
}
