// Creates a new, empty catalogue in a data folder, or on a MariaDB server:
//   skyfolio-create-catalogue DATA_FOLDER [SCHEMA_SQL]
//   skyfolio-create-catalogue --server [--defaults-file=FILE] [SCHEMA_SQL]
// The server and database come from the client option files (groups
// [client] and [skyfolio]; only FILE when given), as for the program itself.
// The schema defaults to schema.sql beside this program. A folder or
// database that already holds a catalogue is left untouched.

#include <cstdio>
#include <string>
#include <vector>

#include "db/catalogue_db.h"
#include "tool_support.h"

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
  std::string schemaPath = arguments.size() > schemaIndex ? arguments[schemaIndex] : DefaultSchemaPath();
  std::string schema;
  if (ReadSchema(schemaPath, schema) != 0) return 1;

  std::string errorText;
  if (server) {
    if (CreateServerCatalogue(optionFile, schema, errorText) != 0) {
      std::fprintf(stderr, "%s\n", errorText.c_str());
      return 1;
    }
    std::printf("Created a new catalogue on the database server.\n");
    return 0;
  }
  if (CreateCatalogue(arguments[0], schema, errorText) != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  std::printf("Created a new catalogue in '%s'.\n", arguments[0].c_str());
  return 0;
}
