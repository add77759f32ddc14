#pragma once
/// Handing a file or a web address to the desktop's default application.

#include <functional>
#include <string>

/// Opens the file at `path` with the desktop's default application for its
/// kind. The path goes to the desktop as it is (no "file:" address is built
/// from it, which would break on blanks and "#"). False when nothing could
/// be started.
bool OpenWithDefaultApplication(const std::string& path);

/// Opens the file at `path` with the desktop's application for `mimeType`
/// once the desktop's MIME database shows there is one; false when there is
/// none or it could not be started. The desktop's opener reports success as
/// soon as it starts, also when it then finds nothing to open the file with.
bool OpenWithApplicationFor(const std::string& path, const std::string& mimeType);

/// Opens `url` in the default browser; false when none could be started.
bool OpenInBrowser(const std::string& url);

/// What a launcher is asked to open.
enum class LaunchKind { File, Url };
using DesktopLauncher = std::function<bool(LaunchKind kind, const std::string& target)>;

/// Replaces the launcher (tests record requests instead of starting
/// programs); an empty one restores the desktop's. Returns the previous one.
DesktopLauncher SetDesktopLauncher(DesktopLauncher launcher);
