#include "controls/desktop_launch.h"

#include <wx/utils.h>

#include <utility>

namespace {

DesktopLauncher& ReplacedLauncher() {
  static DesktopLauncher launcher;
  return launcher;
}

}  // namespace

bool OpenWithDefaultApplication(const std::string& path) {
  if (ReplacedLauncher()) return ReplacedLauncher()(LaunchKind::File, path);
  return wxLaunchDefaultApplication(wxString::FromUTF8(path));
}

bool OpenInBrowser(const std::string& url) {
  if (ReplacedLauncher()) return ReplacedLauncher()(LaunchKind::Url, url);
  return wxLaunchDefaultBrowser(wxString::FromUTF8(url));
}

DesktopLauncher SetDesktopLauncher(DesktopLauncher launcher) {
  return std::exchange(ReplacedLauncher(), std::move(launcher));
}
