#pragma once
// A workstation of the test's own (install folder, SysSet.DAT, system database copy, computer
// name) that has not logged in, a message recorder, and reading helpers on its system database.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/GlobalInfoBlock.h"
#include "common/PackedGrid.h"
#include "platform/com/CreateObject.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Catalogue.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval::test {

class GatehouseTest : public ::testing::Test {
 protected:
  template <class I>
  static com::Ref<I> Create(std::string_view progId) {
    com::Ref<I> object = com::CreateInstance<I>(progId);
    EXPECT_TRUE(object) << progId;
    return object;
  }

  // Statements on the system database from outside Gatehouse, as another workstation or user
  // would run them.
  void Exec(const std::string& sql, const db::Params& params = {}) const {
    workstation_.systemDatabase().Exec(sql, params);
  }
  db::Recordset Query(const std::string& sql, const db::Params& params = {}) const {
    db::Connection connection;
    workstation_.systemDatabase().Open(connection);
    return connection.Execute(sql, params);
  }
  // The rows of a query, each its cells joined by "|".
  std::vector<std::string> Lines(const std::string& sql, const db::Params& params = {}) const {
    db::Connection connection;
    workstation_.systemDatabase().Open(connection);
    return test::Rows(connection, sql, params);
  }
  int32_t Int(const std::string& sql, const db::Params& params = {}) const {
    db::Recordset rs = Query(sql, params);
    return rs.IsEOF() ? -1 : rs.Fields(0).AsInt();
  }

  // A block as the client's login fills it, for this workstation: operator 12 (张三) of an
  // account set of the test's own, with its password.
  GlobalInfoBlock Block() const {
    if (!accountSet_) {
      accountSet_.emplace();
      PrepareOperator({.ztId = accountSet_->ztId(),
                       .userId = 12,
                       .userName = "张三",
                       .rights = "10000,10001,"});
    }
    GlobalInfoBlock b;
    b.ztId = accountSet_->ztId();
    b.userId = 12;
    b.password = std::string(Workstation::kTestPassword);
    b.managerId = 4;
    b.property = 1;
    b.loginTime = "2026-12-13";
    b.userName = "张三";
    b.ztName = "演示账套";
    b.server = TestServer::Get().Address();
    b.serverUser = TestServer::Get().user;
    b.startDate = "2026-01-01";
    b.payBillDate = "2026-11-30";
    b.rights = "10000,10001,";
    b.managerName = "李四";
    b.computerName = workstation_.computerName();
    b.bwb = "人民币";
    b.tradeName = "商贸";
    b.extern_ = "某某公司";
    return b;
  }

  const std::string& computer() const { return workstation_.computerName(); }

  Workstation workstation_{Workstation::Login{.loggedIn = false}};
  // Made by the first Block().
  mutable std::optional<AccountSet> accountSet_;
  ui::MessageRecorder messages_;
};

}  // namespace koval::test
