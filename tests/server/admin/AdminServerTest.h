#pragma once
// What the tests of the administration servers share: an account set of the test's own with a
// workstation logged in to it (Billcore, Gatehouse and the server under test registered), a
// message recorder, reading and writing the account set and the system database, and the login
// that the methods given a server and login are passed.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/PackedGrid.h"
#include "platform/com/CreateObject.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Catalogue.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval::test {

using Lines = std::vector<std::string>;

// The rows of a PackedGrid answer, each its cells joined by "|"; "not a grid" for an answer
// that is none and "N columns" for a grid of another width.
inline Lines GridRows(const Variant& answer, int columns) {
  std::optional<PackedGrid> grid = PackedGrid::FromVariant(answer);
  if (!grid) return {"not a grid"};
  if (grid->Columns() != columns) return {std::to_string(grid->Columns()) + " columns"};
  Lines rows;
  for (int r = 0; r < grid->Rows(); ++r) {
    std::string row;
    for (int c = 0; c < columns; ++c) row += (c ? "|" : "") + grid->CellString(r, c);
    rows.push_back(row);
  }
  return rows;
}

class AdminServerTest : public ::testing::Test {
 protected:
  // loggedIn false: the workstation's client has not logged in, so it has no session row.
  explicit AdminServerTest(const std::string& library, bool loggedIn = true)
      : workstation_(Workstation::Login{.ztId = accountSet_.ztId(), .loggedIn = loggedIn},
                     {"Billcore", "Gatehouse", library}) {}

  template <class I>
  static com::Ref<I> Create(std::string_view progId) {
    com::Ref<I> object = com::CreateInstance<I>(progId);
    EXPECT_TRUE(object) << progId;
    return object;
  }

  Lines Query(const std::string& sql, const db::Params& params = {}) const {
    db::Connection c;
    accountSet_.Open(c);
    return Rows(c, sql, params);
  }
  void Exec(const std::string& sql, const db::Params& params = {}) const {
    accountSet_.Exec(sql, params);
  }
  Lines SystemQuery(const std::string& sql, const db::Params& params = {}) const {
    db::Connection c;
    workstation_.systemDatabase().Open(c);
    return Rows(c, sql, params);
  }
  void SystemExec(const std::string& sql, const db::Params& params = {}) const {
    workstation_.systemDatabase().Exec(sql, params);
  }

  // The login the client passes to the methods that read no host record.
  static std::string Server() { return TestServer::Get().Address(); }
  static std::string User() { return TestServer::Get().user; }
  static std::string Password() { return TestServer::Get().password; }
  const std::string& Database() const { return accountSet_.name(); }

  // The texts of the messages shown so far, each "caption|text".
  Lines Shown() const {
    Lines shown;
    for (const ui::Message& m : messages_.Messages()) shown.push_back(m.caption + "|" + m.text);
    return shown;
  }

  AccountSet accountSet_;
  Workstation workstation_;
  ui::MessageRecorder messages_;
};

}  // namespace koval::test
