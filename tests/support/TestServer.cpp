#include "tests/support/TestServer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "common/serverframe/ConnectData.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Pool.h"
#include "platform/db/Recordset.h"
#include "platform/text/Trim.h"
#include "tests/support/PooledSessions.h"

namespace koval::test {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::atomic<bool> read{false};

// Tests create and drop databases freely: they must never reach a server with real account sets.
// The test command leaves a mark of this run in its private server's data folder; a server that
// cannot show it was not started by the test command.
void RefuseAServerNotStartedForTheTests(const TestServer& server) {
  const std::string mark = Env("KOVAL_TEST_PGMARK");
  std::string found;
  db::Connection connection;
  try {
    server.Open(connection);
  } catch (const std::exception& e) {
    // Not reaching the server says nothing of whose it is: the cause is told as it is.
    throw std::runtime_error("cannot reach the test database server at " + server.Address() +
                             ": " + e.what());
  }
  try {
    db::Recordset rs = connection.Execute("SELECT pg_read_file('koval-test-server')");
    if (!rs.IsEOF()) found = rs.Fields(0).AsText();
  } catch (const std::exception&) {
    found.clear();  // no mark file: not a server the test command started
  }
  if (mark.empty() || found != mark)
    throw std::runtime_error("the database server at " + server.Address() +
                             " is not the private one scripts/test.sh started for this run: "
                             "the tests refuse to run on it");
}

// Each case's databases are its own, but the pool's sessions on the maintenance database serve
// every case of the process: what a case left on one (a setting, a lock, a transaction) is gone
// before the next case may take it.
class MaintenanceSessionsMadeNew : public ::testing::EmptyTestEventListener {
 public:
  explicit MaintenanceSessionsMadeNew(const TestServer& server) : server_(server) {}
  void OnTestEnd(const ::testing::TestInfo&) override {
    try {
      ResetIdleSessions({db::ParseConnectionString(server_.ConnectionString()), server_.user,
                         server_.password},
                        std::string(db::Connection::kMaintenanceDatabase));
    } catch (const std::exception& e) {
      ADD_FAILURE() << "cannot make the maintenance sessions new: " << e.what();
    }
  }

 private:
  const TestServer& server_;
};

}  // namespace

bool TestServer::Read() {
  return read;
}

const TestServer& TestServer::Get() {
  read = true;
  static const TestServer server = [] {
    TestServer s{Env("KOVAL_TEST_PGHOST"), Env("KOVAL_TEST_PGPORT"), Env("KOVAL_TEST_PGSOCKET"),
                 Env("KOVAL_TEST_PGUSER"), Env("KOVAL_TEST_PGPASSWORD")};
    if (!s.port.empty()) RefuseAServerNotStartedForTheTests(s);
    return s;
  }();
  static const bool madeNewAfterEachCase = [] {
    if (!server.port.empty())
      ::testing::UnitTest::GetInstance()->listeners().Append(
          new MaintenanceSessionsMadeNew(server));
    return true;
  }();
  (void)madeNewAfterEachCase;
  if (server.port.empty())
    throw std::runtime_error(
        "no test database server: run the tests through scripts/test.sh, which starts one");
  return server;
}

void TestServer::Open(db::Connection& connection, const std::string& database) const {
  connection.Open(ConnectionString(), user, password);
  if (!database.empty()) connection.SetDefaultDatabase(database);
}

void TestServer::CreateDatabase(const std::string& name, const std::string& templateName) const {
  db::Connection admin;
  Open(admin);
  admin.Execute("DROP DATABASE IF EXISTS " + db::Connection::QuoteIdentifier(name));
  admin.Execute("CREATE DATABASE " + db::Connection::QuoteIdentifier(name) + " TEMPLATE " +
                db::Connection::QuoteIdentifier(templateName) +
                " ENCODING 'UTF8' STRATEGY FILE_COPY");  // a file copy is faster for small sets
}

void TestServer::DropDatabase(const std::string& name) const {
  try {
    db::Pool::Instance().CloseDatabase(name);
    db::Connection admin;
    Open(admin);
    admin.Execute("DROP DATABASE IF EXISTS " + db::Connection::QuoteIdentifier(name) +
                  " WITH (FORCE)");
  } catch (const std::exception& e) {
    ADD_FAILURE() << "cannot drop " << name << ": " << e.what();
  }
}

ScratchDatabase::ScratchDatabase() {
  // Unique across the processes ctest runs in parallel: the process id and a counter (see
  // AccountSet, whose numbers lie below these).
  static std::atomic<int> counter{0};
  ztId_ = 20000000 + (static_cast<int>(getpid()) % 90000) * 100 + counter++ % 100;
  name_ = text::AsciiLower(server::AccountSetDatabaseName(ztId_));
  TestServer::Get().CreateDatabase(name_, "template0");
}

ScratchDatabase::~ScratchDatabase() {
  TestServer::Get().DropDatabase(name_);
}

void ScratchDatabase::Exec(const std::string& sql) const {
  db::Connection connection;
  Open(connection);
  connection.Execute(sql);
}

}  // namespace koval::test
