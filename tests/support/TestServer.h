#pragma once
// The private PostgreSQL server the test command starts, and databases of a test's own on it.
#include <string>

#include "platform/db/Connection.h"

namespace koval::test {

struct TestServer {
  std::string host;
  std::string port;
  std::string socketDir;
  std::string user;
  std::string password;

  // Fails the calling test (with a hint to use the test command) when the server is not set up.
  static const TestServer& Get();
  // Whether Get has been called in this process (a test of its own server must come first).
  static bool Read();

  // "host,port", as SysSet.DAT and the host record write a server address.
  std::string Address() const { return host + "," + port; }
  std::string ConnectionString() const {
    return "provider = PostgreSQL;network address = " + Address() + ";network library=dbmssocn";
  }
  // A connection to the maintenance database, or to the named one.
  void Open(db::Connection& connection, const std::string& database = {}) const;
  // Makes the database anew as a copy of the template (a leftover of that name goes first).
  void CreateDatabase(const std::string& name, const std::string& templateName) const;
  // Drops it, after this process's idle sessions on it are closed; a failure fails the test.
  void DropDatabase(const std::string& name) const;
};

// A database created for one test and dropped when the test ends. Its name is what
// "Nadrel%04d" gives for ztId, in lower case, so the method frame reaches it.
class ScratchDatabase {
 public:
  ScratchDatabase();
  ~ScratchDatabase();
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;

  int ztId() const { return ztId_; }
  const std::string& name() const { return name_; }
  void Open(db::Connection& connection) const { TestServer::Get().Open(connection, name_); }
  // Runs statements on the database outside any method frame.
  void Exec(const std::string& sql) const;

 private:
  int ztId_;
  std::string name_;
};

}  // namespace koval::test
