/*
 * Holds pure calculations on sizes, pixels, names and ids, with no file access and no shared
 * state. ThumbnailSize picks the target that ShrinkOnGrey then averages into. IdRanges keeps its
 * map sorted and its ranges apart, with at least one absent id between neighbours; its lookups and
 * its text form rely on that. ThumbnailsToMake combines such ranges with plain id lists to decide
 * the work and its order.
 */
#include "thumbs/thumbnail_rules.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "base/folders.h"
#include "base/text_util.h"

// A 320 by 200 picture keeps its size, while one of 321 by 200 is fitted into the 320 square.
PixelSize ThumbnailSize(PixelSize picture) {
  if (!HasPixels(picture)) return {};
  if (std::max(picture.width, picture.height) <= kThumbnailLongerSide) return picture;
  return FitInBox(picture, {kThumbnailLongerSide, kThumbnailLongerSide});
}

namespace {

// The first source column or row of target column or row `n` of `target`.
int BoxStart(int n, int source, int target) { return static_cast<int>(static_cast<std::int64_t>(n) * source / target); }

}  // namespace

std::vector<unsigned char> ShrinkOnGrey(const PixelView& picture, PixelSize size) {
  const PixelSize from = picture.size;
  if (!HasPixels(from) || !HasPixels(size) || !picture.rgb) return {};
  // With no more target than source pixels, each box holds at least one pixel and the divisor
  // below cannot be zero. A caller passing a larger size gets bytes for the reduced one.
  size.width = std::min(size.width, from.width);
  size.height = std::min(size.height, from.height);
  // One entry more than there are columns: the last is the end of the last box. Shrinking 10
  // columns to 4 gives 0, 2, 5, 7, 10, so the boxes are 2, 3, 2 and 3 wide, without gap or
  // overlap.
  std::vector<int> columnStarts(static_cast<std::size_t>(size.width) + 1);
  for (int x = 0; x <= size.width; ++x) columnStarts[static_cast<std::size_t>(x)] = BoxStart(x, from.width, size.width);

  std::vector<unsigned char> out(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 3);
  // 64 bits: a box of a huge picture times 255 × 255 passes 32.
  std::vector<std::uint64_t> sums(static_cast<std::size_t>(size.width) * 3);
  // With alpha, each sample is scaled by 255 in the sums, and the division takes that out again
  // together with the pixel count.
  const std::uint64_t weight = picture.alpha ? 255 : 1;
  const std::size_t stride = static_cast<std::size_t>(from.width) * 3;
  unsigned char* target = out.data();
  for (int y = 0; y < size.height; ++y) {
    const int top = BoxStart(y, from.height, size.height);
    const int bottom = BoxStart(y + 1, from.height, size.height);
    std::fill(sums.begin(), sums.end(), 0);
    for (int row = top; row < bottom; ++row) {
      const unsigned char* rgb = picture.rgb + static_cast<std::size_t>(row) * stride;
      std::uint64_t* sum = sums.data();
      if (!picture.alpha) {
        for (int x = 0; x < size.width; ++x, sum += 3) {
          std::uint64_t red = 0, green = 0, blue = 0;
          // `rgb` is not reset between columns: the boxes adjoin, so the end of one is the start
          // of the next.
          const unsigned char* end = rgb + (columnStarts[x + 1] - columnStarts[x]) * 3;
          for (; rgb != end; rgb += 3) {
            red += rgb[0];
            green += rgb[1];
            blue += rgb[2];
          }
          sum[0] += red;
          sum[1] += green;
          sum[2] += blue;
        }
      } else {
        const unsigned char* alpha = picture.alpha + static_cast<std::size_t>(row) * from.width;
        for (int x = 0; x < size.width; ++x, sum += 3) {
          for (int n = columnStarts[x]; n < columnStarts[x + 1]; ++n, rgb += 3, ++alpha) {
            const unsigned opaque = *alpha;
            // White at alpha 128 adds 255 × 128 + 127 × 80 = 42,800; alone in its box it comes out
            // as 168.
            const unsigned ground = (255 - opaque) * kThumbnailGrey;
            sum[0] += rgb[0] * opaque + ground;
            sum[1] += rgb[1] * opaque + ground;
            sum[2] += rgb[2] * opaque + ground;
          }
        }
      }
    }
    const std::uint64_t rows = static_cast<std::uint64_t>(bottom - top);
    for (int x = 0; x < size.width; ++x) {
      // Adding half the divisor rounds to nearest. The average cannot pass 255, so the result fits
      // a byte.
      const std::uint64_t divisor = rows * static_cast<std::uint64_t>(columnStarts[x + 1] - columnStarts[x]) * weight;
      for (int channel = 0; channel < 3; ++channel) {
        *target++ =
            static_cast<unsigned char>((sums[static_cast<std::size_t>(x) * 3 + channel] + divisor / 2) / divisor);
      }
    }
  }
  return out;
}

// Building the name again from the number rejects other spellings: "42.jpg" gives 0 because the
// name for 42 is "00042.jpg".
int IdOfThumbnailName(std::string_view fileName) {
  const int id = ParseLeadingInt(fileName);
  return id > 0 && id <= 999999999 && fileName == ThumbnailFileName(id) ? id : 0;
}

void IdRanges::Add(int id) {
  if (Contains(id)) return;
  int first = id;
  int last = id;
  // Joins with the neighbours on both sides: adding 4 to 1-3 and 5-7 first absorbs 5-7, then 1-3,
  // and stores 1-7.
  auto after = ranges.upper_bound(id);
  if (after != ranges.end() && after->first == id + 1) {
    last = after->second;
    after = ranges.erase(after);
  }
  // erase returned the range after the absorbed one, so the one before `after` is still the
  // nearest below `id`.
  if (after != ranges.begin()) {
    auto before = std::prev(after);
    if (before->second == id - 1) {
      first = before->first;
      ranges.erase(before);
    }
  }
  ranges[first] = last;
}

// Cuts the range in two where needed: taking 4 out of 1-7 leaves 1-3 and 5-7. At either end one
// piece remains, and a range of one id vanishes. The bounds are copied first because the erase
// invalidates `found`.
void IdRanges::Remove(int id) {
  auto found = ranges.upper_bound(id);
  if (found == ranges.begin()) return;
  --found;
  const int first = found->first;
  const int last = found->second;
  if (id > last) return;
  ranges.erase(found);
  if (first < id) ranges[first] = id - 1;
  if (id < last) ranges[id + 1] = last;
}

// upper_bound finds the first range starting after `id`, so the one before it is the only range
// that can hold it.
bool IdRanges::Contains(int id) const {
  auto found = ranges.upper_bound(id);
  if (found == ranges.begin()) return false;
  --found;
  return id <= found->second;
}

std::string IdRanges::Text() const {
  std::string text;
  for (const auto& [first, last] : ranges) {
    text += std::to_string(first);
    if (last != first) text += "-" + std::to_string(last);
    text += "\n";
  }
  return text;
}

IdRanges IdRanges::FromText(std::string_view text) {
  IdRanges read;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const int first = ParseLeadingInt(line);
    if (first <= 0) continue;
    const std::size_t dash = line.find('-');
    const int last = dash == std::string_view::npos ? first : ParseLeadingInt(line.substr(dash + 1));
    // A backward range such as "5-3" is skipped.
    if (last < first) continue;
    // Merged with its neighbours as Add would, without an Add per id.
    auto& stored = read.ranges[first];
    // A new entry starts at 0, so the maximum is `last`; for a repeated first id the longer range
    // wins.
    stored = std::max(stored, last);
  }
  // Ranges written by hand may touch or overlap: join them.
  std::map<int, int> joined;
  for (const auto& [first, last] : read.ranges) {
    // 1-4, 5-6 and 6-9 become 1-9. The sum is done in 64 bits, since adding 1 to the largest int
    // would overflow.
    if (!joined.empty() && static_cast<long long>(std::prev(joined.end())->second) + 1 >= first) {
      auto& previous = std::prev(joined.end())->second;
      previous = std::max(previous, last);
    } else {
      joined[first] = last;
    }
  }
  read.ranges.swap(joined);
  return read;
}

std::vector<int> ThumbnailsToMake(std::vector<int> pictureIds, const std::vector<int>& thumbnailIds,
                                  const IdRanges& unreadable) {
  std::vector<int> made(thumbnailIds);
  std::sort(made.begin(), made.end());
  std::vector<int> toMake;
  for (int id : pictureIds) {
    if (!std::binary_search(made.begin(), made.end(), id) && !unreadable.Contains(id)) toMake.push_back(id);
  }
  // Sorted before unique, which drops only adjacent duplicates.
  std::sort(toMake.begin(), toMake.end(), std::greater<int>());
  toMake.erase(std::unique(toMake.begin(), toMake.end()), toMake.end());
  return toMake;
}

std::string ThumbnailsToMakeText(long count) {
  if (count <= 0) return {};
  std::string digits = std::to_string(count);
  // Works from the right, so positions still to come do not shift: 1234567 becomes 1234,567 and
  // then 1,234,567. `at` is signed because a number of one or two digits makes it negative, which
  // ends the loop.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits + (count == 1 ? " thumbnail to make" : " thumbnails to make");
}
