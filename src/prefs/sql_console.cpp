#include "prefs/sql_console.h"

#include <cstring>

#include "app/text_util.h"
#include "db/catalogue_db.h"
#include "prefs/console_text.h"

bool ConsoleResult::IsNull(std::size_t row, std::size_t column) const {
  return row >= rows.size() || column >= columns.size() || rows[row][column] == nullptr;
}

std::string_view ConsoleResult::Value(std::size_t row, std::size_t column) const {
  if (IsNull(row, column)) return {};
  return std::string_view(rows[row][column]);
}

std::string_view ConsoleResult::ShownText(std::size_t row, std::size_t column) const {
  if (row < rows.size() && column < columns.size() && rows[row][column] == nullptr) return kNullText;
  return Value(row, column);
}

void ConsoleResult::Clear() {
  rows.clear();
  columns.clear();
  result.reset();
}

void ConsoleResult::Take(MYSQL_RES* stored) {
  Clear();
  result.reset(stored);
  if (!stored) return;
  unsigned count = mysql_num_fields(stored);
  const MYSQL_FIELD* fields = mysql_fetch_fields(stored);
  columns.reserve(count);
  for (unsigned i = 0; i < count; ++i) columns.emplace_back(fields[i].name ? fields[i].name : "");
  rows.reserve(static_cast<std::size_t>(mysql_num_rows(stored)));
  while (MYSQL_ROW row = mysql_fetch_row(stored)) rows.push_back(row);
}

SqlConsole::~SqlConsole() { Disconnect(); }

void SqlConsole::Disconnect() {
  result.Clear();
  if (connection) mysql_close(connection);
  connection = nullptr;
}

bool SqlConsole::Connect(std::string& errorText) {
  if (connection) return true;
  connection = DbOpenSideConnection(errorText);
  return connection != nullptr;
}

ConsoleRun SqlConsole::Run(std::string_view typed) {
  ConsoleRun run;
  result.Clear();
  std::vector<std::string> statements = SplitStatements(PrepareConsoleText(typed));
  run.statementCount = statements.size();
  if (statements.empty()) return run;
  std::string errorText;
  if (!Connect(errorText)) {
    run.failed = true;
    run.failedStatement = statements.front();
    run.serverMessage = errorText;
    return run;
  }
  bool onlyReads = true;
  for (const std::string& statement : statements) {
    onlyReads = onlyReads && OnlyReads(statement);
    if (!RunStatement(statement, run)) {
      run.failed = true;
      run.failedStatement = statement;
      run.serverMessage = mysql_error(connection);
      // The table belongs to an earlier statement; showing it would suggest
      // the refused one produced it.
      result.Clear();
      break;
    }
    ++run.statementsRun;
  }
  RestoreSession(onlyReads);
  return run;
}

// A CALL answers with one result per select inside it and a final status;
// every one must be read before the connection takes another statement.
bool SqlConsole::RunStatement(const std::string& statement, ConsoleRun& run) {
  if (mysql_real_query(connection, statement.data(), statement.size()) != 0) return false;
  for (;;) {
    MYSQL_RES* stored = mysql_store_result(connection);
    if (stored) {
      result.Take(stored);
    } else if (mysql_field_count(connection) != 0) {
      return false;  // the rows could not be fetched
    } else {
      my_ulonglong changed = mysql_affected_rows(connection);
      run.changedRows = true;
      if (changed != static_cast<my_ulonglong>(-1)) run.rowsChanged += changed;
    }
    int more = mysql_next_result(connection);
    if (more > 0) return false;
    if (more < 0) return true;
  }
}

// Whatever the statements did to the session ("use", "set names", "set
// autocommit=0", a transaction left open) ends with the run, so that every
// run starts alike and no lock outlives it. The server reports the
// transaction and autocommit state with every answer, so those two cost a
// statement only when they need one.
void SqlConsole::RestoreSession(bool onlyReads) {
  auto execute = [this](const char* sql) {
    if (mysql_query(connection, sql) == 0) {
      if (MYSQL_RES* stray = mysql_store_result(connection)) mysql_free_result(stray);
    }
  };
  if (connection->server_status & SERVER_STATUS_IN_TRANS) execute("commit");
  if (!(connection->server_status & SERVER_STATUS_AUTOCOMMIT)) execute("set autocommit=1");
  // Reads leave database and character set as they were: two statements saved
  // on every select.
  if (onlyReads) return;
  execute("set names utf8mb4 collate utf8mb4_uca1400_as_ci");
  mysql_select_db(connection, DbCatalogueDatabase().c_str());
}

std::string ConsoleStatusText(const ConsoleRun& run, const ConsoleResult& result) {
  std::string status;
  if (result.HasTable()) status = std::to_string(result.RowCount()) + (result.RowCount() == 1 ? " row" : " rows");
  if (run.changedRows) {
    if (!status.empty()) status += ", ";
    status += std::to_string(run.rowsChanged) + (run.rowsChanged == 1 ? " row changed" : " rows changed");
  }
  return status;
}

std::string ConsoleFailureText(const ConsoleRun& run) {
  constexpr std::size_t kShownStatementBytes = 300;
  std::string shown(Utf8Prefix(run.failedStatement, kShownStatementBytes));
  if (shown.size() < run.failedStatement.size()) shown += "...";
  std::string text = "Unable to run query!\n\n" + run.serverMessage + "\n\nStatement " +
                     std::to_string(run.statementsRun + 1) + " of " + std::to_string(run.statementCount) + ":\n" +
                     shown;
  return text;
}
