// skyfolio-crash-driver DATA_FOLDER
// Opens a catalogue through the program's own database layer and runs the
// commands it reads from standard input, one per line, announcing each
// result on standard output as soon as the server has acknowledged it:
//   alter      adds the column crashCheck (default 7) to table image by
//              copying the whole table; prints ALTERED
//   insert N   inserts N image rows one statement at a time; prints the id
//              of each row the moment its insert returns
//   quit       (or the end of the input) closes the catalogue and ends
// Between commands it waits for the next one with the server running, so
// the crash-safety test can kill it at any point and then check that the
// catalogue opens again with everything that was acknowledged.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "db/catalogue_db.h"
#include "db/sql_text.h"

namespace {

int Alter() {
  // A copying rebuild is the change most at risk from a crash: the server
  // writes a new table and swaps it for the old one.
  if (DbExecute("alter table image add column crashCheck int not null default 7, algorithm=copy;") != 0) {
    std::fprintf(stderr, "alter failed: %s\n", mysql_error(DbHandle()));
    return 1;
  }
  std::printf("ALTERED\n");
  std::fflush(stdout);
  return 0;
}

int Insert(long count) {
  for (long n = 1; n <= count; ++n) {
    std::string name = "Crash row " + std::to_string(n);
    std::string sql = FormatSql(
        "insert into image(name,captureDate,catalogNumbers,type,fRatio,favorite,notes,phaseOfMoon,constellation) "
        "values ('%s','2024-03-09','%s','%s',%.1f,'%c','%s',%d,'%s');",
        {name, "NGC 5139", "Globular cluster", 8.0, 'Y', "\xCE\xA9 Cen's core", 50, "Cen"});
    if (DbExecute(sql) != 0) {
      std::fprintf(stderr, "insert %ld failed: %s\n", n, mysql_error(DbHandle()));
      return 1;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(mysql_insert_id(DbHandle())));
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
    return 2;
  }
  std::string errorText;
  if (DbConnect(argv[1], errorText) != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  std::printf("CONNECTED\n");
  std::fflush(stdout);

  int status = 0;
  std::string line;
  while (status == 0 && std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "alter") {
      status = Alter();
    } else if (command == "insert") {
      long count = 0;
      if (!(words >> count) || count < 0) {
        std::fprintf(stderr, "insert needs a row count\n");
        status = 2;
      } else {
        status = Insert(count);
      }
    } else if (command == "quit") {
      break;
    } else if (!command.empty()) {
      std::fprintf(stderr, "unknown command: %s\n", command.c_str());
      status = 2;
    }
  }
  DbClose();
  return status;
}
