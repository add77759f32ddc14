#pragma once
/// What a FITS picture's header gives the record: the moment, the object,
/// the exposure, the equipment and where in the sky it points.

#include <optional>
#include <string>
#include <string_view>

#include "fits/fits_reader.h"
#include "sky/capture_moment.h"

/// A J2000 position, in degrees.
struct SkyPosition {
  double rightAscension = 0;
  double declination = 0;
};

/// The values a header gives, each empty (or nothing) when it gives none.
struct FitsRecordValues {
  /// DATE-OBS with a time of day, in the machine's local time.
  std::optional<LocalDateTime> taken;
  /// The capture date (yyyy-mm-dd): `taken` by the night's rule, or
  /// DATE-OBS's own date when it has no time of day.
  std::string captureDate;
  /// OBJECT: its first designation ("M 31") when it holds one, else it
  /// goes to the name.
  std::string catalogNumbers;
  std::string name;
  /// "Gain 100, Exp 300.0 sec, Total time 2 h 30 min", the parts the header
  /// gives.
  std::string exposure;
  std::string filter;   ///< FILTER
  std::string camera;   ///< INSTRUME
  std::string scope;    ///< TELESCOP
  int focalLength = 0;  ///< FOCALLEN, mm
  int aperture = 0;     ///< APTDIA, mm
  /// Where the picture points: RA/DEC, OBJCTRA/OBJCTDEC, else the WCS's
  /// centre pixel.
  std::optional<SkyPosition> position;
};

FitsRecordValues RecordValuesOf(const FitsHeader& header);

/// DATE-OBS ("2024-04-08T21:30:15.5", UTC) in the machine's local time;
/// nothing without a time of day or for a text that is not a moment.
std::optional<LocalDateTime> LocalTimeOfUtc(std::string_view dateObs);

/// The exposure text of a header (see FitsRecordValues::exposure).
std::string FitsExposureText(const FitsHeader& header);

/// A total time of `seconds`: "2 h 30 min", "2 h", "45 min", "40 sec".
std::string TotalTimeText(double seconds);

/// An angle written as a number ("83.82") or sexagesimal ("05 35 17.3",
/// "-05:23:28"). A sexagesimal right ascension (`hours`) is in hours and
/// comes back in degrees; a plain number is degrees already.
std::optional<double> ParseAngle(std::string_view text, bool hours);

/// The position at the centre pixel of the header's world coordinates
/// (CRVAL/CRPIX with CD, or CDELT with PC or CROTA2; gnomonic projection).
std::optional<SkyPosition> WcsCentre(const FitsHeader& header);

/// The position the header gives (see FitsRecordValues::position).
std::optional<SkyPosition> HeaderPosition(const FitsHeader& header);
