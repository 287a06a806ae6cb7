#pragma once
// The finance program's databases a test makes, under names of its own: a finance directory of
// the test's own (KOVAL_FINANCE_DATABASE, as it was again when the test ends) and the finance
// databases of the account sets that directory lists, dropped with it.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "tests/support/Catalogue.h"
#include "tests/support/TestServer.h"

namespace koval::test {

class OwnFinanceDatabases {
 public:
  OwnFinanceDatabases() {
    static std::atomic<int> made{0};
    directory_ = "ferrowsoft_test_" + std::to_string(getpid()) + "_" + std::to_string(++made);
    if (const char* old = std::getenv("KOVAL_FINANCE_DATABASE")) {
      hadPrevious_ = true;
      previous_ = old;
    }
    setenv("KOVAL_FINANCE_DATABASE", directory_.c_str(), 1);
    TestServer::Get().DropDatabase(directory_);
  }
  ~OwnFinanceDatabases() {
    const TestServer& s = TestServer::Get();
    for (const std::string& database : ListedFinanceDatabases()) s.DropDatabase(database);
    s.DropDatabase(directory_);
    if (hadPrevious_)
      setenv("KOVAL_FINANCE_DATABASE", previous_.c_str(), 1);
    else
      unsetenv("KOVAL_FINANCE_DATABASE");
  }
  OwnFinanceDatabases(const OwnFinanceDatabases&) = delete;
  OwnFinanceDatabases& operator=(const OwnFinanceDatabases&) = delete;

  const std::string& directory() const { return directory_; }
  bool DirectoryExists() const { return Exists(directory_); }
  static bool Exists(const std::string& database) {
    db::Connection c;
    TestServer::Get().Open(c);
    return !c.Execute("select 1 from pg_database where datname = lower($1)", {database}).IsEOF();
  }
  // Rows of a query on the directory, columns joined by "|".
  std::vector<std::string> Directory(const std::string& sql, const db::Params& params = {}) const {
    db::Connection c;
    TestServer::Get().Open(c, directory_);
    return Rows(c, sql, params);
  }

 private:
  // The finance databases, of any year, of the sets the directory lists.
  std::vector<std::string> ListedFinanceDatabases() const {
    if (!DirectoryExists()) return {};
    std::vector<std::string> databases;
    db::Connection c;
    TestServer::Get().Open(c);
    for (const std::string& number : Directory("select l_Number from TA_FinanceZt"))
      for (const std::string& name : Rows(c,
                                          "select datname from pg_database where datname like"
                                          " 'ferrowsoft' || lpad($1, greatest(length($1), 4),"
                                          " '0') || '____'",
                                          {number}))
        databases.push_back(name);
    return databases;
  }

  std::string directory_;
  std::string previous_;
  bool hadPrevious_ = false;
};

}  // namespace koval::test
