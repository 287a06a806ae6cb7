#pragma once
// Another workstation in the middle of its own work, holding tables (or rows) of a database
// locked, to make the calls of a test fail on them without touching the database's structure.
// While it holds them, every new session on the database gives up waiting for a lock after a
// moment (a setting of the database, taken back when the hold ends), so a call that needs what
// is held fails at the statement that reaches it instead of waiting. Held as in a shop instead
// (Holding::asInAShop), the database's waits stay as they are: a call waits as long as it would
// behind another workstation.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/serverframe/WorkKind.h"
#include "platform/db/Connection.h"
#include "platform/db/Pool.h"
#include "platform/text/Trim.h"
#include "tests/support/TestServer.h"

namespace koval::test {

// How the hold is made.
struct Holding {
  // The other sessions' waits are left alone.
  bool asInAShop = false;
  // The holder's session shows the kind of work a call of the system doing it shows.
  std::optional<server::Work> work;
};

class TableHold {
 public:
  // Whole tables, by their names as the statements write them, in any case: neither read nor
  // written while held.
  TableHold(const std::string& database, const std::vector<std::string>& tables,
            const Holding& holding = {})
      : database_(database), holding_(holding) {
    std::vector<std::string> locks;
    for (const std::string& table : tables)
      locks.push_back("lock table " + db::Connection::QuoteIdentifier(text::AsciiLower(table)) +
                      " in access exclusive mode");
    Hold(locks);
  }
  // Only the rows of a table that meet a condition (the test's own SQL), as an update of them
  // holds them: they are read as usual, and a change of one of them fails.
  TableHold(const std::string& database, const std::string& table, const std::string& condition,
            const Holding& holding = {})
      : database_(database), holding_(holding) {
    Hold({"select 1 from " + db::Connection::QuoteIdentifier(text::AsciiLower(table)) + " where " +
          condition + " for update"});
  }
  ~TableHold() {
    try {
      holder_.RollbackTrans();
      holder_.Close();
      if (!holding_.asInAShop) SetLockTimeout("default");
    } catch (const std::exception& e) {
      ADD_FAILURE() << "cannot end the hold on " << database_ << ": " << e.what();
    }
  }
  TableHold(const TableHold&) = delete;
  TableHold& operator=(const TableHold&) = delete;

 private:
  void Hold(const std::vector<std::string>& locks) {
    if (holding_.work) holder_.SetSessionName(server::SessionNameOf(*holding_.work));
    TestServer::Get().Open(holder_, database_);
    holder_.BeginTrans();
    for (const std::string& lock : locks) holder_.Execute(lock);
    if (!holding_.asInAShop) SetLockTimeout("'200ms'");
  }
  // Idle sessions keep the value they started with: they are closed, so the next call's
  // session starts with the new one.
  void SetLockTimeout(const std::string& value) {
    db::Connection admin;
    TestServer::Get().Open(admin);
    admin.Execute("alter database " + db::Connection::QuoteIdentifier(database_) +
                  " set lock_timeout = " + value);
    db::Pool::Instance().CloseDatabase(database_);
  }

  std::string database_;
  Holding holding_;
  db::Connection holder_;
};

}  // namespace koval::test
