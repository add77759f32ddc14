#pragma once
/// The program's one connection to the catalogue: database "db" of the
/// embedded server on the data folder (the default), or a database on a
/// MariaDB server shared by several workstations. Functions return 0 for
/// success and 1 for failure and never show anything.

#include <mysql.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Where the catalogue lives.
struct CatalogueLocation {
  /// The embedded server's files (embedded mode) and the Images folder.
  std::string dataFolder;
  /// True: a MariaDB server reached with the client option files, groups
  /// [client] and [skyfolio] (host, port or socket, user, password,
  /// database, TLS). Without a database named there, "db" is used.
  bool server = false;
  /// Server mode: the one option file to read; empty reads the client
  /// library's standard files (/etc/mysql/my.cnf, ~/.my.cnf...).
  std::string optionFile;
};

/// The option group read after [client] in server mode.
extern const char* const kServerOptionGroup;

/// How long a server connection may take to be made before it fails, unless
/// the option files say otherwise.
constexpr unsigned kServerConnectTimeoutSeconds = 5;

/// How long the program's own connection to a server waits for the server
/// to take a statement or answer it; after that the connection counts as
/// lost (a read is sent once more on a new connection, a change is reported
/// as unknown). Further connections (the SQL console's) wait without limit.
constexpr unsigned kServerStatementTimeoutSeconds = 60;

/// Sets that wait, now and for the connections made again later. For tests,
/// which cannot wait a minute.
void DbSetStatementTimeout(unsigned seconds);

/// While one lives, the program's own connection waits for the server
/// without limit: for work that may rightly take longer than the timeout
/// (the update script, the wait for another workstation's update, a
/// transfer).
class DbUnlimitedWait {
 public:
  DbUnlimitedWait();
  ~DbUnlimitedWait();
  DbUnlimitedWait(const DbUnlimitedWait&) = delete;
  DbUnlimitedWait& operator=(const DbUnlimitedWait&) = delete;
};

/// Embedded mode: starts the embedded server on the data folder (which must
/// already hold a catalogue, and is locked while open) and connects to "db".
/// Server mode: connects to the server's catalogue database; the embedded
/// server is then started only as the client library needs it, on a private
/// temporary folder that is removed again. On failure `errorText` says why
/// (in server mode, the server's own message); it never holds a password.
int DbConnect(const CatalogueLocation& location, std::string& errorText);

/// Embedded mode on `dataFolder`.
int DbConnect(const std::string& dataFolder, std::string& errorText);

/// Closes the connection and ends the embedded server. Returns 0.
int DbClose();

bool DbIsConnected();
bool DbIsServerMode();

/// Opens a connection, with the program's options, to the server catalogue
/// that `optionFile` (or the standard files, when empty) names, whatever the
/// shared connection is; the embedded library must have been started (by
/// DbConnect). The caller closes it with mysql_close.
MYSQL* DbOpenServerConnection(const std::string& optionFile, std::string& errorText);

/// Makes `handle` the shared connection and hands back the one it replaces,
/// which the caller puts back before DbClose. For measurements that compare
/// the embedded catalogue with a server one in one process.
MYSQL* DbExchangeHandle(MYSQL* handle);

/// What the last statement sent through DbExecute or DbQuery came to.
enum class DbOutcome {
  Done,
  /// The server refused the statement; nothing changed.
  Rejected,
  /// There was no connection and none could be made: nothing was sent.
  NotSent,
  /// The connection broke while a change was on its way: the server may or
  /// may not have stored it. It is never sent again on its own.
  WriteOutcomeUnknown,
  /// The connection broke during a read, and no new one could be made.
  ConnectionLost,
};
DbOutcome DbLastOutcome();

/// Receives the texts the user should see about the connection itself
/// (lost with a change unsaved or unknown, or not restored). The layer
/// never shows anything; the application decides how to. Null removes it.
void DbSetConnectionNoticeHandler(std::function<void(const std::string&)> handler);

extern const char* const kWriteOutcomeUnknownNotice;
extern const char* const kConnectionDownNotice;

/// Result of an update of one row that no longer exists (another program
/// deleted it); see DbUpdateRow.
constexpr int kDbRowGone = 2;

/// The notice for an edit of a row that another workstation deleted.
extern const char* const kRecordGoneNotice;

/// The shared connection handle; null before DbConnect.
MYSQL* DbHandle();

/// A further connection to the catalogue (the embedded "db", or the server
/// database, with the same option files), with the same character set and
/// collation as the shared one and multiple results allowed (a CALL answers
/// with several). Work done on it cannot change the shared connection's
/// session; its affected rows are the rows a statement changed. Null (with
/// `errorText`) when not connected. The caller closes it with mysql_close
/// before DbClose.
MYSQL* DbOpenSideConnection(std::string& errorText);

/// Puts a side connection's session back as DbOpenSideConnection made it
/// after statements that may have changed it ("set names", "use"): the
/// program's character set and collation, the catalogue's database.
int DbResetSideSession(MYSQL* handle);

/// The name of the catalogue's database: "db" embedded, the option files'
/// database (or "db") on a server.
const std::string& DbCatalogueDatabase();

/// Sends one statement; any result it produces is read and discarded. An
/// empty statement (one FormatSql could not build) is not sent: it fails.
/// A broken connection is made again for the next statement, but this one
/// is not repeated: DbLastOutcome says whether it may have been stored.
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
/// sent and gives an invalid result. A statement that only reads (see
/// OnlyReads) whose connection broke is sent once more on a new connection;
/// anything else is treated as DbExecute treats a change.
ResultSet DbQuery(std::string_view sql);

/// Sends one statement on `handle` (a side or tool connection, not the
/// shared one): no reconnection, no outcome recorded. Any result is read and
/// discarded. On failure `errorText` holds the server's message, or says that
/// an empty statement (one FormatSql could not build) was not sent.
int DbExecuteOn(MYSQL* handle, std::string_view sql, std::string& errorText);

/// As DbExecuteOn, keeping the whole result; invalid when the statement
/// failed or produced no result set (`errorText` then holds the server's
/// message, empty for a statement without rows).
ResultSet DbQueryOn(MYSQL* handle, std::string_view sql, std::string& errorText);

/// The server's options, the same for the program and for the catalogue
/// tool: a catalogue opened with other options may not survive a crash.
std::vector<std::string> EmbeddedServerArguments(const std::string& absoluteDataFolder);

/// The embedded server's options in server mode, where it serves nothing:
/// as small as it goes, on a private folder.
std::vector<std::string> ClientOnlyServerArguments(const std::string& privateFolder);

/// Name of the advisory lock file kept in the data folder while it is open.
extern const char* const kCatalogueLockFileName;

/// Creates a new catalogue in `dataFolder` (created if missing) by running
/// `schemaSql`, then ends the server cleanly. Refuses a folder that already
/// holds a catalogue. Uses the process's one embedded server: a process that
/// creates a catalogue cannot connect to one afterwards.
int CreateCatalogue(const std::string& dataFolder, const std::string& schemaSql, std::string& errorText);

/// Creates the catalogue's tables and rows in the server database named by
/// the option files (`optionFile`, or the standard ones when empty), or in
/// "db", created when missing, when they name none. Refuses a database that
/// already holds any of the tables. The same one-server-per-process rule
/// applies.
int CreateServerCatalogue(const std::string& optionFile, const std::string& schemaSql, std::string& errorText);

/// Why a server cannot hold a catalogue (the tables' collation needs
/// MariaDB 10.10 or later); empty when it can. `serverInfo` is the server's
/// version text, `version` its number (10.11.6 is 101106).
std::string ServerVersionProblem(std::string_view serverInfo, unsigned long version);
