#pragma once

/// Registers the FITS benchmarks: opening the record dialog on a 26-megapixel
/// 16-bit master (mono and colour) beside cfitsio's bare read plus one table
/// pass, and the whole import beside ImageMagick's conversion.
void RegisterFitsBenchmarks();
