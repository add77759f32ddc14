#pragma once
/// Whether a file looks like a picture the program can read.

#include <string_view>

/// True when the extension of `path` (the text after its last ".", or the
/// whole path when it has none), compared ignoring ASCII case, begins with
/// jpg, jpeg, gif, png, bmp, tif or tiff, or with fit, fts or fz (FITS).
/// The path may be of any length.
bool IsImageFileName(std::string_view path);

/// The file dialog's choice of files when a picture is added: the pictures
/// the program reads first, everything second.
inline constexpr const char* kPictureFileWildcard =
    "Pictures (*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.tif;*.tiff;*.fits;*.fit;*.fts;*.fz)"
    "|*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.tif;*.tiff;*.fits;*.fit;*.fts;*.fz"
    "|All files (*.*)|*.*";
