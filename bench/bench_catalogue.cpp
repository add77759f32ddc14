/*
 * Keeps the state behind one benchmark run: a temporary catalogue folder, the shared connection to
 * it, and a second catalogue on a server, made only when first asked for. OpenBenchCatalogue has
 * to come first, since the server's folder name is derived from the catalogue's. The fill
 * functions then compare the row count of table image with the size asked for and add or delete
 * just the difference, so successive benchmarks reuse each other's rows. CloseBenchCatalogue
 * undoes whatever was set up, going by which of the file-level variables are filled. The toolkit
 * and the star field files are function-level statics, made at first use and independent of the
 * catalogue.
 */
#include "bench_catalogue.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "app/skyfolio_app.h"
#include "db/catalogue_db.h"
#include "db/image_store.h"
#include "db/sql_text.h"
#include "support/process.h"
#include "support/temp_folder.h"
#include "support/test_pictures.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

std::string catalogueFolder;
// Filled as soon as a start is attempted, so a filled folder beside a null connection means that
// the attempt failed.
std::string serverFolder;
MYSQL* serverConnection = nullptr;

// Binding to port 0 lets the kernel pick an unused port, which getsockname then reads back. Gives
// 0 when either call fails.
int FreeLoopbackPort() {
  int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(descriptor);
  return port;
}

// Starts the tool directly rather than through a shell, so the folder is passed unquoted as one
// argument.
int RunCatalogueTool(const std::string& folder, std::string& errorText) {
  const char* tool = SKYFOLIO_CREATE_TOOL;
  std::vector<std::string> arguments = {tool, folder};
  std::vector<char*> argv;
  // The pointers lead into the strings of `arguments`, which must stay unchanged until the spawn
  // has returned.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, tool, nullptr, nullptr, argv.data(), environ) != 0) {
    errorText = std::string("cannot run ") + tool;
    return 1;
  }
  int status = 0;
  // The exit status means something only after a normal exit, so a tool ended by a signal is
  // caught by the check before it.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    errorText = std::string(tool) + " failed";
    return 1;
  }
  return 0;
}

// A second call would add every handler again (and say so on the log).
void AddImageHandlers() {
  static const bool added = [] {
    wxInitAllImageHandlers();
    return true;
  }();
  (void)added;
}

// -1 when no row came back, which keeps a failed query apart from an empty table's 0.
int ImageRowCount() {
  ResultSet result = DbQuery("select count(*) from image");
  return result.Next() ? result.Int(0) : -1;
}

}  // namespace

const std::string& BenchDataFolder() { return catalogueFolder; }

long RawStoreAndFetch(const std::string& sql) {
  MYSQL* connection = DbHandle();
  if (mysql_real_query(connection, sql.data(), sql.size()) != 0) return -1;
  MYSQL_RES* result = mysql_store_result(connection);
  // A statement that yields no result set, such as an update, also ends here with -1.
  if (!result) return -1;
  long fetched = 0;
  while (MYSQL_ROW row = mysql_fetch_row(result)) {
    // The values are otherwise unused; this keeps the compiler from dropping the work being timed.
    benchmark::DoNotOptimize(row);
    benchmark::DoNotOptimize(mysql_fetch_lengths(result));
    ++fetched;
  }
  mysql_free_result(result);
  return fetched;
}

int OpenBenchCatalogue(std::string& errorText) {
  const char* parent = std::getenv("SKYFOLIO_BENCH_DIR");
  std::string pattern = ((parent && *parent) ? fs::path(parent) : fs::temp_directory_path()) / "skyfolio-bench-XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable copy ending in a null.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) {
    errorText = "cannot create a folder like " + pattern;
    return 1;
  }
  // Recorded before the tool runs, so that CloseBenchCatalogue removes the folder even when the
  // tool fails.
  catalogueFolder = buffer.data();
  if (RunCatalogueTool(catalogueFolder, errorText) != 0) return 1;
  return DbConnect(catalogueFolder, errorText);
}

MYSQL* BenchServerConnection(std::string& errorText) {
  if (serverConnection) return serverConnection;
  // A failed start is not tried again: later calls get this error until CloseBenchCatalogue clears
  // the folder.
  if (!serverFolder.empty()) {
    errorText = "the benchmark's server did not start before";
    return nullptr;
  }
  serverFolder = catalogueFolder + "-server";
  const std::string script = ShellQuote(SKYFOLIO_TEST_SERVER_SCRIPT);
  std::string output;
  if (RunCommand("SKYFOLIO_TEST_SERVER_PORT=" + std::to_string(FreeLoopbackPort()) + " " + script + " start " +
                     ShellQuote(serverFolder),
                 output) != 0) {
    errorText = "cannot start a MariaDB server in " + serverFolder + ": " + output;
    return nullptr;
  }
  const std::string optionFile = serverFolder + "/client.cnf";
  if (RunCommand(ShellQuote(SKYFOLIO_CREATE_TOOL) + " --server " + ShellQuote("--defaults-file=" + optionFile),
                 output) != 0) {
    errorText = "the catalogue tool failed on the server: " + output;
    return nullptr;
  }
  serverConnection = DbOpenServerConnection(optionFile, errorText);
  return serverConnection;
}

void CloseBenchCatalogue() {
  // The connection goes first, while its server still runs; likewise DbClose below comes before
  // the catalogue's folder is removed.
  if (serverConnection) mysql_close(serverConnection);
  serverConnection = nullptr;
  if (!serverFolder.empty()) {
    std::string output;
    RunCommand(ShellQuote(SKYFOLIO_TEST_SERVER_SCRIPT) + " stop " + ShellQuote(serverFolder), output);
    std::error_code error;
    fs::remove_all(serverFolder, error);
    serverFolder.clear();
  }
  DbClose();
  std::error_code error;
  if (!catalogueFolder.empty()) fs::remove_all(catalogueFolder, error);
  catalogueFolder.clear();
}

int FillImageRows(int rows) {
  int count = ImageRowCount();
  if (count < 0) return 1;
  if (count > rows) {
    // With 100,000 rows present and 10,000 wanted, the 90,000 highest ids go.
    return DbExecute(FormatSql("delete from image order by id desc limit %d", {count - rows}));
  }
  if (count == rows) return 0;
  // One transaction: a durable commit per row would make a large fill take minutes.
  if (DbExecute("start transaction") != 0) return 1;
  // Serials carry on from the row count: from 10,000 to 100,000 rows, the first one added is
  // 10,001.
  for (int serial = count + 1; serial <= rows; ++serial) {
    ImageRecord record = RealisticImage(serial);
    if (ImageInsert(record) != 0) {
      DbExecute("rollback");
      return 1;
    }
  }
  return DbExecute("commit");
}

// Each row is computed from its sequence number alone; the doubled percent signs come out of
// FormatSql as single ones, and elt counts from 1. Number 20 gives 'Bode 20' (20 % 13 = 7, the
// eighth name), a date 700 days after 2013-01-01, 'IC 20', type 'Galaxy', a favourite, in 'Cyg'.
// Both ends of the range are included.
std::string SequenceRowsStatement(int first, int last) {
  // Varied enough for every filter of the list to select a share of the
  // rows: ten types (two of them starting "Galaxy"), twelve years of
  // dates, six constellations, one favourite in ten, names that seldom hold
  // "Veil" and keywords that seldom hold "comet".
  return FormatSql(
      "insert into image(name, captureDate, catalogNumbers, type, scope, aperture, focalLength, fRatio, camera, "
      "filter, keywords, favorite, exposure, notes, phaseOfMoon, constellation) "
      "select concat(elt(1 + seq %% 13, 'Andromeda', 'Orion', 'Veil', 'Horsehead', 'Pleiades', 'Whirlpool', 'Crab', "
      "'Bode', 'Cigar', 'Eagle', 'Lagoon', 'Trifid', 'Sombrero'), ' ', seq %% 997), "
      "'2013-01-01' + interval (seq * 7919) %% 4380 day, concat(elt(1 + seq %% 3, 'M ', 'NGC ', 'IC '), seq %% 7840), "
      "elt(1 + seq %% 10, 'Galaxy', 'Emission Nebula', 'Open Cluster', 'Planet', 'Comet', 'Galaxy Cluster', "
      "'Globular Cluster', 'Moon', 'Star Field', 'Planetary Nebula'), 'Celestron 8', 203, 2032, 10.0, 'ZWO ASI294', "
      "'L', concat('session ', seq %% 500, if(seq %% 101 = 0, ' comet', ' mosaic')), if(seq %% 10 = 0, 'Y', 'N'), "
      "'60x120s', '', seq %% 28, elt(1 + seq %% 6, 'And', 'Ori', 'Cyg', 'Tau', 'UMa', 'Vir') "
      "from seq_%d_to_%d",
      {first, last});
}

int FillImageRowsBySequence(int rows) {
  int count = ImageRowCount();
  if (count < 0) return 1;
  if (count > rows) {
    return DbExecute(FormatSql("delete from image order by id desc limit %d", {count - rows}));
  }
  // A statement per 50,000 rows: one statement for all of a million rows
  // made the embedded server's memory grow by gigabytes.
  constexpr int kRowsPerStatement = 50000;
  // From 0 to 120,000 rows the ranges are 1-50,000, 50,001-100,000 and 100,001-120,000, the last
  // cut short by std::min. No transaction spans them: after a failure the next call counts what is
  // there and goes on from it.
  for (int first = count + 1; first <= rows; first += kRowsPerStatement) {
    if (DbExecute(SequenceRowsStatement(first, std::min(rows, first + kRowsPerStatement - 1))) != 0) return 1;
  }
  return 0;
}

int CreateBenchCatalogue(const std::string& folder, std::string& errorText) {
  return RunCatalogueTool(folder, errorText);
}

std::vector<int> ImageIds() {
  std::vector<int> ids;
  // Without an order by, the ids come in whatever order the server reads them.
  ResultSet result = DbQuery("select id from image");
  while (result.Next()) ids.push_back(result.Int(0));
  return ids;
}

bool StartBenchToolkit() {
  // The outcome is kept, so a failed start is not repeated and each later call returns false too.
  static const bool started = [] {
    // Static because the toolkit goes on using these after wxEntryStart has returned.
    static int argc = 1;
    static char name[] = "skyfolio_bench";
    static char* argv[] = {name, nullptr};
    // Set before wxEntryStart, which would otherwise look for an application object of its own.
    wxApp::SetInstance(new SkyfolioApp);
    if (!wxEntryStart(argc, argv)) return false;
    AddImageHandlers();
    wxGetApp().MeasureCharUnit();
    return true;
  }();
  return started;
}

const std::string& BenchStarFieldFile(const std::string& extension) {
  // Generating 24 megapixels takes longer than most benchmarks: one field,
  // written once per format, serves them all.
  // The field is kept only until both formats are written: a 72 MB buffer
  // held all along would change what the allocator does for the others.
  static TempFolder folder;
  static std::string jpg, png;
  static wxImage field;
  // Any extension other than "jpg" shares the PNG's slot.
  std::string& path = extension == "jpg" ? jpg : png;
  if (path.empty()) {
    AddImageHandlers();
    // Asking for "jpg" and then "png" generates the field once; the second write releases it, and
    // later calls return the stored paths.
    if (!field.IsOk()) field = StarField(6000, 4000, 11);
    path = folder.Join("field." + extension);
    WriteTestPicture(field, path);
    if (!jpg.empty() && !png.empty()) field = wxImage();
  }
  return path;
}
