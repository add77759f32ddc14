#pragma once
/// The start-up warning about a catalogue of another version.

#include <string>

/// Warns in a message box when the database's version differs from the
/// program's. Returns 0.
int CheckDatabaseVersion();

/// Brings the catalogue up to date at start (see UpdateCatalogue) under the
/// busy cursor, then says what needs saying: a failed update, the version
/// warning. False when another workstation's update kept the catalogue
/// busy all the wait: the user is told to try again, and the start ends.
bool UpdateCatalogueAtStart(const std::string& scriptPath, int waitSeconds);
