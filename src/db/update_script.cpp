/*
 * Applies the script's blocks that are newer than the version stored in the database, then
 * compares that version with the program's. UpdateCatalogue ties the steps together: it takes the
 * server's named lock, runs the script, prepares the warning and releases the lock.
 * RunUpdateScript reads the version only after the wait for the lock, so it sees what another
 * workstation's update has stored. Nothing here writes "Version": the script's own statements must
 * raise it, or their block runs again at the next start.
 */
#include "db/update_script.h"

#include <fstream>
#include <iterator>
#include <string_view>

#include "base/log.h"
#include "base/text_util.h"
#include "base/version.h"
#include "db/catalogue_db.h"
#include "db/settings_store.h"
#include "db/sql_text.h"

const char* const kUpdateLockName = "skyfolio-update";

namespace {

// The script is read in pieces of at most this many bytes; a longer line
// counts as several lines.
constexpr std::size_t kPieceMaxBytes = 127;

constexpr std::string_view kBlockStart = "# VERSION ";
constexpr std::string_view kBlockEnd = "# END";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

float DatabaseVersion() {
  float version = 0;
  SettingGetFloat("Version", version);
  return version;
}

// Narrowed to float like the stored version, so both sides of a comparison have the same
// precision; 3.1 as a double differs from 3.1 as a float.
float VersionNumber(std::string_view text) { return static_cast<float>(ParseLeadingDouble(text)); }

/// Hands out the script's lines, each with its line end, in pieces that never
/// split a UTF-8 character.
class ScriptPieces {
 public:
  explicit ScriptPieces(std::string text) : text(std::move(text)) {}

  // `piece` is a view into `text` and stays valid as long as this object lives. A line of 300
  // ASCII bytes, its line end included, comes out as 127, 127 and 46 bytes.
  bool Next(std::string_view& piece) {
    std::string_view rest = std::string_view(text).substr(position);
    if (rest.empty()) return false;
    std::size_t lineEnd = rest.find('\n');
    std::string_view line = lineEnd == std::string_view::npos ? rest : rest.substr(0, lineEnd + 1);
    piece = Utf8Prefix(line, kPieceMaxBytes);
    // Bytes that are not UTF-8 at all still have to move on.
    if (piece.empty()) piece = line.substr(0, kPieceMaxBytes);
    position += piece.size();
    return true;
  }

 private:
  std::string text;
  std::size_t position = 0;
};

}  // namespace

int RunUpdateScript(const std::string& scriptPath) {
  float currentVersion = DatabaseVersion();
  std::ifstream file(scriptPath, std::ios::binary);
  if (!file) return 0;
  ScriptPieces pieces{std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())};
  file.close();

  float blockVersion = 0;
  bool inBlock = false;
  std::string statement;
  std::string_view piece;
  while (pieces.Next(piece)) {
    if (StartsWith(piece, kBlockStart)) {
      inBlock = true;
      blockVersion = VersionNumber(piece.substr(kBlockStart.size()));
      if (blockVersion > currentVersion) {
        // Built by hand: the log's printf would follow the process locale's decimal comma.
        LogText("Updating from version " + FormatDecimal1(currentVersion) + " to " + FormatDecimal1(blockVersion));
      }
      statement.clear();
    } else if (StartsWith(piece, kBlockEnd)) {
      inBlock = false;
      // Later blocks must beat this version too: from 1.0, blocks 1.1, 1.2 and 1.1 again run only
      // the first two.
      if (blockVersion > currentVersion) currentVersion = blockVersion;
      blockVersion = 0;
      // Text that never reached a ';' is dropped with its block.
      statement.clear();
    } else if (inBlock && blockVersion > currentVersion) {
      statement.append(piece);
      // Pieces gather until one brings a ';', then the whole text goes out in a single call.
      if (statement.find(';') != std::string::npos) {
        // The first failure ends the run; later statements and blocks are not sent.
        if (DbExecute(statement) != 0) return 1;
        statement.clear();
      }
    }
  }
  return 0;
}

bool DatabaseVersionWarning(std::string& message) {
  message.clear();
  float version = DatabaseVersion();
  if (version == VersionNumber(kApplicationVersion)) return false;
  message = "You need to update the application.\nYou should be running version " + FormatDecimal1(version) + "!";
  return true;
}

CatalogueUpdate UpdateCatalogue(const std::string& scriptPath, int waitSeconds, std::string& versionWarning) {
  versionWarning.clear();
  // Lives until the function returns, so it covers the wait for the lock as well as the script.
  DbUnlimitedWait longWork;
  ResultSet lock = DbQuery(FormatSql("select get_lock('%s', %d);", {kUpdateLockName, waitSeconds}));
  // get_lock gives 1 when granted, 0 when the wait ran out and NULL on an error.
  const bool locked = lock.Next() && !lock.IsNull(0) && lock.Int(0) == 1;
  if (lock.IsValid() && !lock.IsNull(0) && lock.Int(0) == 0) {
    LogText("Another workstation held the update lock for " + std::to_string(waitSeconds) + " s.");
    return CatalogueUpdate::kBusy;
  }
  if (!locked) LogText("Unable to take the update lock: the update script runs without it.");
  CatalogueUpdate result = RunUpdateScript(scriptPath) != 0 ? CatalogueUpdate::kScriptFailed : CatalogueUpdate::kDone;
  // Also done after a failed script, and before the release, so the version is read under the
  // lock.
  DatabaseVersionWarning(versionWarning);
  if (locked) DbQuery(FormatSql("select release_lock('%s');", {kUpdateLockName}));
  return result;
}
