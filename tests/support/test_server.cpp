/*
 * Gives tests access to a MariaDB server by reading its client options, writing option files for
 * new databases and running outside tools through the shell. Paths are quoted on the way, and the
 * tools' exit status and output go back to the caller.
 */
#include "support/test_server.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "support/process.h"
#include "support/temp_folder.h"

std::string TestServerFolder() { return SKYFOLIO_TEST_SERVER_FOLDER; }

std::string TestServerClientOptions(const std::string& folder) { return ReadWholeFile(folder + "/client.cnf"); }

std::string TestServerPassword() {
  std::istringstream lines(TestServerClientOptions());
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind("password=", 0) == 0) return line.substr(9);
  // Reached when no line starts with "password=".
  return {};
}

std::string UniqueDatabaseName() {
  static std::atomic<int> counter{0};
  // The process id separates concurrent test processes, and the counter separates calls within
  // one.
  return "skyfolio_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

void WriteServerOptionFile(const std::string& path, const std::string& database, const std::string& extraSkyfolioLines,
                           const std::string& serverFolder) {
  std::ofstream out(path);
  // The copied options come first, since every line after the group header belongs to [skyfolio],
  // including the extra ones.
  out << TestServerClientOptions(serverFolder) << "[skyfolio]\n";
  if (!database.empty()) out << "database=" << database << "\n";
  out << extraSkyfolioLines;
}

int CreateCatalogueOnServer(const std::string& optionFile, std::string& output) {
  return RunCommand(std::string(SKYFOLIO_CREATE_TOOL_PATH) + " --server " + ShellQuote("--defaults-file=" + optionFile),
                    output);
}

int ControlServer(const std::string& command, const std::string& folder, std::string& output) {
  return RunCommand(std::string(SKYFOLIO_TEST_SERVER_SCRIPT) + " " + command + " " + ShellQuote(folder), output);
}

int AdminStatement(const std::string& sql, std::string& output, const std::string& folder) {
  // The client accepts --no-defaults only as its first option.
  return RunCommand("mariadb --no-defaults --user=root --batch --skip-column-names --socket=" +
                        ShellQuote(folder + "/server.sock") + " -e " + ShellQuote(sql),
                    output);
}
