#pragma once
// The finance-link windows' tests: a client workstation logged in as the super user to an
// account set that starts on 2025-03-01, working on 2025-06-30; the finance program's stand-ins
// registered, with a directory and a finance database of the test's own (one finance account
// set for the client's set and 2025, its operators, subjects, voucher and cashier bill types);
// bills of the delivered bill set saved and audited through the middle tier; the messages shown
// recorded.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/shell/ClientSession.h"
#include "client/widgets/CellEditor.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/FinanceDatabases.h"
#include "tests/support/MessageIcons.h"
#include "tests/support/client/ClientInstall.h"

namespace koval::client {

using Lines = std::vector<std::string>;
// Field values of a bill by field id, as the bill window's save text carries them.
using Values = std::map<int32_t, std::string>;

// Bill types of the delivered set and the fields the tests fill.
namespace bills {
constexpr int32_t kPurchaseReceipt = 14;  // inbound: head 2 warehouse; rows 88, 72, 3017, 2017
constexpr int32_t kSalesIssue = 26;       // outbound: head 904 warehouse; rows 163, 174, 3023, 3024
}  // namespace bills

// The editor a finance model opens over a cell of its grid: its kind, its text and whether the
// subject chooser stands beside it.
struct EditorCase {
  int row, col;
  CellEditor::Kind kind;
  std::string text;
  bool button = false;
};
template <class Model>
void ExpectEditors(const Model& model, const std::vector<EditorCase>& cases) {
  for (const EditorCase& c : cases) {
    const CellEditor editor = model.EditorAt(c.row, c.col);
    EXPECT_EQ(editor.kind, c.kind) << c.row << "," << c.col;
    EXPECT_EQ(editor.text, c.text) << c.row << "," << c.col;
    EXPECT_EQ(editor.button, c.button) << c.row << "," << c.col;
  }
}

class FinanceTest : public ::testing::Test {
 protected:
  static constexpr int kYear = 2025;
  static constexpr const char* kStartDate = "2025-03-01";
  static constexpr const char* kLoginDate = "2025-06-30";
  // The finance operators: an accountant with rights without a time limit, a cashier whose
  // rights start in July.
  static constexpr int32_t kAccountant = 7;
  static constexpr const char* kAccountantPassword = "zhang123";
  static constexpr int32_t kCashier = 8;

  FinanceTest();
  ~FinanceTest() override;

  // The super user (or another operator) logs in on the date, as the login dialog and the main
  // frame leave it.
  void LogIn(const std::string& date = kLoginDate, int32_t user = 0,
             const std::string& password = "");

  int32_t SaveBill(int32_t bill, const std::string& date, const Values& head,
                   const std::vector<Values>& rows);
  void Audit(int32_t bill, int32_t number);

  // Rows of a query, columns joined by "|" (NULL as "NULL").
  Lines Query(const std::string& sql, const db::Params& params = {}) const;
  Lines FinanceQuery(const std::string& sql, const db::Params& params = {}) const;
  Lines DirectoryQuery(const std::string& sql, const db::Params& params = {}) const;
  void Exec(const std::string& sql, const db::Params& params = {}) const {
    client_.accountSet().Exec(sql, params);
  }
  void FinanceExec(const std::string& sql, const db::Params& params = {}) const;
  void DirectoryExec(const std::string& sql, const db::Params& params = {}) const;

  Lines Texts() const;
  // The messages with their icons ("信息: 结账成功!").
  Lines Read() const { return test::WithIcons(messages_.Messages()); }
  std::string FinanceDatabase() const;
  int32_t ZtId() const { return client_.accountSet().ztId(); }

  test::ClientInstall client_;
  ui::MessageRecorder messages_;
  // The logged-in client's session, for the windows that work in it.
  AppSession app_;

 private:
  test::OwnFinanceDatabases finance_;
};

Lines RowsOf(db::Recordset rs);

}  // namespace koval::client
