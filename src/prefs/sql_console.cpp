#include "prefs/sql_console.h"

#include <cstring>
#include <utility>

#include "base/text_util.h"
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
  result = ResultSet();
}

void ConsoleResult::Take(ResultSet stored) {
  Clear();
  result = std::move(stored);
  if (!result) return;
  unsigned count = result.FieldCount();
  const MYSQL_FIELD* fields = result.Fields();
  columns.reserve(count);
  for (unsigned i = 0; i < count; ++i) columns.emplace_back(fields[i].name ? fields[i].name : "");
  rows.reserve(static_cast<std::size_t>(result.RowCount()));
  while (result.Next()) rows.push_back(result.CurrentRow());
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
  // The branches this run started; another client's, whose id an "xa start"
  // here was refused for, are none of the console's business.
  std::vector<std::string> xaIds;
  for (const std::string& statement : statements) {
    onlyReads = onlyReads && OnlyReads(statement);
    // Each statement's table replaces the last one's, and one without rows
    // leaves none: what is shown is always the last statement's answer.
    result.Clear();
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
    std::string xaId = XaStartedId(statement);
    if (!xaId.empty()) xaIds.push_back(std::move(xaId));
  }
  RestoreSession(onlyReads, xaIds);
  return run;
}

// A CALL answers with one result per select inside it and a final status;
// every one must be read before the connection takes another statement.
bool SqlConsole::RunStatement(const std::string& statement, ConsoleRun& run) {
  if (mysql_real_query(connection, statement.data(), statement.size()) != 0) return false;
  for (;;) {
    ResultSet stored(mysql_store_result(connection));
    if (stored) {
      result.Take(std::move(stored));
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
// autocommit=0", a transaction left open, a lock taken) ends with the run,
// so that every run starts alike and no lock outlives it: the program's own
// statements on the window thread would wait for it, for as long as the
// server's lock wait allows. The server reports the transaction and
// autocommit state with every answer, so those two cost a statement only
// when they need one; locks it does not report, and a named lock is taken
// by a plain select, so those are always released.
void SqlConsole::RestoreSession(bool onlyReads, const std::vector<std::string>& xaIds) {
  std::string ignored;
  // A prepared branch would even outlive the connection. The branch may be
  // in any state, or already ended by the user: each step that does not
  // apply is simply refused.
  for (const std::string& id : xaIds) {
    DbExecuteOn(connection, "xa end " + id, ignored);
    DbExecuteOn(connection, "xa rollback " + id, ignored);
  }
  if (connection->server_status & SERVER_STATUS_IN_TRANS) DbExecuteOn(connection, "commit", ignored);
  // Also ends "flush tables with read lock".
  DbExecuteOn(connection, "unlock tables", ignored);
  DbExecuteOn(connection, "select release_all_locks()", ignored);
  if (!(connection->server_status & SERVER_STATUS_AUTOCOMMIT)) DbExecuteOn(connection, "set autocommit=1", ignored);
  // Reads leave database and character set as they were: the statements
  // that set them again are saved on every select.
  if (onlyReads) return;
  DbResetSideSession(connection);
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
