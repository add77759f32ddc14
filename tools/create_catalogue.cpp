// Creates a new, empty catalogue in a data folder:
//   skyfolio-create-catalogue DATA_FOLDER [SCHEMA_SQL]
// The schema defaults to schema.sql beside this program. A folder that
// already holds a catalogue is left untouched.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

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
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER [SCHEMA_SQL]\n", argv[0]);
    return 2;
  }
  std::string schemaPath = argc == 3 ? argv[2] : JoinPath(OwnFolder(), "schema.sql");
  std::ifstream in(schemaPath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "Cannot read the schema '%s'.\n", schemaPath.c_str());
    return 1;
  }
  std::ostringstream schema;
  schema << in.rdbuf();

  std::string errorText;
  if (CreateCatalogue(argv[1], schema.str(), errorText) != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  std::printf("Created a new catalogue in '%s'.\n", argv[1]);
  return 0;
}
