#pragma once
/// Test helper: pictures made here, so no test or benchmark picture comes
/// from elsewhere.

#include <wx/colour.h>
#include <wx/image.h>

#include <string>
#include <vector>

/// A picture whose every pixel is known (see PatternPixel): turns, mirrors
/// and crops can be checked pixel by pixel.
wxImage PatternPicture(int width, int height);

/// The colour PatternPicture puts at (x, y); different for every pixel of a
/// picture up to 256×256.
wxColour PatternPixel(int x, int y);

/// A night-sky picture: dark noisy background, a faint glow, and stars of
/// every brightness with soft edges, as a camera records them. The same
/// seed gives the same picture. Benchmarks use 6000×4000 (24 megapixels).
wxImage StarField(int width, int height, unsigned seed = 1);

/// A star at a known place on a rendered sky: FITS pixel position (the
/// first pixel's centre is (1, 1)) and visual magnitude.
struct RenderedStar {
  double x = 0;
  double y = 0;
  double magnitude = 0;
};

/// A dark sky with gentle noise and exactly `stars`, each a soft disc as
/// bright as its magnitude: a picture whose every star position is known,
/// for plate solving. The same seed gives the same picture.
wxImage RenderedSky(int width, int height, const std::vector<RenderedStar>& stars, unsigned seed = 1);

/// Writes `image` to `path`, in the format its extension names (png, jpg,
/// bmp, tif). False when it could not be written.
bool WriteTestPicture(const wxImage& image, const std::string& path);

/// The camera's record a test picture carries; an empty or zero field is
/// left out of the file.
struct TestExif {
  std::string dateTimeOriginal;  ///< "yyyy:mm:dd hh:mm:ss"
  long exposureNumerator = 0;    ///< the exposure time as a fraction of seconds
  long exposureDenominator = 1;
  long iso = 0;
  std::string model;
};

/// Writes `image` as WriteTestPicture does (JPEG or TIFF) and then puts the
/// tags of `exif` into the file. False when either step failed.
bool WriteTestPictureWithExif(const wxImage& image, const std::string& path, const TestExif& exif);
