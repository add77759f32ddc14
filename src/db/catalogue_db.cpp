#include "db/catalogue_db.h"

#include <errmsg.h>
#include <fcntl.h>
#include <mysqld_error.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/log.h"
#include "base/text_util.h"
#include "db/sql_text.h"

namespace fs = std::filesystem;

// The client library's own option-file reader (mysys), which it uses for
// MYSQL_READ_DEFAULT_FILE and MYSQL_READ_DEFAULT_GROUP; no public header
// declares it.
extern "C" int load_defaults(const char* confFile, const char** groups, int* argc, char*** argv);
extern "C" void free_defaults(char** argv);
// The server library's setters of a live connection's waits, which its
// MYSQL_OPT_READ_TIMEOUT and MYSQL_OPT_WRITE_TIMEOUT only give at connect.
extern "C" void my_net_set_read_timeout(NET* net, unsigned seconds);
extern "C" void my_net_set_write_timeout(NET* net, unsigned seconds);

const char* const kCatalogueLockFileName = "Skyfolio.lock";
const char* const kServerOptionGroup = "skyfolio";
const char* const kWriteOutcomeUnknownNotice =
    "The connection to the database server was lost while a change was being saved.\n"
    "The change may or may not have been stored: press Search to see the catalogue as it is now.";
const char* const kConnectionDownNotice =
    "The connection to the database server was lost and could not be made again.\n"
    "Nothing more can be saved until the server answers; the next action tries again.";
const char* const kRecordGoneNotice =
    "This record no longer exists: it was deleted, perhaps on another workstation.\n"
    "Your changes were not saved. Press Search to refresh the list.";

namespace {

constexpr const char* kCatalogueDatabase = "db";
constexpr const char* kCatalogueCharacterSet = "utf8mb4";
constexpr const char* kCatalogueCollation = "utf8mb4_uca1400_as_ci";
constexpr unsigned long kOldestServerVersion = 101000;

MYSQL* connection = nullptr;
int lockDescriptor = -1;
// The embedded library cannot start again once ended, so a process gets one
// server at most.
bool serverStarted = false;
bool serverEnded = false;
// Server mode's throwaway folder for the embedded server the library boots.
std::string clientOnlyFolder;

// How the open connection was made, so it can be made again.
bool serverMode = false;
std::string serverOptionFile;
std::string catalogueDatabase = kCatalogueDatabase;

unsigned statementTimeout = kServerStatementTimeoutSeconds;
int unlimitedWaits = 0;
// The library takes a wait longer than this many seconds as none at all
// (and 0 as "give up at once").
constexpr unsigned kNoTimeLimit = 2147483647u / 1000 + 1;

DbOutcome lastOutcome = DbOutcome::Done;
std::function<void(const std::string&)> noticeHandler;
// A broken connection is announced once, not at every statement after it.
bool connectionDownAnnounced = false;

std::string AbsoluteFolder(const std::string& folder) {
  std::error_code error;
  fs::path absolute = fs::absolute(fs::path(folder), error);
  if (error) return folder;
  return absolute.lexically_normal().string();
}

bool HoldsCatalogue(const std::string& absoluteFolder) {
  std::error_code error;
  return fs::is_directory(fs::path(absoluteFolder) / kCatalogueDatabase, error);
}

int TakeLock(const std::string& absoluteFolder, std::string& errorText) {
  std::string lockPath = (fs::path(absoluteFolder) / kCatalogueLockFileName).string();
  int descriptor = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    errorText = "Cannot open the lock file '" + lockPath + "': " + std::strerror(errno);
    return 1;
  }
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    ::close(descriptor);
    errorText = "The catalogue in '" + absoluteFolder + "' is in use by another program.";
    return 1;
  }
  lockDescriptor = descriptor;
  return 0;
}

void ReleaseLock() {
  if (lockDescriptor >= 0) ::close(lockDescriptor);
  lockDescriptor = -1;
}

void Notice(const std::string& text) {
  if (noticeHandler) noticeHandler(text);
}

int StartServer(std::vector<std::string> arguments, std::string& errorText) {
  if (serverStarted || serverEnded) {
    errorText = "The embedded database server can be started only once per process.";
    return 1;
  }
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  static const char* groups[] = {nullptr};
  if (mysql_server_init(static_cast<int>(arguments.size()), argv.data(), const_cast<char**>(groups)) != 0) {
    LogMessage("call to mysql_library_init failed");
    errorText = "The embedded database server did not start.";
    return 1;
  }
  serverStarted = true;
  return 0;
}

// The client library starts its embedded server with the first connection
// handle even when every connection goes to a remote server; left to itself
// it would read the machine's server options and open their data folder. So
// server mode starts it first, as small as it goes: no InnoDB, no grant
// tables, on a private folder that only ever holds a few small log files.
int StartClientOnlyServer(std::string& errorText) {
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "skyfolio-client-XXXXXX").string();
  if (error) pattern = "/tmp/skyfolio-client-XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    errorText = "Cannot create a temporary folder '" + pattern + "': " + std::strerror(errno);
    return 1;
  }
  clientOnlyFolder = pattern;
  if (StartServer(ClientOnlyServerArguments(clientOnlyFolder), errorText) != 0) {
    fs::remove_all(clientOnlyFolder, error);
    clientOnlyFolder.clear();
    return 1;
  }
  return 0;
}

void EndServer() {
  // A catalogue's sort columns are indexed virtual columns, whose purge has
  // to open the table. Purge still running when the server shuts down can
  // then wait for that table for ever: let it finish first, while the
  // session is open. Only the catalogue's own server: a shared one purges
  // for everyone.
  if (connection && clientOnlyFolder.empty()) mysql_query(connection, "set global innodb_max_purge_lag_wait=0");
  if (connection) mysql_close(connection);
  connection = nullptr;
  if (serverStarted && !serverEnded) {
    mysql_server_end();
    serverEnded = true;
  }
  if (!clientOnlyFolder.empty()) {
    std::error_code error;
    fs::remove_all(clientOnlyFolder, error);
    clientOnlyFolder.clear();
  }
}

// The tables take the database's character set and collation.
std::string CharacterSetClause() {
  return std::string("character set ") + kCatalogueCharacterSet + " collate " + kCatalogueCollation;
}

// The first column of the first row, or "" (also for NULL).
std::string FirstValue(MYSQL* handle, const char* sql) {
  std::string ignored;
  ResultSet result = DbQueryOn(handle, sql, ignored);
  return result.Next() ? std::string(result.Text(0)) : std::string();
}

// The TLS options ("ssl-ca", "ssl-verify-server-cert"...) that the option
// files give the connection, by name, read as the client library reads them.
std::vector<std::pair<std::string, std::string>> TlsOptions(const std::string& optionFile) {
  std::vector<std::pair<std::string, std::string>> options;
  const char* groups[] = {"client", "client-server", "client-mariadb", kServerOptionGroup, nullptr};
  char program[] = "Skyfolio";
  char* arguments[] = {program, nullptr};
  int argc = 1;
  char** argv = arguments;
  if (load_defaults(optionFile.empty() ? "my" : optionFile.c_str(), groups, &argc, &argv) != 0) return options;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument.rfind("--ssl", 0) != 0) continue;
    std::size_t equals = argument.find('=');
    std::string_view value = equals == std::string_view::npos ? std::string_view() : argument.substr(equals + 1);
    // A switch turned off asks for nothing.
    if (value == "0" || EqualsNoCase(value, "off") || EqualsNoCase(value, "false")) continue;
    options.emplace_back(argument.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2),
                         value);
  }
  free_defaults(argv);
  return options;
}

const char* TlsValue(const std::vector<std::pair<std::string, std::string>>& options, const char* name) {
  const char* value = nullptr;
  for (const auto& option : options)
    if (option.first == name) value = option.second.c_str();  // the last one counts
  return value;
}

// On the shared connection an update's affected rows count the rows it
// matched, not only those it changed: an edit that stores the same values
// again is not mistaken for an edit of a deleted row.
constexpr unsigned long kSharedConnectionFlags = CLIENT_FOUND_ROWS;

// Literals in statements compare the way the tables' columns do.
int SetCollation(MYSQL* handle, std::string& errorText) {
  if (mysql_query(handle, ("SET collation_connection = " + std::string(kCatalogueCollation)).c_str()) != 0) {
    errorText = mysql_error(handle);
    return 1;
  }
  return 0;
}

// Embedded mode: database `database` of the in-process server. Server mode:
// the server and database of the option files (`database` when they name
// none and it is given). `databaseName`, when given and `database` is,
// receives the name of the database the connection uses.
MYSQL* OpenConnection(bool server, const std::string& optionFile, const char* database, unsigned long flags,
                      std::string& errorText, std::string* databaseName = nullptr) {
  MYSQL* handle = mysql_init(nullptr);
  if (!handle) {
    errorText = "Out of memory for the database connection.";
    return nullptr;
  }
  mysql_options(handle, MYSQL_SET_CHARSET_NAME, kCatalogueCharacterSet);
  std::vector<std::pair<std::string, std::string>> tlsOptions;
  if (server) {
    tlsOptions = TlsOptions(optionFile);
    // The library reads the TLS files' names from the option files itself,
    // but switches TLS on only when they are given here, and it never reads
    // the switch to verify the server's certificate.
    if (!tlsOptions.empty())
      mysql_ssl_set(handle, TlsValue(tlsOptions, "ssl-key"), TlsValue(tlsOptions, "ssl-cert"),
                    TlsValue(tlsOptions, "ssl-ca"), TlsValue(tlsOptions, "ssl-capath"),
                    TlsValue(tlsOptions, "ssl-cipher"));
    if (TlsValue(tlsOptions, "ssl-verify-server-cert")) {
      my_bool verify = 1;
      mysql_options(handle, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verify);
    }
    mysql_options(handle, MYSQL_OPT_USE_REMOTE_CONNECTION, nullptr);
    unsigned timeout = kServerConnectTimeoutSeconds;
    mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    if (!optionFile.empty()) mysql_options(handle, MYSQL_READ_DEFAULT_FILE, optionFile.c_str());
    mysql_options(handle, MYSQL_READ_DEFAULT_GROUP, kServerOptionGroup);
  }
  if (!mysql_real_connect(handle, nullptr, nullptr, nullptr, server ? nullptr : database, 0, nullptr, flags)) {
    errorText = mysql_error(handle);
    if (server && mysql_errno(handle) == ER_BAD_DB_ERROR)
      errorText += " (create the database on the server first, or name another in the option file)";
    mysql_close(handle);
    return nullptr;
  }
  if (server) {
    // Asked for TLS, the library goes on unencrypted when it cannot encrypt
    // (the embedded library's remote connections never do, whatever the
    // server offers); the password and the catalogue must not then cross
    // the network in clear.
    if (!tlsOptions.empty() && !mysql_get_ssl_cipher(handle)) {
      errorText = "The option files ask for an encrypted connection (" + tlsOptions.front().first +
                  "), but the connection is not encrypted: this program's database library makes no TLS "
                  "connections. Reach the server through an SSH tunnel or a VPN instead.";
      mysql_close(handle);
      return nullptr;
    }
    errorText = ServerVersionProblem(mysql_get_server_info(handle), mysql_get_server_version(handle));
    // An option file may name another character set; the program's texts
    // are UTF-8 throughout. Set first, so the database's name below reads
    // in UTF-8 too.
    if (errorText.empty() && mysql_set_character_set(handle, kCatalogueCharacterSet) != 0)
      errorText = mysql_error(handle);
    std::string used;
    if (errorText.empty() && database) {
      used = FirstValue(handle, "select database()");
      if (used.empty()) {
        if (mysql_select_db(handle, database) != 0) errorText = mysql_error(handle);
        used = database;
      }
    }
    if (!errorText.empty()) {
      mysql_close(handle);
      return nullptr;
    }
    if (databaseName) *databaseName = used;
  } else if (databaseName && database) {
    // The embedded connection was made to this database or not at all.
    *databaseName = database;
  }
  if (SetCollation(handle, errorText) != 0) {
    mysql_close(handle);
    return nullptr;
  }
  return handle;
}

// A server that stops answering in the middle of a statement would hold
// the window thread until TCP gives up, which may take a quarter of an hour.
// The in-process server cannot stop answering.
void ApplyStatementTimeout(MYSQL* handle) {
  if (!handle || !serverMode) return;
  unsigned seconds = unlimitedWaits > 0 ? kNoTimeLimit : statementTimeout;
  my_net_set_read_timeout(&handle->net, seconds);
  my_net_set_write_timeout(&handle->net, seconds);
}

// The shared connection; remembers the catalogue database's name.
MYSQL* OpenCatalogueConnection(std::string& errorText) {
  std::string database;
  MYSQL* handle =
      OpenConnection(serverMode, serverOptionFile, kCatalogueDatabase, kSharedConnectionFlags, errorText, &database);
  if (handle) catalogueDatabase = database;
  ApplyStatementTimeout(handle);
  return handle;
}

bool IsConnectionLoss(unsigned error) {
  switch (error) {
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case CR_SERVER_LOST_EXTENDED:
    case ER_CONNECTION_KILLED:
    case ER_SERVER_SHUTDOWN:
      return true;
    default:
      return false;
  }
}

// Drops the broken connection and makes a new one with the same options.
// A failure is announced once (when `announce`), not at every statement.
bool Reconnect(bool announce = true) {
  if (connection) mysql_close(connection);
  connection = nullptr;
  if (!serverStarted || serverEnded) return false;
  std::string errorText;
  connection = OpenCatalogueConnection(errorText);
  if (!connection) {
    LogText("The database connection could not be made again: " + errorText);
    if (announce && !connectionDownAnnounced) {
      connectionDownAnnounced = true;
      Notice(kConnectionDownNotice);
    }
    return false;
  }
  connectionDownAnnounced = false;
  LogText("The database connection was made again.");
  return true;
}

enum class Sent { Done, Rejected, NotSent, Lost };

// Sends one statement and stores its result, if it has one, in `result`.
Sent Send(std::string_view sql, MYSQL_RES*& result) {
  result = nullptr;
  if (!connection && !Reconnect()) return Sent::NotSent;
  if (mysql_real_query(connection, sql.data(), sql.size()) == 0) {
    result = mysql_store_result(connection);
    // No result and no columns: a statement without rows. No result but
    // columns: the rows could not be read.
    if (result || mysql_field_count(connection) == 0) return Sent::Done;
  }
  if (!IsConnectionLoss(mysql_errno(connection))) return Sent::Rejected;
  LogText(std::string("The connection to the database was lost: ") + mysql_error(connection));
  return Sent::Lost;
}

// A change whose connection broke on the way: the server may have stored it
// or not, and only the user can tell whether to make it again.
void ReportUnknownWrite() {
  lastOutcome = DbOutcome::WriteOutcomeUnknown;
  LogText("Whether the server stored the last change is unknown; it is not sent again.");
  if (Reconnect(false)) {
    Notice(kWriteOutcomeUnknownNotice);
  } else {
    connectionDownAnnounced = true;
    Notice(std::string(kWriteOutcomeUnknownNotice) + "\n\n" + kConnectionDownNotice);
  }
}

int RunSchema(MYSQL* handle, const std::string& schemaSql, std::string& errorText) {
  if (mysql_real_query(handle, schemaSql.data(), schemaSql.size()) != 0) {
    errorText = mysql_error(handle);
    return 1;
  }
  // Walk every statement's result so a failure part-way is seen.
  for (;;) {
    if (MYSQL_RES* result = mysql_store_result(handle)) mysql_free_result(result);
    int more = mysql_next_result(handle);
    if (more > 0) {
      errorText = mysql_error(handle);
      return 1;
    }
    if (more < 0) return 0;
  }
}

}  // namespace

std::vector<std::string> EmbeddedServerArguments(const std::string& absoluteDataFolder) {
  return {
      "Skyfolio",
      // The user's own option files must not change our server; this must come first.
      "--no-defaults",
      "--datadir=" + absoluteDataFolder,
      // An in-process server has no users to check, and without this it
      // complains about the missing mysql.* tables.
      "--skip-grant-tables",
      // All tables in the system tablespace: a crash right after a table is
      // created or altered then leaves a catalogue that opens again.
      "--innodb-file-per-table=0",
      "--innodb-log-file-size=16M",
      // The server's planning figures kept in memory and brought up to date
      // as a table grows: their persistent kind lives in mysql.* tables that
      // an embedded catalogue does not have, and stays that of the table as
      // first opened. After a large import the list's statements would then
      // read and sort every row instead of following their index.
      "--innodb-stats-persistent=0",
      // No warm-up: by default the server lists the pages it holds at
      // shutdown and reads them all back in the background at the next
      // start, as much as a quarter of its cache (32 MB) whatever the window
      // then shows. The system's file cache keeps the catalogue's pages
      // close anyway: the server reads those it needs when it needs them.
      "--innodb-buffer-pool-dump-at-shutdown=0",
      "--innodb-buffer-pool-load-at-startup=0",
      std::string("--character-set-server=") + kCatalogueCharacterSet,
      std::string("--collation-server=") + kCatalogueCollation,
  };
}

std::vector<std::string> ClientOnlyServerArguments(const std::string& privateFolder) {
  return {
      "Skyfolio",
      "--no-defaults",
      "--datadir=" + privateFolder,
      "--skip-grant-tables",
      "--innodb=OFF",
      "--default-storage-engine=MyISAM",
      "--default-tmp-storage-engine=MyISAM",
      "--key-buffer-size=64K",
      "--aria-pagecache-buffer-size=1M",
  };
}

std::string ServerVersionProblem(std::string_view serverInfo, unsigned long version) {
  bool mariaDb = serverInfo.find("MariaDB") != std::string_view::npos;
  if (mariaDb && version >= kOldestServerVersion) return {};
  return "The database server runs " + std::string(mariaDb ? "MariaDB " : "version ") + std::string(serverInfo) +
         "; a Skyfolio catalogue needs MariaDB 10.10 or later (collation " + kCatalogueCollation + ").";
}

int DbConnect(const std::string& dataFolder, std::string& errorText) {
  CatalogueLocation location;
  location.dataFolder = dataFolder;
  return DbConnect(location, errorText);
}

int DbConnect(const CatalogueLocation& location, std::string& errorText) {
  errorText.clear();
  if (connection) {
    errorText = "The database is already connected.";
    return 1;
  }
  lastOutcome = DbOutcome::Done;
  connectionDownAnnounced = false;
  serverMode = location.server;
  serverOptionFile = location.optionFile;
  if (serverMode) {
    // A server that goes away must not end the program when the library
    // writes to its socket.
    std::signal(SIGPIPE, SIG_IGN);
    // Every workstation shares the server's catalogue; the data folder only
    // holds pictures, so it is neither checked nor locked.
    if (StartClientOnlyServer(errorText) != 0) return 1;
    connection = OpenCatalogueConnection(errorText);
    if (connection && FirstValue(connection,
                                 "select count(*) from information_schema.tables "
                                 "where table_schema = database() and table_name = 'settings'") != "1") {
      errorText = "The database '" + catalogueDatabase +
                  "' on the server holds no catalogue: create one with skyfolio-create-catalogue --server.";
      mysql_close(connection);
      connection = nullptr;
    }
    if (!connection) {
      EndServer();
      return 1;
    }
    return 0;
  }
  std::string folder = AbsoluteFolder(location.dataFolder);
  // The server would silently turn any folder into a new catalogue.
  if (!HoldsCatalogue(folder)) {
    errorText = "No catalogue in the data folder '" + folder + "' (it has no \"db\" folder).";
    return 1;
  }
  if (TakeLock(folder, errorText) != 0) return 1;
  if (StartServer(EmbeddedServerArguments(folder), errorText) != 0) {
    errorText += " Data folder: '" + folder + "'.";
    ReleaseLock();
    return 1;
  }
  connection = OpenCatalogueConnection(errorText);
  if (!connection) {
    // A half-open catalogue would keep the server's files and the lock busy
    // until the process ends.
    EndServer();
    ReleaseLock();
    return 1;
  }
  return 0;
}

int DbClose() {
  EndServer();
  ReleaseLock();
  return 0;
}

int DbResetSideSession(MYSQL* handle) {
  std::string errorText;
  int status = mysql_set_character_set(handle, kCatalogueCharacterSet) == 0 ? SetCollation(handle, errorText) : 1;
  if (mysql_select_db(handle, catalogueDatabase.c_str()) != 0) status = 1;
  return status;
}

MYSQL* DbOpenSideConnection(std::string& errorText) {
  errorText.clear();
  if (!connection) {
    errorText = "The database is not connected.";
    return nullptr;
  }
  return OpenConnection(serverMode, serverOptionFile, kCatalogueDatabase, CLIENT_MULTI_RESULTS, errorText);
}

const std::string& DbCatalogueDatabase() { return catalogueDatabase; }

bool DbIsConnected() { return connection != nullptr; }

bool DbIsServerMode() { return serverMode; }

MYSQL* DbHandle() { return connection; }

MYSQL* DbOpenServerConnection(const std::string& optionFile, std::string& errorText) {
  errorText.clear();
  if (!serverStarted || serverEnded) {
    errorText = "The catalogue is not open.";
    return nullptr;
  }
  return OpenConnection(true, optionFile, kCatalogueDatabase, 0, errorText);
}

MYSQL* DbExchangeHandle(MYSQL* handle) {
  MYSQL* previous = connection;
  connection = handle;
  return previous;
}

void DbSetStatementTimeout(unsigned seconds) {
  statementTimeout = seconds;
  ApplyStatementTimeout(connection);
}

DbUnlimitedWait::DbUnlimitedWait() {
  ++unlimitedWaits;
  ApplyStatementTimeout(connection);
}

DbUnlimitedWait::~DbUnlimitedWait() {
  --unlimitedWaits;
  ApplyStatementTimeout(connection);
}

DbOutcome DbLastOutcome() { return lastOutcome; }

void DbSetConnectionNoticeHandler(std::function<void(const std::string&)> handler) {
  noticeHandler = std::move(handler);
}

int DbExecute(std::string_view sql) {
  if (sql.empty()) {
    lastOutcome = DbOutcome::Rejected;
    return 1;
  }
  MYSQL_RES* result = nullptr;
  Sent sent = Send(sql, result);
  // A statement that returns rows must have them read before the next one.
  if (result) mysql_free_result(result);
  switch (sent) {
    case Sent::Done:
      lastOutcome = DbOutcome::Done;
      return 0;
    case Sent::Rejected:
      lastOutcome = DbOutcome::Rejected;
      return 1;
    case Sent::NotSent:
      lastOutcome = DbOutcome::NotSent;
      return 1;
    case Sent::Lost:
      ReportUnknownWrite();
      return 1;
  }
  return 1;
}

ResultSet DbQuery(std::string_view sql) {
  if (sql.empty()) {
    lastOutcome = DbOutcome::Rejected;
    return ResultSet();
  }
  MYSQL_RES* result = nullptr;
  Sent sent = Send(sql, result);
  if (sent == Sent::Lost) {
    if (!OnlyReads(sql)) {
      ReportUnknownWrite();
      return ResultSet();
    }
    if (!Reconnect()) {
      lastOutcome = DbOutcome::ConnectionLost;
      return ResultSet();
    }
    sent = Send(sql, result);
    if (sent == Sent::Lost) {
      Reconnect();
      lastOutcome = DbOutcome::ConnectionLost;
      return ResultSet();
    }
  }
  lastOutcome = sent == Sent::Done ? DbOutcome::Done : sent == Sent::NotSent ? DbOutcome::NotSent : DbOutcome::Rejected;
  return ResultSet(result);
}

namespace {

int SendOn(MYSQL* handle, std::string_view sql, std::string& errorText) {
  if (sql.empty() || mysql_real_query(handle, sql.data(), sql.size()) != 0) {
    errorText = sql.empty() ? "A statement could not be built." : mysql_error(handle);
    return 1;
  }
  return 0;
}

}  // namespace

int DbExecuteOn(MYSQL* handle, std::string_view sql, std::string& errorText) {
  if (SendOn(handle, sql, errorText) != 0) return 1;
  if (MYSQL_RES* result = mysql_store_result(handle)) mysql_free_result(result);
  return 0;
}

ResultSet DbQueryOn(MYSQL* handle, std::string_view sql, std::string& errorText) {
  if (SendOn(handle, sql, errorText) != 0) return ResultSet();
  ResultSet result(mysql_store_result(handle));
  if (!result) errorText = mysql_error(handle);
  return result;
}

ResultSet::ResultSet(MYSQL_RES* result) : result(result) {}

bool ResultSet::Next() {
  if (!result) return false;
  row = mysql_fetch_row(result.get());
  lengths = row ? mysql_fetch_lengths(result.get()) : nullptr;
  return row != nullptr;
}

unsigned ResultSet::FieldCount() const { return result ? mysql_num_fields(result.get()) : 0; }

unsigned long long ResultSet::RowCount() const { return result ? mysql_num_rows(result.get()) : 0; }

const MYSQL_FIELD* ResultSet::Fields() const { return result ? mysql_fetch_fields(result.get()) : nullptr; }

bool ResultSet::IsNull(unsigned column) const { return !row || column >= FieldCount() || row[column] == nullptr; }

std::string_view ResultSet::Text(unsigned column) const {
  if (IsNull(column)) return {};
  return std::string_view(row[column], lengths ? lengths[column] : std::strlen(row[column]));
}

int ResultSet::Int(unsigned column) const { return ParseLeadingInt(Text(column)); }

double ResultSet::Decimal(unsigned column) const { return ParseLeadingDouble(Text(column)); }

int CreateCatalogue(const std::string& dataFolder, const std::string& schemaSql, std::string& errorText) {
  errorText.clear();
  std::string folder = AbsoluteFolder(dataFolder);
  std::error_code error;
  if (HoldsCatalogue(folder) || fs::exists(fs::path(folder) / "ibdata1", error)) {
    errorText = "'" + folder + "' already holds a catalogue; it was left untouched.";
    return 1;
  }
  fs::create_directories(folder, error);
  if (error) {
    errorText = "Cannot create the folder '" + folder + "': " + error.message();
    return 1;
  }
  if (TakeLock(folder, errorText) != 0) return 1;
  if (StartServer(EmbeddedServerArguments(folder), errorText) != 0) {
    ReleaseLock();
    return 1;
  }
  MYSQL* handle = OpenConnection(false, "", nullptr, CLIENT_MULTI_STATEMENTS, errorText);
  int status = handle ? 0 : 1;
  if (handle) {
    std::string create = std::string("create database ") + kCatalogueDatabase + " " + CharacterSetClause();
    if (mysql_query(handle, create.c_str()) != 0 || mysql_select_db(handle, kCatalogueDatabase) != 0) {
      errorText = mysql_error(handle);
      status = 1;
    } else {
      status = RunSchema(handle, schemaSql, errorText);
    }
    mysql_close(handle);
  }
  EndServer();
  ReleaseLock();
  return status;
}

int CreateServerCatalogue(const std::string& optionFile, const std::string& schemaSql, std::string& errorText) {
  errorText.clear();
  if (StartClientOnlyServer(errorText) != 0) return 1;
  MYSQL* handle = OpenConnection(true, optionFile, nullptr, CLIENT_MULTI_STATEMENTS, errorText);
  int status = handle ? 0 : 1;
  std::string database = handle ? FirstValue(handle, "select database()") : std::string();
  if (handle && database.empty()) {
    // No database named: the catalogue's usual one.
    std::string create =
        std::string("create database if not exists ") + kCatalogueDatabase + " " + CharacterSetClause();
    if (mysql_query(handle, create.c_str()) != 0 || mysql_select_db(handle, kCatalogueDatabase) != 0) {
      errorText = mysql_error(handle);
      status = 1;
    }
    database = kCatalogueDatabase;
  }
  if (status == 0) {
    std::string tables = FirstValue(handle,
                                    "select count(*) from information_schema.tables where table_schema = database() "
                                    "and table_name in ('image','scope','camera','settings')");
    if (tables != "0") {
      errorText = "The database '" + database + "' on the server already holds a catalogue; it was left untouched.";
      status = 1;
    } else if (mysql_query(handle, ("alter database " + CharacterSetClause()).c_str()) != 0) {
      // The tables take the database's collation.
      errorText = mysql_error(handle);
      status = 1;
    } else {
      status = RunSchema(handle, schemaSql, errorText);
    }
  }
  if (handle) mysql_close(handle);
  EndServer();
  return status;
}
