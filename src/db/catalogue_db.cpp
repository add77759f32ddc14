#include "db/catalogue_db.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/log.h"
#include "app/text_util.h"
#include "db/sql_text.h"

namespace fs = std::filesystem;

const char* const kCatalogueLockFileName = "Skyfolio.lock";

namespace {

MYSQL* connection = nullptr;
int lockDescriptor = -1;
// The embedded library cannot start again once ended, so a process gets one
// server at most.
bool serverStarted = false;
bool serverEnded = false;

std::string AbsoluteFolder(const std::string& folder) {
  std::error_code error;
  fs::path absolute = fs::absolute(fs::path(folder), error);
  if (error) return folder;
  return absolute.lexically_normal().string();
}

bool HoldsCatalogue(const std::string& absoluteFolder) {
  std::error_code error;
  return fs::is_directory(fs::path(absoluteFolder) / "db", error);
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

int StartServer(const std::string& absoluteFolder, std::string& errorText) {
  if (serverStarted || serverEnded) {
    errorText = "The embedded database server can be started only once per process.";
    return 1;
  }
  std::vector<std::string> arguments = EmbeddedServerArguments(absoluteFolder);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  static const char* groups[] = {nullptr};
  if (mysql_server_init(static_cast<int>(arguments.size()), argv.data(), const_cast<char**>(groups)) != 0) {
    LogMessage("call to mysql_library_init failed");
    errorText = "The embedded database server did not start on '" + absoluteFolder + "'.";
    return 1;
  }
  serverStarted = true;
  return 0;
}

void EndServer() {
  if (connection) mysql_close(connection);
  connection = nullptr;
  if (serverStarted && !serverEnded) {
    mysql_server_end();
    serverEnded = true;
  }
}

MYSQL* OpenConnection(const char* database, unsigned long flags, std::string& errorText) {
  MYSQL* handle = mysql_init(nullptr);
  if (!handle) {
    errorText = "Out of memory for the database connection.";
    return nullptr;
  }
  mysql_options(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  // Literals in statements compare the way the tables' columns do.
  mysql_options(handle, MYSQL_INIT_COMMAND, "SET collation_connection = utf8mb4_uca1400_as_ci");
  if (!mysql_real_connect(handle, nullptr, nullptr, nullptr, nullptr, 0, nullptr, flags) ||
      (database && mysql_select_db(handle, database) != 0)) {
    errorText = mysql_error(handle);
    mysql_close(handle);
    return nullptr;
  }
  return handle;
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
      "--character-set-server=utf8mb4",
      "--collation-server=utf8mb4_uca1400_as_ci",
  };
}

int DbConnect(const std::string& dataFolder, std::string& errorText) {
  errorText.clear();
  if (connection) {
    errorText = "The database is already connected.";
    return 1;
  }
  std::string folder = AbsoluteFolder(dataFolder);
  // The server would silently turn any folder into a new catalogue.
  if (!HoldsCatalogue(folder)) {
    errorText = "No catalogue in the data folder '" + folder + "' (it has no \"db\" folder).";
    return 1;
  }
  if (TakeLock(folder, errorText) != 0) return 1;
  if (StartServer(folder, errorText) != 0) {
    ReleaseLock();
    return 1;
  }
  connection = OpenConnection("db", 0, errorText);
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

MYSQL* DbOpenSideConnection(std::string& errorText) {
  errorText.clear();
  if (!connection) {
    errorText = "The database is not connected.";
    return nullptr;
  }
  return OpenConnection("db", CLIENT_MULTI_RESULTS, errorText);
}

bool DbIsConnected() { return connection != nullptr; }

MYSQL* DbHandle() { return connection; }

int DbExecute(std::string_view sql) {
  if (!connection || sql.empty()) return 1;
  if (mysql_real_query(connection, sql.data(), sql.size()) != 0) return 1;
  // A statement that returns rows must have them read before the next one.
  if (MYSQL_RES* result = mysql_store_result(connection)) mysql_free_result(result);
  return 0;
}

ResultSet DbQuery(std::string_view sql) {
  if (!connection || sql.empty()) return ResultSet();
  if (mysql_real_query(connection, sql.data(), sql.size()) != 0) return ResultSet();
  return ResultSet(mysql_store_result(connection));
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
  if (StartServer(folder, errorText) != 0) {
    ReleaseLock();
    return 1;
  }
  MYSQL* handle = OpenConnection(nullptr, CLIENT_MULTI_STATEMENTS, errorText);
  int status = handle ? 0 : 1;
  if (handle) {
    if (mysql_real_query(handle, schemaSql.data(), schemaSql.size()) != 0) {
      errorText = mysql_error(handle);
      status = 1;
    } else {
      // Walk every statement's result so a failure part-way is seen.
      for (;;) {
        if (MYSQL_RES* result = mysql_store_result(handle)) mysql_free_result(result);
        int more = mysql_next_result(handle);
        if (more > 0) {
          errorText = mysql_error(handle);
          status = 1;
          break;
        }
        if (more < 0) break;
      }
    }
    mysql_close(handle);
  }
  EndServer();
  ReleaseLock();
  return status;
}
