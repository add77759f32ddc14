#pragma once
/// Whether a file looks like a picture the program can read.

#include <string_view>

/// True when the extension of `path` (the text after its last ".", or the
/// whole path when it has none), compared ignoring ASCII case, begins with
/// jpg, jpeg, gif, png, bmp, tif or tiff. The path may be of any length.
bool IsImageFileName(std::string_view path);
