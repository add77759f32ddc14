#pragma once
/// The gnomonic (tangent-plane) projection between the sky and a picture's
/// pixels, as a FITS "RA---TAN"/"DEC--TAN" world coordinate system gives it.
/// Pixel positions follow FITS: the first pixel's centre is (1, 1), x grows
/// to the right, y down the picture's rows.

#include <optional>
#include <string>
#include <string_view>

struct TanWcs {
  /// The sky position (J2000, degrees) at the reference pixel.
  double crval1 = 0;
  double crval2 = 0;
  double crpix1 = 0;
  double crpix2 = 0;
  /// Degrees of the tangent plane per pixel: [cd11 cd12; cd21 cd22].
  double cd11 = 0;
  double cd12 = 0;
  double cd21 = 0;
  double cd22 = 0;
  /// The picture the solution belongs to, in pixels.
  int imageWidth = 0;
  int imageHeight = 0;
};

/// The WCS in the header text of a FITS file (80-character cards, with or
/// without line breaks between them). None when a card the projection
/// needs is missing or the projection is not a plain tangent plane.
std::optional<TanWcs> ParseWcsHeader(std::string_view header);

/// A FITS header (cards of 80 characters, END last, padded to 2880 bytes)
/// holding `wcs`: what wcsinfo and wcs-rd2xy read.
std::string WcsHeaderFile(const TanWcs& wcs);

/// Projects a sky position (degrees) onto the picture. False when it lies on
/// the far side of the sky from the reference point, where the plane holds
/// no image of it.
bool SkyToPixel(const TanWcs& wcs, double rightAscension, double declination, double& x, double& y);

/// The sky position (degrees, right ascension in [0, 360)) of a pixel.
void PixelToSky(const TanWcs& wcs, double x, double y, double& rightAscension, double& declination);

/// Arc-seconds per pixel: the square root of the CD matrix's determinant.
double PixelScale(const TanWcs& wcs);

/// The picture's rotation as astrometry.net's wcsinfo reports it
/// ("orientation", degrees east of north of the picture's up direction).
double WcsOrientation(const TanWcs& wcs);

/// wcsinfo's "parity": -1 when the CD matrix's determinant is negative, 1
/// for a mirror image of such a picture.
int WcsParity(const TanWcs& wcs);

/// The WCS of a picture centred on a sky position, with the given scale,
/// orientation (as Orientation reads it back) and parity; the reference
/// pixel is the picture's centre.
TanWcs WcsForPointing(double rightAscension, double declination, double arcsecPerPixel, double orientation, int parity,
                      int width, int height);

/// Angular distance between two sky positions, in degrees.
double AngularDistance(double ra1, double dec1, double ra2, double dec2);
