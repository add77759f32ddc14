#pragma once
/// Bringing an existing catalogue up to date at start-up.

#include <string>

/// The update script, in the process's working folder.
constexpr const char* kUpdateScriptPath = "./SkyfolioUpdate.sql";

/// Runs the statements of every block of the update script newer than the
/// database's "Version". 1 when a statement failed, else 0 (also without a script).
int RunUpdateScript(const std::string& scriptPath = kUpdateScriptPath);

/// True when the database's "Version" differs from the program's version;
/// `message` then holds the warning to show (naming the database's version).
bool DatabaseVersionWarning(std::string& message);

/// The server-wide named lock that lets one workstation at a time run the
/// update script.
extern const char* const kUpdateLockName;

/// How long a start waits for another workstation's update to end.
constexpr int kUpdateLockWaitSeconds = 120;

enum class CatalogueUpdate {
  kDone,          ///< the script ran (or had nothing newer)
  kScriptFailed,  ///< a statement of the script failed (see RunUpdateScript)
  kBusy,          ///< another workstation held the lock all the wait: nothing ran
};

/// RunUpdateScript and DatabaseVersionWarning while holding the update lock,
/// waiting up to `waitSeconds` for it: of two workstations starting at once,
/// one runs the script's blocks and the other finds them done. The program's
/// connection waits for the server without limit meanwhile, since an update
/// may take long. Without the lock (the server refused it) the script runs
/// all the same, as it did before there were several workstations.
CatalogueUpdate UpdateCatalogue(const std::string& scriptPath, int waitSeconds, std::string& versionWarning);
