#pragma once
/// FITS pictures as astrophotographers' processing programs write them: the
/// first image with data in the file (primary or extension, tile-compressed
/// too), mono, three planes of colour or a one-shot-colour mosaic.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

/// The header keywords of a picture, by name (upper case), each value as
/// the header writes it with a string's quotes and outer blanks removed.
/// The primary header's keywords are there too, unless the image's own
/// header gives the same keyword.
using FitsHeader = std::map<std::string, std::string>;

/// The biggest picture the program takes, in pixels, and the longest side.
constexpr std::int64_t kFitsMaxPixels = std::int64_t{1} << 27;
constexpr std::int64_t kFitsMaxAxis = 65535;

/// An allocator whose new elements are left as they are: every level is
/// written by the reader, and zeroing 50 MB before would cost a pass.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <typename U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Arguments>
  void construct(U* place, Arguments&&... arguments) {
    ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
  }
};
using FitsLevels = std::vector<std::uint16_t, UninitialisedAllocator<std::uint16_t>>;

/// A picture's pixels as read, kept compact: each pixel of each plane a
/// 16-bit level q, where the file's value is `offset + scale * q`. For 8-
/// and 16-bit integer files the levels are the file's own values; other
/// files are spread over their range of finite values, levels 1 to 65535,
/// and level 0 is a pixel with no value (NaN or infinite).
struct FitsPicture {
  int width = 0;
  int height = 0;
  int planes = 0;  ///< 1 (mono) or 3 (red, green, blue)
  /// Plane after plane, each row by row as the file stores them, left to
  /// right; see Row for the picture's own rows.
  FitsLevels levels;
  /// Whether the file's first row is the picture's bottom row (the FITS
  /// default, unless ROWORDER says TOP-DOWN).
  bool bottomUp = true;
  double offset = 0;
  double scale = 1;
  /// The levels of the darkest and the brightest value the file's kind of
  /// data can hold when shown as it is: the range of an integer type, else
  /// 0 to 1 when the values lie there, else the values' own range.
  std::uint16_t plainBlack = 0;
  std::uint16_t plainWhite = 65535;

  const std::uint16_t* Plane(int plane) const {
    return levels.data() + static_cast<std::size_t>(plane) * static_cast<std::size_t>(width) * height;
  }
  /// The picture's row `y`, counted from the top.
  const std::uint16_t* Row(int plane, int y) const {
    return Plane(plane) + static_cast<std::size_t>(bottomUp ? height - 1 - y : y) * width;
  }
};

/// Whether `path` is named as a FITS file: .fit, .fits, .fts or .fz, any
/// case.
bool IsFitsFileName(std::string_view path);

/// Reads the picture of the FITS file at `path` (UTF-8; the name is taken
/// as it is, never as cfitsio's extended syntax). False with `reason` (the
/// library's own words included) when the file cannot be read, holds no
/// image, or one too large or larger than the file; `picture` is then empty.
/// `headerRead`, when given, gets the header as soon as it is read, before
/// the pixels (nothing when there is no image to read). Never throws.
///
/// cfitsio shares one open file between everyone who opens the same name,
/// so the reads of this module take turns: another thread wanting the
/// header of the file being read should take it from `headerRead`.
bool ReadFitsPicture(const std::string& path, FitsPicture& picture, std::string& reason,
                     const std::function<void(const std::optional<FitsHeader>&)>& headerRead = {});

/// The header keywords of the picture in the file at `path` (see
/// FitsHeader). Nothing when the file cannot be read or holds no image.
std::optional<FitsHeader> ReadFitsHeader(const std::string& path);
