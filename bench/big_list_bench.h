#pragma once

/// Registers the main window's list in a real window on a catalogue of
/// `rows` images: Search with and without filters, column sorts, a jump to
/// the end and scroll steps, each until its rows are painted.
void RegisterBigListBenchmarks(int rows);
