/*
 * Each request goes to the replacement launcher when one is set and otherwise to wxWidgets. The
 * MIME check comes before that choice, so on Unix other than Apple's a replacement is not called
 * for a type the desktop cannot open.
 */
#include "controls/desktop_launch.h"

#include <wx/utils.h>

#include <utility>

#include "controls/desktop_associations.h"

namespace {

// Being a local static, the launcher is built on first use, so it is ready whenever another
// function here asks for it.
DesktopLauncher& ReplacedLauncher() {
  static DesktopLauncher launcher;
  return launcher;
}

}  // namespace

bool OpenWithDefaultApplication(const std::string& path) {
  if (ReplacedLauncher()) return ReplacedLauncher()(LaunchKind::File, path);
  return wxLaunchDefaultApplication(wxString::FromUTF8(path));
}

bool OpenWithApplicationFor(const std::string& path, const std::string& mimeType) {
#if defined(__UNIX__) && !defined(__APPLE__)
  if (!DesktopOpensType(mimeType, DesktopFoldersFromEnvironment())) return false;
#endif
  return OpenWithDefaultApplication(path);
}

bool OpenInBrowser(const std::string& url) {
  if (ReplacedLauncher()) return ReplacedLauncher()(LaunchKind::Url, url);
  return wxLaunchDefaultBrowser(wxString::FromUTF8(url));
}

DesktopLauncher SetDesktopLauncher(DesktopLauncher launcher) {
  return std::exchange(ReplacedLauncher(), std::move(launcher));
}
