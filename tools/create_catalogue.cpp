// Creates a new, empty catalogue in a data folder, or on a MariaDB server:
//   skyfolio-create-catalogue DATA_FOLDER [SCHEMA_SQL]
//   skyfolio-create-catalogue --server [--defaults-file=FILE] [SCHEMA_SQL]
// The server and database come from the client option files (groups
// [client] and [skyfolio]; only FILE when given), as for the program itself.
// The schema defaults to schema.sql beside this program. A folder or
// database that already holds a catalogue is left untouched.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/folders.h"
#include "db/catalogue_db.h"

namespace {

std::string OwnFolder() {
  char path[4096];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  return ApplicationFolderFromExecutable(std::string(path, static_cast<std::size_t>(length)));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  bool server = !arguments.empty() && arguments[0] == "--server";
  std::string optionFile;
  if (server) {
    arguments.erase(arguments.begin());
    const std::string prefix = "--defaults-file=";
    if (!arguments.empty() && arguments[0].compare(0, prefix.size(), prefix) == 0) {
      optionFile = arguments[0].substr(prefix.size());
      arguments.erase(arguments.begin());
    }
  }
  if (arguments.size() > (server ? 1u : 2u) || (!server && arguments.empty())) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER [SCHEMA_SQL]\n       %s --server [--defaults-file=FILE] [SCHEMA_SQL]\n",
                 argv[0], argv[0]);
    return 2;
  }
  std::size_t schemaIndex = server ? 0 : 1;
  std::string schemaPath =
      arguments.size() > schemaIndex ? arguments[schemaIndex] : JoinPath(OwnFolder(), "schema.sql");
  std::ifstream in(schemaPath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "Cannot read the schema '%s'.\n", schemaPath.c_str());
    return 1;
  }
  std::ostringstream schema;
  schema << in.rdbuf();

  std::string errorText;
  if (server) {
    if (CreateServerCatalogue(optionFile, schema.str(), errorText) != 0) {
      std::fprintf(stderr, "%s\n", errorText.c_str());
      return 1;
    }
    std::printf("Created a new catalogue on the database server.\n");
    return 0;
  }
  if (CreateCatalogue(arguments[0], schema.str(), errorText) != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  std::printf("Created a new catalogue in '%s'.\n", arguments[0].c_str());
  return 0;
}
