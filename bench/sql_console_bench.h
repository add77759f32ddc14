#pragma once

/// Registers the SQL console's run of "select * from image", beside the raw
/// store-and-fetch of the same statement, for a catalogue of `rows` images.
void RegisterSqlConsoleBenchmarks(int rows);
