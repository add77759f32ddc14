#pragma once
/// What the catalogue tools share: where the schema they create a catalogue
/// from is found, and how it is read.

#include <string>

/// schema.sql beside the running program, where the build and the install
/// put it.
std::string DefaultSchemaPath();

/// Reads the whole schema at `path` into `schema`. Returns 1, after telling
/// the user on standard error, when it cannot be read.
/// SkyfolioUpdate.sql beside the running program, as the build and the
/// install put it.
std::string DefaultUpdateScriptPath();

int ReadSchema(const std::string& path, std::string& schema);
