#pragma once
/// Test helper: the MariaDB server that the server-mode tests share. The
/// ctest fixture starts it (mariadb_test_server.sh) in a folder of the build
/// tree; tests make a database of their own on it.

#include <string>

/// The server's folder: its socket, data and client.cnf.
std::string TestServerFolder();

/// The [client] options of the server's test user, password included.
std::string TestServerClientOptions(const std::string& folder = TestServerFolder());

/// The test user's password, for the checks that it never leaks.
std::string TestServerPassword();

/// A database name no other test process uses.
std::string UniqueDatabaseName();

/// Writes `path`: the test user's [client] options and a [skyfolio] group
/// naming `database` (none when empty), plus `extraSkyfolioLines`.
void WriteServerOptionFile(const std::string& path, const std::string& database,
                           const std::string& extraSkyfolioLines = "",
                           const std::string& serverFolder = TestServerFolder());

/// Creates a catalogue with the catalogue tool in the database `optionFile`
/// names; 0 or the tool's status, with its output.
int CreateCatalogueOnServer(const std::string& optionFile, std::string& output);

/// Runs the server script on a server folder: "start" makes a new server
/// there, "restart" stops and starts it (every connection to it breaks),
/// "stop" ends it. The shared server is the fixture's: a test that stops or
/// restarts a server makes its own.
int ControlServer(const std::string& command, const std::string& folder, std::string& output);

/// Runs one statement as the server's administrator (outside the program's
/// connection); returns the client's status and output.
int AdminStatement(const std::string& sql, std::string& output,
                   const std::string& folder = TestServerFolder());
