// Builds a new catalogue from an export made by skyfolio-export:
//   skyfolio-import DATA_FOLDER IN_FOLDER [SCHEMA_SQL]
// Every row keeps its id, so the pictures keep their names. A folder that
// already holds a catalogue is refused and left untouched. The schema
// defaults to schema.sql beside this program; the new catalogue is then
// brought up to this release's tables by SkyfolioUpdate.sql beside it, as
// the program's first start would, so an export of them has its tables.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "db/catalogue_db.h"
#include "db/update_script.h"
#include "tool_support.h"
#include "transfer/catalogue_transfer.h"
#include "transfer/transfer_formats.h"

namespace {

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
  // Read once: the import takes the same document.
  JsonValue document;
  if (CheckExportFolder(inFolder, document, errorText) != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  std::string schema;
  if (ReadSchema(argc == 4 ? argv[3] : DefaultSchemaPath(), schema) != 0) return 1;
  if (CreateInChild(dataFolder, schema) != 0) return 1;

  if (DbConnect(dataFolder, errorText) != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  if (RunUpdateScript(DefaultUpdateScriptPath()) != 0) {
    std::fprintf(stderr,
                 "Cannot bring the new catalogue in '%s' up to date with '%s'; delete it before trying again.\n",
                 dataFolder.c_str(), DefaultUpdateScriptPath().c_str());
    DbClose();
    return 1;
  }
  ImportSummary summary;
  int status = ImportCatalogue(DbHandle(), dataFolder, inFolder, document, summary, errorText);
  DbClose();
  if (status != 0) {
    std::fprintf(stderr, "%s\nThe new catalogue in '%s' is incomplete; delete it before trying again.\n",
                 errorText.c_str(), dataFolder.c_str());
    return 1;
  }
  std::printf("Imported %ld images, %ld telescopes, %ld cameras, %ld settings rows and %ld pictures into '%s'.\n",
              summary.images, summary.scopes, summary.cameras, summary.settings, summary.pictures, dataFolder.c_str());
  return 0;
}
