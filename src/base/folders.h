#pragma once
/// Where the program's files live.

#include <string>

/// The program's folder from the executable's full path: the path is cut at
/// a Windows build folder ("vc_mswud", then "vc_mswu") if it holds one, then
/// at its last path separator.
std::string ApplicationFolderFromExecutable(const std::string& executablePath);

/// The data folder's folder of pictures, one PNG copy for each image record.
inline constexpr const char* kImagesFolderName = "Images";

/// The file name of image record `id`'s picture: <id, five or more digits>.png.
std::string ImageFileName(int id);

/// The PNG copy of image record `id`: <dataFolder>/Images/<ImageFileName(id)>
std::string ImageFilePath(const std::string& dataFolder, int id);

/// The folder of thumbnails inside the Images folder; its name starts with a
/// dot so that a file manager's plain listing of the pictures leaves it out.
inline constexpr const char* kThumbnailFolderName = ".thumbnails";

/// The file name of image record `id`'s thumbnail: <id, five or more digits>.jpg.
std::string ThumbnailFileName(int id);

/// The thumbnail of image record `id`:
/// <dataFolder>/Images/.thumbnails/<ThumbnailFileName(id)>
std::string ThumbnailFilePath(const std::string& dataFolder, int id);

/// `folder` joined with `name` by the native separator.
std::string JoinPath(const std::string& folder, const std::string& name);

/// The user's home folder: $HOME, else the one the password database gives;
/// "" when neither names one.
std::string UserHomeFolder();

/// The user's pictures folder as the desktop names it: $XDG_PICTURES_DIR,
/// else its line in user-dirs.dirs (in $XDG_CONFIG_HOME, else ~/.config);
/// "" when neither names one. Whether it exists is not checked.
std::string UserPicturesFolder();

/// The folder the file dialog of an import opens in: `lastImportFolder` while
/// it is still a folder, else the user's pictures folder if it is one, else
/// the home folder. Never the working folder, where the catalogue's own
/// files are.
std::string ImportStartFolder(const std::string& lastImportFolder);
