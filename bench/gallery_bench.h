#pragma once

/// Registers the gallery's first screen after a refresh and its scroll
/// steps, on a catalogue of `rows` images that all have thumbnails.
void RegisterGalleryBenchmarks(int rows);
