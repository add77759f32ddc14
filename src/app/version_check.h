#pragma once
/// The start-up warning about a catalogue of another version.

/// Warns in a message box when the database's version differs from the
/// program's. Returns 0.
int CheckDatabaseVersion();
