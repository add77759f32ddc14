#pragma once

/// Registers the main window's list refresh, beside the raw cost of its
/// statement, for a catalogue of `rows` images.
void RegisterMainListBenchmarks(int rows);
