#pragma once
/// Bringing an existing catalogue up to date at start-up.

#include <string>

/// Runs the statements of every block of the update script newer than the
/// database's "Version". 1 when a statement failed, else 0 (also without a script).
int RunUpdateScript(const std::string& scriptPath = "./SkyfolioUpdate.sql");

/// True when the database's "Version" differs from the program's version;
/// `message` then holds the warning to show (naming the database's version).
bool DatabaseVersionWarning(std::string& message);
