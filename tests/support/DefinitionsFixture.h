#pragma once
// What the tests of the definition services share: an account set of the test's own with a
// workstation logged in to it, a message recorder, and reading the account set back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/CreateObject.h"
#include "platform/ui/MessageHook.h"
#include "server/base/NextTableId.h"
#include "server/billcore/ICreateTable.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Workstation.h"

namespace koval::test {

using Lines = std::vector<std::string>;

inline std::string S(int32_t value) {
  return std::to_string(value);
}
inline std::string Cell(const std::string& text) {
  return text;
}
inline std::string Cell(const char* text) {
  return text;
}
inline std::string Cell(int32_t value) {
  return S(value);
}

// One row as Rows() writes it: the cells joined by "|".
template <class... T>
std::string Row(const T&... cells) {
  std::string row;
  ((row += (row.empty() ? "" : "|") + Cell(cells)), ...);
  return row;
}

class DefinitionsFixture : public ::testing::Test {
 protected:
  DefinitionsFixture() : workstation_(accountSet_.ztId()) {}

  // One object per call, as the clients create them.
  com::Ref<ICreateTable> Creator() {
    auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
    EXPECT_TRUE(creator);
    return creator;
  }
  Lines Query(const std::string& sql, const db::Params& params = {}) {
    db::Connection c;
    accountSet_.Open(c);
    return Rows(c, sql, params);
  }
  Lines ColumnsOf(const std::string& relation) {
    db::Connection c;
    accountSet_.Open(c);
    return Columns(c, relation);
  }
  Lines Relations(const std::string& kind, const std::string& prefix) {
    db::Connection c;
    accountSet_.Open(c);
    return test::Relations(c, kind, prefix);
  }
  // The id the next row of the table takes, as the servers take it (a deleted definition's ids
  // stay taken).
  int32_t NextId(const std::string& table) {
    db::Connection c;
    accountSet_.Open(c);
    c.BeginTrans();
    const int32_t id = server::NextTableId(c, table);
    c.RollbackTrans();
    return id;
  }

  AccountSet accountSet_;
  Workstation workstation_;
  ui::MessageRecorder messages_;
};

}  // namespace koval::test
