// skyfolio-sql-probe DATA_FOLDER STATEMENT
// Prints each row of the statement's result, columns separated by tabs.

#include <cstdio>
#include <string>

#include "db/catalogue_db.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER STATEMENT\n", argv[0]);
    return 2;
  }
  std::string errorText;
  if (DbConnect(argv[1], errorText) != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  ResultSet result = DbQuery(argv[2]);
  int status = 0;
  // A statement without rows (an update, say) gives no result but no error.
  if (!result.IsValid() && mysql_errno(DbHandle()) != 0) {
    std::fprintf(stderr, "%s\n", mysql_error(DbHandle()));
    status = 1;
  }
  while (result.Next()) {
    for (unsigned i = 0; i < result.FieldCount(); ++i) {
      std::string_view text = result.Text(i);
      std::printf("%s%.*s", i ? "\t" : "", static_cast<int>(text.size()), text.data());
    }
    std::printf("\n");
  }
  DbClose();
  return status;
}
