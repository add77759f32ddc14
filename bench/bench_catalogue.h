#pragma once
/// The catalogue that benchmarks run against. The embedded server starts once
/// per process, so there is one catalogue: made by the catalogue tool in a
/// fresh folder, connected once, and grown or trimmed to the size each
/// benchmark asks for.

#include <random>
#include <string>
#include <vector>

#include "db/catalogue_db.h"
#include "db/image_record.h"
#include "support/image_rows.h"

/// Catalogue sizes, in image rows, that every benchmark runs at, smallest first.
inline constexpr int kBenchCatalogueSizes[] = {10000, 100000};

/// Makes the catalogue and connects to it. The folder is made under
/// $SKYFOLIO_BENCH_DIR, or under the system's temporary folder. 0 or 1.
int OpenBenchCatalogue(std::string& errorText);

/// The catalogue's data folder ("" before OpenBenchCatalogue).
const std::string& BenchDataFolder();

/// The peer every benchmark of a statement is set beside: the statement
/// through the client library alone on the shared connection — query, store
/// the whole result, fetch every row with its lengths, free. Returns the row
/// count, or -1 when the statement failed.
long RawStoreAndFetch(const std::string& sql);

/// Disconnects and removes the catalogue's folder; stops the server of
/// BenchServerConnection if it was started.
void CloseBenchCatalogue();

/// A connection to the same kind of catalogue on a MariaDB server over the
/// loopback interface: at the first call a server of the benchmark's own is
/// made and started (the tests' server script), the catalogue tool creates
/// the catalogue there, and the connection is opened with the program's
/// options. Null with `errorText` when any of it fails.
MYSQL* BenchServerConnection(std::string& errorText);

/// Makes table `image` hold exactly `rows` rows: the missing ones are added
/// through ImageInsert in one transaction (realistic rows, the same for the
/// same position whatever the order of the calls), surplus ones are deleted
/// newest first. 0 or 1.
int FillImageRows(int rows);

/// As FillImageRows, but the missing rows are added by statements over
/// the server's sequence table: plain rows without pictures, for the
/// catalogues of a million rows that an insert per row would take too long
/// to make.
int FillImageRowsBySequence(int rows);

/// Makes a new, empty catalogue in `folder` with the catalogue tool,
/// without connecting. 0 or 1 with `errorText`.
int CreateBenchCatalogue(const std::string& folder, std::string& errorText);

/// The ids of the rows of table `image`.
std::vector<int> ImageIds();

/// Starts the toolkit once per process with the program's own application
/// object, as the program does (the allocator is already set by main); false
/// without a display. Every benchmark of a window calls it.
bool StartBenchToolkit();

/// The path of a 6000×4000 star field saved once per process in the format
/// `extension` names ("jpg" or "png"), in a folder removed at exit.
const std::string& BenchStarFieldFile(const std::string& extension);
