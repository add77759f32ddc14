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

/// `folder` joined with `name` by the native separator.
std::string JoinPath(const std::string& folder, const std::string& name);
