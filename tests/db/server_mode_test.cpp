// The catalogue on a real MariaDB server: connection, the catalogue tool,
// failures of the connection, edits of rows deleted elsewhere, and two
// workstations writing at once.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/init.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/folders.h"
#include "base/log.h"
#include "controls/picture_rules.h"
#include "db/catalogue_db.h"
#include "db/image_store.h"
#include "main/image_files.h"
#include "support/image_rows.h"
#include "support/process.h"
#include "support/temp_catalogue.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace fs = std::filesystem;

namespace {

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// A database of its own on the shared test server, made the way an
// administrator would, with an option file naming it.
struct ServerDatabase {
  explicit ServerDatabase(const TempFolder& folder, const std::string& extraLines = "")
      : name(UniqueDatabaseName()), optionFile(folder.Join("client.cnf")) {
    WriteServerOptionFile(optionFile, name, extraLines);
    std::string output;
    EXPECT_EQ(AdminStatement("create database " + name, output), 0) << output;
  }
  ~ServerDatabase() {
    std::string output;
    AdminStatement("drop database if exists " + name, output);
  }
  CatalogueLocation Location(const std::string& dataFolder) const {
    CatalogueLocation location;
    location.dataFolder = dataFolder;
    location.server = true;
    location.optionFile = optionFile;
    return location;
  }
  std::string name;
  std::string optionFile;
};

TEST(ServerMode, ConnectsThroughTheOptionFileAndLeavesTheDataFolderAlone) {
  TempFolder folder;
  ServerDatabase database(folder);
  std::string output;
  ASSERT_EQ(CreateCatalogueOnServer(database.optionFile, output), 0) << output;
  fs::create_directory(folder.Join("pictures"));

  std::string errorText;
  ASSERT_EQ(DbConnect(database.Location(folder.Join("pictures")), errorText), 0) << errorText;
  EXPECT_TRUE(DbIsServerMode());
  EXPECT_EQ(QueryValue("select database()"), database.name);
  EXPECT_EQ(DbCatalogueDatabase(), database.name);
  EXPECT_EQ(QueryValue("select current_user()"), "skyfolio@localhost");
  EXPECT_EQ(QueryValue("select @@character_set_connection"), "utf8mb4");
  EXPECT_EQ(QueryValue("select @@collation_connection"), "utf8mb4_uca1400_as_ci");
  EXPECT_EQ(QueryValue("select count(*) from settings where name='constellation'"), "88");
  // Neither catalogue files nor the lock of the embedded mode.
  EXPECT_TRUE(fs::is_empty(folder.Join("pictures")));

  // A further connection, as the SQL console keeps, sees the same catalogue.
  MYSQL* further = DbOpenSideConnection(errorText);
  ASSERT_NE(further, nullptr) << errorText;
  ASSERT_EQ(mysql_query(further, "insert into scope(description) values ('seen by both')"), 0);
  mysql_close(further);
  EXPECT_EQ(QueryValue("select count(*) from scope where description='seen by both'"), "1");
  DbClose();
}

TEST(ServerMode, TheCatalogueToolCreatesOnceAndRefusesAfterwards) {
  TempFolder folder;
  ServerDatabase database(folder);
  std::string output;
  ASSERT_EQ(CreateCatalogueOnServer(database.optionFile, output), 0) << output;
  EXPECT_NE(CreateCatalogueOnServer(database.optionFile, output), 0);
  EXPECT_NE(output.find("already holds a catalogue"), std::string::npos) << output;

  // One table of the catalogue is enough to refuse: nothing is mixed into it.
  ServerDatabase partial(folder);
  ASSERT_EQ(AdminStatement("create table " + partial.name + ".image (id int)", output), 0) << output;
  EXPECT_NE(CreateCatalogueOnServer(partial.optionFile, output), 0);
  EXPECT_NE(output.find("already holds a catalogue"), std::string::npos) << output;
  ASSERT_EQ(AdminStatement("select count(*) from information_schema.tables where table_schema='" + partial.name + "'",
                           output),
            0);
  EXPECT_EQ(Trimmed(output), "1");

  // A database that is not there is the administrator's to create.
  TempFolder other;
  WriteServerOptionFile(other.Join("client.cnf"), "skyfolio_test_missing_database");
  EXPECT_NE(CreateCatalogueOnServer(other.Join("client.cnf"), output), 0);
  EXPECT_NE(output.find("Unknown database"), std::string::npos) << output;
}

TEST(ServerMode, AskedForTlsAServerWithoutItIsRefused) {
  // The library makes no TLS connections and would go on in clear.
  TempFolder folder;
  ServerDatabase database(folder, "ssl-ca=/etc/ssl/certs/ca-certificates.crt\n");
  std::string errorText;
  EXPECT_EQ(DbConnect(database.Location(folder.Path()), errorText), 1);
  EXPECT_NE(errorText.find("encrypted"), std::string::npos) << errorText;
  EXPECT_NE(errorText.find("ssl-ca"), std::string::npos) << errorText;
  EXPECT_FALSE(DbIsConnected());
}

TEST(ServerMode, ADatabaseWithoutACatalogueIsRefusedWithAClearMessage) {
  TempFolder folder;
  ServerDatabase database(folder);
  std::string errorText;
  EXPECT_EQ(DbConnect(database.Location(folder.Path()), errorText), 1);
  EXPECT_NE(errorText.find("holds no catalogue"), std::string::npos) << errorText;
  EXPECT_NE(errorText.find(database.name), std::string::npos) << errorText;
  EXPECT_FALSE(DbIsConnected());
}

TEST(ServerMode, ServerVersions) {
  struct Case {
    const char* info;
    unsigned long version;
    bool accepted;
  } cases[] = {
      {"10.11.6-MariaDB-0+deb12u1", 101106, true},
      {"11.4.2-MariaDB", 110402, true},
      {"10.10.7-MariaDB", 101007, true},
      {"10.9.8-MariaDB", 100908, false},
      {"10.5.23-MariaDB-0+deb11u1", 100523, false},
      {"8.0.36", 80036, false},  // MySQL lacks the collation whatever its number
  };
  for (const Case& c : cases) {
    std::string problem = ServerVersionProblem(c.info, c.version);
    EXPECT_EQ(problem.empty(), c.accepted) << c.info;
    if (!c.accepted) {
      EXPECT_NE(problem.find(c.info), std::string::npos) << problem;
      EXPECT_NE(problem.find("MariaDB 10.10 or later"), std::string::npos) << problem;
    }
  }
}

// Listens on a loopback port and never answers: a server that hangs.
class SilentListener {
 public:
  SilentListener() {
    descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(descriptor, 4) != 0 ||
        ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "cannot listen on the loopback interface";
    port = ntohs(address.sin_port);
  }
  ~SilentListener() { ::close(descriptor); }
  int port = 0;

 private:
  int descriptor = -1;
};

TEST(ServerMode, AnUnreachableServerFailsWithinTheConnectTimeout) {
  SilentListener silent;
  struct Case {
    const char* what;
    std::string skyfolioGroup;
    const char* message;
  } cases[] = {
      {"no server on the socket", "socket=/nonexistent/skyfolio.sock\n", "Can't connect"},
      {"a server that never answers", "host=127.0.0.1\nport=" + std::to_string(silent.port) + "\n", ""},
  };
  for (const Case& c : cases) {
    // Each case in a process of its own: the embedded library starts once.
    TempFolder folder;
    std::string optionFile = folder.Join("client.cnf");
    WriteServerOptionFile(optionFile, "db", c.skyfolioGroup);
    std::string output;
    auto start = std::chrono::steady_clock::now();
    int status = RunCommand(
        std::string(SKYFOLIO_SERVER_WRITER) + " " + ShellQuote(optionFile) + " " + ShellQuote(folder.Path()) + " x 1",
        output);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(status, 1) << c.what << ": " << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << c.what << ": " << output;
    EXPECT_LT(seconds, kServerConnectTimeoutSeconds + 5.0) << c.what;
    EXPECT_EQ(output.find(TestServerPassword()), std::string::npos) << c.what << ": " << output;
  }
}

TEST(ServerMode, AnEditOfARowDeletedElsewhereSaysSo) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  ImageRecord kept = SampleImage();
  ImageRecord doomed = SampleImage();
  ASSERT_EQ(ImageInsert(kept), 0);
  ASSERT_EQ(ImageInsert(doomed), 0);

  // Another workstation deletes one row.
  std::string errorText;
  MYSQL* other = DbOpenSideConnection(errorText);
  ASSERT_NE(other, nullptr) << errorText;
  std::string sql = "delete from image where id=" + std::to_string(doomed.id);
  ASSERT_EQ(mysql_query(other, sql.c_str()), 0);
  mysql_close(other);

  doomed.notes = "edited after the delete";
  EXPECT_EQ(ImageUpdate(doomed), kDbRowGone);
  EXPECT_EQ(QueryValue("select count(*) from image where id=" + std::to_string(doomed.id)), "0");
  kept.notes = "edited";
  EXPECT_EQ(ImageUpdate(kept), 0);
  EXPECT_EQ(QueryValue("select notes from image where id=" + std::to_string(kept.id)), "edited");
}

TEST(ServerMode, TwoWorkstationsInsertingAtOnceKeepEveryRowAndPicture) {
  TempFolder folder;
  ServerDatabase database(folder);
  std::string output;
  ASSERT_EQ(CreateCatalogueOnServer(database.optionFile, output), 0) << output;
  const int perWriter = 150;
  std::string writer = std::string(SKYFOLIO_SERVER_WRITER) + " " + ShellQuote(database.optionFile) + " " +
                       ShellQuote(folder.Path()) + " ";
  std::string both = "(" + writer + "first " + std::to_string(perWriter) + " & a=$!; " + writer + "second " +
                     std::to_string(perWriter) + " & b=$!; wait $a && wait $b)";
  ASSERT_EQ(RunCommand(both, output), 0) << output;

  std::string errorText;
  ASSERT_EQ(DbConnect(database.Location(folder.Path()), errorText), 0) << errorText;
  EXPECT_EQ(QueryValue("select count(*) from image"), std::to_string(2 * perWriter));
  EXPECT_EQ(QueryValue("select count(distinct name) from image"), std::to_string(2 * perWriter));
  EXPECT_EQ(QueryValue("select count(*) from image where name like 'first %'"), std::to_string(perWriter));

  wxInitializer toolkit;
  wxImage::AddHandler(new wxPNGHandler);
  ResultSet ids = DbQuery("select id from image");
  std::set<std::string> expected;
  while (ids.Next()) {
    int id = ids.Int(0);
    std::string path = ImageFilePath(folder.Path(), id);
    expected.insert(fs::path(path).filename().string());
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) << path;
    EXPECT_EQ(picture.GetWidth(), 1 + id % 100) << path;
  }
  std::set<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.Join("Images")))
    found.insert(entry.path().filename().string());
  EXPECT_EQ(found, expected) << "pictures missing, extra or left half-written";
  DbClose();
}

// A server of the test's own, which it may stop and restart.
class OwnServer {
 public:
  OwnServer() {
    char pattern[] = "/tmp/skyfolio-server-XXXXXX";
    if (!::mkdtemp(pattern)) {
      ADD_FAILURE() << "cannot create a folder for the server";
      return;
    }
    folder = pattern;
    std::string output;
    started = ControlServer("start", folder, output) == 0;
    EXPECT_TRUE(started) << output;
  }
  ~OwnServer() {
    std::string output;
    ControlServer("stop", folder, output);
    std::error_code error;
    fs::remove_all(folder, error);
  }
  void Run(const std::string& command) {
    std::string output;
    ASSERT_EQ(ControlServer(command, folder, output), 0) << output;
  }
  std::string folder;
  bool started = false;
};

TEST(ServerMode, ARestartedServerIsReconnectedAndNoChangeIsSentTwice) {
  OwnServer server;
  ASSERT_TRUE(server.started);
  TempFolder folder;
  std::string optionFile = folder.Join("client.cnf");
  WriteServerOptionFile(optionFile, "", "", server.folder);
  std::string output;
  ASSERT_EQ(CreateCatalogueOnServer(optionFile, output), 0) << output;  // in "db"

  ASSERT_TRUE(LogOpen(folder.Join("Skyfolio.log")));
  std::vector<std::string> notices;
  DbSetConnectionNoticeHandler([&notices](const std::string& text) { notices.push_back(text); });
  CatalogueLocation location;
  location.dataFolder = folder.Path();
  location.server = true;
  location.optionFile = optionFile;
  std::string errorText;
  ASSERT_EQ(DbConnect(location, errorText), 0) << errorText;
  ImageRecord first = SampleImage();
  ASSERT_EQ(ImageInsert(first), 0);

  // A read after a restart comes back on a new connection, unnoticed.
  server.Run("restart");
  EXPECT_EQ(QueryValue("select count(*) from image"), "1");
  EXPECT_EQ(DbLastOutcome(), DbOutcome::Done);
  EXPECT_TRUE(notices.empty());

  // A change after a restart is reported and never sent again on its own.
  server.Run("restart");
  ImageRecord second = SampleImage();
  EXPECT_EQ(ImageInsert(second), 1);
  EXPECT_EQ(DbLastOutcome(), DbOutcome::WriteOutcomeUnknown);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], kWriteOutcomeUnknownNotice);
  EXPECT_EQ(QueryValue("select count(*) from image"), "1");
  ASSERT_EQ(ImageInsert(second), 0) << "the connection was not made again";
  EXPECT_EQ(QueryValue("select count(*) from image"), "2");

  // A server that stays away: said once, tried again at every action.
  server.Run("stop");
  notices.clear();
  EXPECT_EQ(ImageDelete(first.id), 1);
  EXPECT_EQ(DbLastOutcome(), DbOutcome::WriteOutcomeUnknown);
  EXPECT_EQ(QueryValue("select count(*) from image"), "<none>");
  EXPECT_EQ(DbLastOutcome(), DbOutcome::NotSent);
  EXPECT_EQ(ImageInsert(second), 1);
  EXPECT_EQ(DbLastOutcome(), DbOutcome::NotSent);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find(kConnectionDownNotice), std::string::npos) << notices[0];

  server.Run("restart");
  EXPECT_EQ(QueryValue("select count(*) from image"), "2");
  EXPECT_EQ(DbLastOutcome(), DbOutcome::Done);
  DbClose();
  DbSetConnectionNoticeHandler(nullptr);
  LogClose();

  std::string log = ReadWholeFile(folder.Join("Skyfolio.log"));
  EXPECT_NE(log.find("The connection to the database was lost"), std::string::npos) << log;
  EXPECT_NE(log.find("The database connection was made again."), std::string::npos) << log;
  EXPECT_EQ(log.find(TestServerPassword()), std::string::npos) << log;
}

// A catalogue on a server of the test's own, with the connection's notices
// collected.
class OwnServerCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.started);
    optionFile = folder.Join("client.cnf");
    WriteServerOptionFile(optionFile, "", "", server.folder);
    std::string output;
    ASSERT_EQ(CreateCatalogueOnServer(optionFile, output), 0) << output;  // in "db"
    ASSERT_TRUE(LogOpen(folder.Join("Skyfolio.log")));
    DbSetConnectionNoticeHandler([this](const std::string& text) { notices.push_back(text); });
  }
  void TearDown() override {
    DbClose();
    DbSetConnectionNoticeHandler(nullptr);
    LogClose();
  }
  void Connect() {
    CatalogueLocation location;
    location.dataFolder = folder.Path();
    location.server = true;
    location.optionFile = optionFile;
    std::string errorText;
    ASSERT_EQ(DbConnect(location, errorText), 0) << errorText;
  }
  pid_t ServerProcess() const { return static_cast<pid_t>(std::stoi(ReadWholeFile(server.folder + "/server.pid"))); }

  OwnServer server;
  TempFolder folder;
  std::string optionFile;
  std::vector<std::string> notices;
};

using LostCommit = OwnServerCatalogue;

TEST_F(LostCommit, KeepsThePictureAndSaysSoOnce) {
  Connect();
  ImageRecord record = SampleImage();
  std::string picturePath;
  PictureWriter writer = [&](const std::string& path, std::string&) {
    picturePath = path;
    std::ofstream(path) << "picture";
    // The server goes away after the row was sent and before the commit:
    // every answer to the commit is lost with the connection.
    std::string output;
    EXPECT_EQ(ControlServer("restart", server.folder, output), 0) << output;
    return true;
  };
  std::string reason;
  EXPECT_EQ(StoreImageWithPicture(record, folder.Path(), writer, reason), StoreOutcome::kOutcomeUnknown);
  EXPECT_EQ(DbLastOutcome(), DbOutcome::Done) << "the row's presence was read on the new connection";
  ASSERT_FALSE(picturePath.empty());
  EXPECT_TRUE(fs::exists(picturePath)) << "the picture of a row that may be stored was removed";
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], kWriteOutcomeUnknownNotice);
  // Here the restart ended the transaction: the kept picture has no row, and
  // the reason the caller logs names it.
  EXPECT_EQ(QueryValue("select count(*) from image"), "0");
  EXPECT_NE(reason.find("picture without a row"), std::string::npos) << reason;
  EXPECT_NE(reason.find(picturePath), std::string::npos) << reason;
}

// Sends SIGCONT to a stopped server when the test is done with it, or after
// a minute whatever happens, so a statement that waits without limit ends
// the test (failing it) instead of the suite.
class StoppedServer {
 public:
  explicit StoppedServer(pid_t pid)
      : pid(pid), watchdog([this] {
          std::unique_lock<std::mutex> lock(mutex);
          ended.wait_for(lock, std::chrono::seconds(60), [this] { return done; });
          ::kill(this->pid, SIGCONT);
        }) {
    ::kill(pid, SIGSTOP);
    // The signal only marks the server; on a busy machine it can still
    // answer a statement before it stops. Wait until the kernel says it has.
    for (int i = 0; i < 500 && !Stopped(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~StoppedServer() { Resume(); }
  void Resume() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      done = true;
    }
    ended.notify_all();
    if (watchdog.joinable()) watchdog.join();
  }

 private:
  // Every thread of the server, not only its first: the one that would
  // answer may be any of them.
  bool Stopped() const {
    std::error_code error;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
      // The state is the first field after the parenthesised name.
      const std::string stat = ReadWholeFile((task.path() / "stat").string());
      const std::size_t close = stat.rfind(')');
      if (close == std::string::npos || close + 2 >= stat.size()) continue;
      if (stat[close + 2] != 'T' && stat[close + 2] != 't') return false;
    }
    return !error;
  }

  pid_t pid;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::thread watchdog;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using SilentServer = OwnServerCatalogue;

TEST_F(SilentServer, AStatementItNeverAnswersCountsAsALostConnection) {
  const unsigned timeout = 2;
  DbSetStatementTimeout(timeout);
  Connect();
  // Time enough for the wait and one failed attempt to connect again; far
  // below the watchdog's minute.
  const double limit = timeout + kServerConnectTimeoutSeconds + 10.0;
  {
    StoppedServer stopped(ServerProcess());
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(QueryValue("select count(*) from image"), "<none>");
    EXPECT_EQ(DbLastOutcome(), DbOutcome::ConnectionLost);
    EXPECT_LT(SecondsSince(start), limit) << "a read waited for the server without limit";
  }
  EXPECT_EQ(QueryValue("select count(*) from image"), "0") << "the connection was not made again";
  notices.clear();
  {
    StoppedServer stopped(ServerProcess());
    auto start = std::chrono::steady_clock::now();
    ImageRecord record = SampleImage();
    EXPECT_EQ(ImageInsert(record), 1);
    EXPECT_EQ(DbLastOutcome(), DbOutcome::WriteOutcomeUnknown);
    EXPECT_LT(SecondsSince(start), limit) << "a change waited for the server without limit";
  }
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices[0].rfind(kWriteOutcomeUnknownNotice, 0), 0u) << notices[0];
  EXPECT_EQ(QueryValue("select 1"), "1");
  DbSetStatementTimeout(kServerStatementTimeoutSeconds);
}

TEST_F(SilentServer, LongWorkAndTheConsolesConnectionWaitWithoutLimit) {
  DbSetStatementTimeout(1);
  Connect();
  {
    DbUnlimitedWait longWork;
    EXPECT_EQ(QueryValue("select sleep(2) + 5"), "5");
    EXPECT_EQ(DbLastOutcome(), DbOutcome::Done);
  }
  std::string errorText;
  MYSQL* console = DbOpenSideConnection(errorText);
  ASSERT_NE(console, nullptr) << errorText;
  ResultSet slow = DbQueryOn(console, "select sleep(2) + 6", errorText);
  EXPECT_TRUE(slow.Next()) << errorText;
  EXPECT_EQ(slow.Text(0), "6");
  mysql_close(console);
  // Outside the long work the program's own connection keeps its limit.
  EXPECT_EQ(QueryValue("select sleep(2) + 7"), "<none>");
  EXPECT_EQ(DbLastOutcome(), DbOutcome::ConnectionLost);
  DbSetStatementTimeout(kServerStatementTimeoutSeconds);
}

}  // namespace
