/*
 * Locates the SQL files by the running executable's own path, not the working directory, and loads
 * a schema whole into memory.
 */
#include "tool_support.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/folders.h"

namespace {

std::string OwnFolder() {
  char path[4096];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink adds no terminating null, so the string below is built from the length; on failure
  // the working directory stands in.
  if (length <= 0) return ".";
  return ApplicationFolderFromExecutable(std::string(path, static_cast<std::size_t>(length)));
}

}  // namespace

std::string DefaultSchemaPath() { return JoinPath(OwnFolder(), "schema.sql"); }

std::string DefaultUpdateScriptPath() { return JoinPath(OwnFolder(), "SkyfolioUpdate.sql"); }

int ReadSchema(const std::string& path, std::string& schema) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "Cannot read the schema '%s'.\n", path.c_str());
    return 1;
  }
  std::ostringstream content;
  // An empty file yields an empty schema and still returns 0.
  content << in.rdbuf();
  schema = content.str();
  return 0;
}
