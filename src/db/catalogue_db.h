#pragma once
/// The embedded server and the program's one connection to database "db".
/// Functions return 0 for success and 1 for failure and never show anything.

#include <mysql.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Starts the embedded server on `dataFolder` (which must already hold a
/// catalogue) and connects to "db". On failure `errorText` says why.
int DbConnect(const std::string& dataFolder, std::string& errorText);

/// Closes the connection and ends the embedded server. Returns 0.
int DbClose();

bool DbIsConnected();

/// The shared connection handle; null before DbConnect.
MYSQL* DbHandle();

/// A further connection to "db" on the running server, with the same
/// character set and collation as the shared one and multiple results
/// allowed (a CALL answers with several). Work done on it cannot change the
/// shared connection's session. Null (with `errorText`) when not connected.
/// The caller closes it with mysql_close before DbClose.
MYSQL* DbOpenSideConnection(std::string& errorText);

/// Sends one statement; any result it produces is read and discarded. An
/// empty statement (one FormatSql could not build) is not sent: it fails.
int DbExecute(std::string_view sql);

/// A stored result, freed when it goes out of scope.
class ResultSet {
 public:
  ResultSet() = default;
  explicit ResultSet(MYSQL_RES* result);

  /// False when the statement failed or produced no result set.
  bool IsValid() const { return result != nullptr; }
  explicit operator bool() const { return IsValid(); }

  /// Steps to the next row; false after the last one.
  bool Next();

  unsigned FieldCount() const;
  unsigned long long RowCount() const;
  const MYSQL_FIELD* Fields() const;

  /// Column texts of the current row: NULL reads as an empty text or 0.
  bool IsNull(unsigned column) const;
  std::string_view Text(unsigned column) const;
  int Int(unsigned column) const;
  double Decimal(unsigned column) const;

  /// The current row's column texts (null for NULL); they live as long as
  /// this result, so a caller may keep them.
  MYSQL_ROW CurrentRow() const { return row; }

 private:
  struct Free {
    void operator()(MYSQL_RES* r) const { mysql_free_result(r); }
  };
  std::unique_ptr<MYSQL_RES, Free> result;
  MYSQL_ROW row = nullptr;
  unsigned long* lengths = nullptr;
};

/// Runs a statement and stores its whole result; an empty statement is not
/// sent and gives an invalid result.
ResultSet DbQuery(std::string_view sql);

/// The server's options, the same for the program and for the catalogue
/// tool: a catalogue opened with other options may not survive a crash.
std::vector<std::string> EmbeddedServerArguments(const std::string& absoluteDataFolder);

/// Name of the advisory lock file kept in the data folder while it is open.
extern const char* const kCatalogueLockFileName;

/// Creates a new catalogue in `dataFolder` (created if missing) by running
/// `schemaSql`, then ends the server cleanly. Refuses a folder that already
/// holds a catalogue. Uses the process's one embedded server: a process that
/// creates a catalogue cannot connect to one afterwards.
int CreateCatalogue(const std::string& dataFolder, const std::string& schemaSql, std::string& errorText);
