#pragma once

/// Registers the image store's benchmarks for a catalogue of `rows` images.
void RegisterImageStoreBenchmarks(int rows);
