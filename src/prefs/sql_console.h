#pragma once
/// The SQL console's engine: runs what the user typed on a connection of its
/// own and keeps the last result for a virtual list to show.

#include <mysql.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "db/catalogue_db.h"

/// The result table of the last statement that returned one. Rows stay in
/// the server library's stored result; only a pointer per row is kept, so a
/// large result costs little more than fetching it.
class ConsoleResult {
 public:
  /// What a NULL cell shows, so it cannot be taken for an empty text.
  static constexpr const char* kNullText = "(NULL)";

  bool HasTable() const { return result.IsValid(); }
  std::size_t ColumnCount() const { return columns.size(); }
  const std::string& ColumnName(std::size_t column) const { return columns[column]; }
  std::size_t RowCount() const { return rows.size(); }

  bool IsNull(std::size_t row, std::size_t column) const;
  /// The cell's text up to its first NUL character; empty for NULL or a
  /// cell out of range.
  std::string_view Value(std::size_t row, std::size_t column) const;
  /// The cell as the list shows it: its value, or kNullText for NULL.
  std::string_view ShownText(std::size_t row, std::size_t column) const;

  void Clear();
  /// Takes over a stored result and indexes its rows.
  void Take(ResultSet stored);

 private:
  ResultSet result;
  std::vector<std::string> columns;
  std::vector<MYSQL_ROW> rows;
};

/// How one run went.
struct ConsoleRun {
  bool failed = false;
  std::size_t statementCount = 0;      ///< statements in the text
  std::size_t statementsRun = 0;       ///< statements the server accepted
  std::string failedStatement;         ///< the statement the server refused
  std::string serverMessage;           ///< the server's own words about it
  bool changedRows = false;            ///< a statement without a result table ran
  unsigned long long rowsChanged = 0;  ///< rows those statements changed, in all
};

class SqlConsole {
 public:
  SqlConsole() = default;
  ~SqlConsole();
  SqlConsole(const SqlConsole&) = delete;
  SqlConsole& operator=(const SqlConsole&) = delete;

  /// Runs the statements of `typed` (see PrepareConsoleText and
  /// SplitStatements) in order, stopping at the first the server refuses;
  /// the ones before it stay in effect. Result() then holds the table of the
  /// last statement when it returned one, and nothing otherwise. Afterwards
  /// the console's session is put back as it started: the XA branches the
  /// run started rolled back, open work committed, table locks, the global
  /// read lock and named locks released, autocommit on, database "db", the
  /// program's character set and collation.
  ConsoleRun Run(std::string_view typed);

  const ConsoleResult& Result() const { return result; }

  /// Releases the shown result (a large one holds much memory).
  void ClearResult() { result.Clear(); }

  /// Closes the console's connection; the next run opens a new one. Must be
  /// called (or the console destroyed) before the database is closed.
  void Disconnect();

 private:
  bool Connect(std::string& errorText);
  bool RunStatement(const std::string& statement, ConsoleRun& run);
  void RestoreSession(bool onlyReads, const std::vector<std::string>& xaIds);

  MYSQL* connection = nullptr;
  ConsoleResult result;
};

/// The line under the results: how many rows are shown and how many the
/// statements changed. Empty after a failed run with nothing to say.
std::string ConsoleStatusText(const ConsoleRun& run, const ConsoleResult& result);

/// The message for a refused statement: "Unable to run query!", then the
/// server's message and the statement (shortened when long).
std::string ConsoleFailureText(const ConsoleRun& run);
