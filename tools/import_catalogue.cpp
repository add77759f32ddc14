// Builds a new catalogue from an export made by skyfolio-export:
//   skyfolio-import DATA_FOLDER IN_FOLDER [SCHEMA_SQL]
// Every row keeps its id, so the pictures keep their names. A folder that
// already holds a catalogue is refused and left untouched. The schema
// defaults to schema.sql beside this program.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/folders.h"
#include "db/catalogue_db.h"
#include "transfer/catalogue_transfer.h"

namespace {

std::string OwnFolder() {
  char path[4096];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  return ApplicationFolderFromExecutable(std::string(path, static_cast<std::size_t>(length)));
}

// The process's one embedded server ends with CreateCatalogue, so the new
// catalogue is made in a child process and filled in this one.
int CreateInChild(const std::string& dataFolder, const std::string& schema) {
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child < 0) {
    std::perror("fork");
    return 1;
  }
  if (child == 0) {
    std::string errorText;
    int status = CreateCatalogue(dataFolder, schema, errorText);
    if (status != 0) std::fprintf(stderr, "%s\n", errorText.c_str());
    std::fflush(nullptr);
    ::_exit(status);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return 1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER IN_FOLDER [SCHEMA_SQL]\n", argv[0]);
    return 2;
  }
  std::string dataFolder = argv[1];
  std::string inFolder = argv[2];
  std::string errorText;
  if (CheckExportFolder(inFolder, errorText) != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  std::string schemaPath = argc == 4 ? argv[3] : JoinPath(OwnFolder(), "schema.sql");
  std::ifstream in(schemaPath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "Cannot read the schema '%s'.\n", schemaPath.c_str());
    return 1;
  }
  std::ostringstream schema;
  schema << in.rdbuf();
  if (CreateInChild(dataFolder, schema.str()) != 0) return 1;

  if (DbConnect(dataFolder, errorText) != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  ImportSummary summary;
  int status = ImportCatalogue(DbHandle(), dataFolder, inFolder, summary, errorText);
  DbClose();
  if (status != 0) {
    std::fprintf(stderr, "%s\nThe new catalogue in '%s' is incomplete; delete it before trying again.\n",
                 errorText.c_str(), dataFolder.c_str());
    return 1;
  }
  std::printf("Imported %ld images, %ld telescopes, %ld cameras, %ld settings rows and %ld pictures into '%s'.\n",
              summary.images, summary.scopes, summary.cameras, summary.settings, summary.pictures,
              dataFolder.c_str());
  return 0;
}
