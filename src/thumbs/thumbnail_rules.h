#pragma once
/// The rules of thumbnails that need no picture library: their size, the
/// shrinking of a picture's pixels onto the window grey, the names in the
/// thumbnail folder, the ids of pictures that could not be read, and the
/// status line's words for the work left.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "controls/picture_rules.h"

/// The longer side of a thumbnail, in pixels; pictures smaller than that
/// keep their size.
inline constexpr int kThumbnailLongerSide = 320;
/// The JPEG quality thumbnails are written with.
inline constexpr int kThumbnailJpegQuality = 85;
/// The grey that transparent parts of a picture are laid on: the windows'
/// own background, so a thumbnail looks like the picture on screen.
inline constexpr unsigned char kThumbnailGrey = 80;

/// The size of the thumbnail of a picture of `picture`: its longer side 320
/// pixels, proportions kept, never larger than the picture itself.
PixelSize ThumbnailSize(PixelSize picture);

/// The pixels of a picture, as the toolkit keeps them: `rgb` three bytes a
/// pixel, row after row; `alpha` one byte a pixel, or nullptr when opaque.
struct PixelView {
  const unsigned char* rgb = nullptr;
  const unsigned char* alpha = nullptr;
  PixelSize size;
};

/// `picture` shrunk to `size` (no larger than the picture) by averaging
/// every source pixel of each target pixel's box, with transparent parts
/// laid on the window grey: a faint star still counts in its box. RGB bytes,
/// three a pixel; empty when either size has no pixels.
std::vector<unsigned char> ShrinkOnGrey(const PixelView& picture, PixelSize size);

/// The id a thumbnail's file name stands for ("00042.jpg" gives 42; the
/// exact name ThumbnailFileName gives it); 0 for any other name.
int IdOfThumbnailName(std::string_view fileName);

/// Image ids kept as ranges of consecutive ids, so that a million ids in a
/// row take one line of text.
class IdRanges {
 public:
  void Add(int id);
  void Remove(int id);
  bool Contains(int id) const;
  bool Empty() const { return ranges.empty(); }
  std::size_t RangeCount() const { return ranges.size(); }

  /// One range a line: "first-last", or "id" alone.
  std::string Text() const;
  /// Reads what Text wrote; lines that say nothing readable are skipped.
  static IdRanges FromText(std::string_view text);

 private:
  // First id of each range to its last.
  std::map<int, int> ranges;
};

/// The ids of `pictureIds` that have no id in `thumbnailIds` and are not in
/// `unreadable`: the thumbnails to make, newest (highest id) first.
std::vector<int> ThumbnailsToMake(std::vector<int> pictureIds, const std::vector<int>& thumbnailIds,
                                  const IdRanges& unreadable);

/// The status line's words for `count` thumbnails still to make, with the
/// thousands grouped by commas ("1,234 thumbnails to make"); "" for none.
std::string ThumbnailsToMakeText(long count);
