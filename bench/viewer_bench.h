#pragma once

/// Registers the viewer on a 24-megapixel picture: repaints at several
/// zooms, a pan step, opening a viewer and a slideshow step, each beside the
/// PNG decode of the same file.
void RegisterViewerBenchmarks();
