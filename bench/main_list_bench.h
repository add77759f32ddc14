#pragma once

/// Registers the main window's list refresh, beside the raw cost of its
/// statement, for a catalogue of `rows` images.
void RegisterMainListBenchmarks(int rows);

/// Registers the same refresh beside its raw statement on a MariaDB server
/// over the loopback interface (a server the benchmark starts itself).
void RegisterServerListBenchmarks(int rows);
