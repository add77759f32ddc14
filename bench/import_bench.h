#pragma once

/// Registers the import of a 6000×4000 JPEG (load, quarter turn, row and
/// PNG stored together) beside ImageMagick's convert doing the same load,
/// turn and PNG write at its default and at compression level 1.
void RegisterImportBenchmarks();
