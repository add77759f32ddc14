#pragma once

/// Registers the sky data of an import: the Moon's phase for a moment, the
/// constellation of a position, and the camera's EXIF record read from a
/// 6000×4000 JPEG and TIFF.
void RegisterSkyBenchmarks();
