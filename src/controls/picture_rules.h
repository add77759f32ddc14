#pragma once
/// Arithmetic on picture sizes and orientations, shared by the record
/// dialog's preview and the viewer: no picture or window is needed.

#include <cstdint>
#include <string>
#include <string_view>

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize& other) const { return width == other.width && height == other.height; }
  bool operator!=(const PixelSize& other) const { return !(*this == other); }
};

/// True for a picture that has pixels to show.
inline bool HasPixels(PixelSize size) { return size.width > 0 && size.height > 0; }

/// The factor that shrinks or grows `picture` to the largest size with its
/// proportions inside `box`; 0 when either has no pixels.
double FitScale(PixelSize picture, PixelSize box);

/// `picture` scaled to fit inside `box`, proportions kept; never below 1×1
/// for a picture with pixels (a 10000×1 strip in a 100×100 box is 100×1).
PixelSize FitInBox(PixelSize picture, PixelSize box);

/// `picture` times `scale`, rounded, each side at least 1. Computed in 64
/// bits: a huge scale gives INT32_MAX rather than a wrapped size.
PixelSize ScaledSize(PixelSize picture, double scale);

/// One of the eight ways a picture can be turned and mirrored. Turns and
/// mirrors do not commute (mirror then turn differs from turn then mirror),
/// so the order the user applied them in is kept by composing them here.
class Orientation {
 public:
  /// A quarter turn clockwise.
  void RotateClockwise();
  /// Left and right exchanged.
  void Mirror();
  /// Top and bottom exchanged.
  void Flip();

  /// Quarter turns clockwise (0–3), applied after the mirror.
  int QuarterTurns() const { return turns; }
  /// Whether the picture is mirrored left to right before it is turned.
  bool Mirrored() const { return mirrored; }
  bool IsIdentity() const { return turns == 0 && !mirrored; }

  /// The size of a picture of `size` once oriented.
  PixelSize Apply(PixelSize size) const;

  bool operator==(const Orientation& other) const { return turns == other.turns && mirrored == other.mirrored; }
  bool operator!=(const Orientation& other) const { return !(*this == other); }

 private:
  int turns = 0;
  bool mirrored = false;
};

/// Names of the temporary files a picture is written under before it gets
/// its final name: "<final name>.partial-XXXXXX", hidden by a leading dot.
std::string TemporaryPictureTemplate(std::string_view finalFileName);

/// A file made afresh by CreateFileFromPattern: its open descriptor (-1 when
/// none could be made) and its name.
struct CreatedFile {
  int descriptor = -1;
  std::string name;
};

/// Creates a file no one else can have made first (O_EXCL, closed on exec)
/// from `pattern`, whose "XXXXXX" just before the last `suffixLength`
/// characters becomes a unique part, and gives it permission `mode`. On
/// failure the descriptor is -1 and errno says why.
CreatedFile CreateFileFromPattern(const std::string& pattern, int suffixLength, unsigned mode);

/// Permission of the catalogue's pictures: everyone may read them.
inline constexpr unsigned kSharedPictureMode = 0644;
/// Permission of a file that may hold what the user copied: its owner only.
inline constexpr unsigned kOwnerOnlyMode = 0600;

/// A new file named from TemporaryPictureTemplate beside `finalPath`, with
/// the permission `mode` of the picture it becomes.
CreatedFile CreateTemporaryPictureFile(const std::string& finalPath, unsigned mode = kSharedPictureMode);

/// True for a file name made from TemporaryPictureTemplate: a leftover of a
/// write that never finished.
bool IsTemporaryPictureName(std::string_view fileName);
