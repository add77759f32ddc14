#pragma once

/// Registers the thumbnail benchmarks that need no catalogue of a given
/// size: the share a thumbnail adds to a 24 MP import, and the background
/// pass beside the bare decode and shrink of each picture.
void RegisterThumbnailBenchmarks();

/// Registers the list's thumbnails at `rows` rows, every row with its
/// thumbnail: the first screen after a refresh, a scroll step, the cache's
/// bytes and the resident memory after scrolling through every row.
void RegisterThumbnailListBenchmarks(int rows);
