#pragma once
/// Whether a file looks like a picture the program can read.

#include <cstddef>
#include <string_view>

/// Longest path IsImageFileName examines; longer ones are not pictures.
constexpr std::size_t kMaxImagePathBytes = 255;

/// True when the extension of `path` (the text after its last ".", or the
/// whole path when it has none), compared ignoring ASCII case, begins with
/// jpg, jpeg, gif, png, bmp, tif or tiff. Paths over kMaxImagePathBytes
/// bytes answer false.
bool IsImageFileName(std::string_view path);
