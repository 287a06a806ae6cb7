#pragma once
// A PostgreSQL server of one test's own, for the tests that stop and start the database server:
// made and run by the test command's own shell functions (scripts/pg.sh), so it is set up as the
// shared test server is (as the postgres user when the tests run as root), in a folder of its
// own that goes with it. The server the other tests share is never touched.
//
// Once made, it is the test server of the process (TestServer::Get answers it) and of every
// program the process starts: it must be made before anything reads TestServer::Get().
//
//   test::OwnServer server;   // made, running, and the test server from now on
//   server.Stop();            // pg_ctl -m fast: sessions end, open transactions roll back
//   server.Start();
#include <filesystem>
#include <string>

namespace koval::test {

class OwnServer {
 public:
  // Throws std::runtime_error when the server cannot be made, or when TestServer has been read in
  // this process already.
  OwnServer();
  // Stops the server and removes its folder.
  ~OwnServer();
  OwnServer(const OwnServer&) = delete;
  OwnServer& operator=(const OwnServer&) = delete;

  // Both wait until the server is down, or accepts logins again; both throw when it is not.
  void Stop();
  void Start();

  const std::string& port() const { return port_; }

 private:
  // Runs the script lines in bash with pg.sh sourced; answers what they wrote.
  std::string RunScript(const std::string& lines) const;
  bool Running() const;
  // The last line the server wrote to its log.
  std::string LogEnd() const;
  // Stops the server and removes its folder, whatever state they are in.
  void Remove() noexcept;
  // Points TestServer, and every program this process starts, at this server (the
  // KOVAL_TEST_PG... variables).
  void UseInThisProcess() const;

  std::filesystem::path folder_;
  std::filesystem::path data_;
  std::string password_;
  std::string mark_;  // the test command's mark, which the tests check before they use a server
  std::string port_;
};

// A view test's first base, so that the server is made before the fixture's install and login
// read the test server:
//
//   class OutageViewTest : public test::OwnServerFirst, public BillViewTest {};
struct OwnServerFirst {
  OwnServer server;
};

}  // namespace koval::test
