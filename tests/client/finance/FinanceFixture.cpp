/*
 * Prepares the finance side of a test, logs the client in, and lets tests save and audit bills and
 * read rows back as text. The constructor's steps build on one another: libraries registered,
 * directory and finance database created, their rows inserted, the set's start date written, and
 * only then the login. LogIn leaves its result in the global theApp, where a later login
 * overwrites the login date. The three query methods share RowsOf and differ in the database they
 * read: the client's account set, the finance database or the directory.
 */
#include "tests/client/finance/FinanceFixture.h"

#include "tests/support/BillByFields.h"

#include "client/finance/FinanceCommon.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/EnterModel.h"
#include "common/BillSaveRecord.h"
#include "common/serverframe/PasswordHash.h"
#include "platform/com/CreateObject.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"
#include "standins/financedb/FinanceDatabase.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval::client {
namespace {

const char* const kFinanceLibraries[] = {"Acctchart",  "Fiscalgate", "Permhall",
                                         "Ledgerpost", "Tillhouse",  "VoucherClient"};

std::string Lower(const std::string& name) {
  return text::AsciiLower(name);
}

}  // namespace

// Reads from the recordset's current row to its end, so an empty result gives an empty list. A row
// holding 2025 and a null becomes "2025|NULL", which a stored text "NULL" would match as well.
Lines RowsOf(db::Recordset rs) {
  Lines rows;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    std::string row;
    for (int c = 0; c < rs.FieldCount(); ++c)
      row += (c ? "|" : "") + (rs.Fields(c).IsNull() ? std::string("NULL") : rs.Fields(c).AsText());
    rows.push_back(row);
  }
  return rows;
}

FinanceTest::FinanceTest() {
  // A failed registration is recorded without stopping the loop, so one run names each library
  // that fails.
  for (const char* library : kFinanceLibraries)
    if (com::RegisterServerLibrary(test::TempInstall::LibraryPath(library)) != 0)
      ADD_FAILURE() << library << " cannot be registered";

  const test::TestServer& s = test::TestServer::Get();
  // The name depends only on the set and the year, so a database already bearing it is dropped
  // before the creation below.
  s.DropDatabase(FinanceDatabase());
  const db::ServerLogin login{s.ConnectionString(), s.user, s.password};
  EXPECT_TRUE(financedb::CreateFinanceDirectory(login));
  EXPECT_TRUE(financedb::CreateFinanceDatabase(login, ZtId(), kYear));
  // Both rows share the server and user; the first carries the client's own set number, the second
  // 9999 and l_Listed 0.
  DirectoryExec(
      "insert into TA_FinanceZt (l_Code, l_Name, l_Server, l_ServerUser, l_Number, l_StartDate,"
      " l_PayBillDate, l_DatabaseName, l_Bwb, l_Property, l_Extern, l_TradeName, l_Listed)"
      " values (1, '测试财务账套', $1, $2, $3, '2025-01-01', '2025-12-31', '', '人民币', 1,"
      " '测试公司', '商业', 1),"
      " (2, '停用账套', $1, $2, 9999, '2025-01-01', '2025-12-31', '', '人民币', 1, '', '', 0)",
      {s.Address(), s.user, ZtId()});
  // The cashier's range opens on 2025-07-01, one day after kLoginDate, while the accountant's null
  // bounds leave the range open.
  FinanceExec(
      "insert into TA_employee (l_employeeID, l_Name, l_Password, l_Right, l_RightFrom, l_RightTo,"
      " l_ManagerID, l_ManagerName)"
      " values ($1, '张会计', $2, '全部', null, null, 9, '王主管'),"
      " ($3, '李出纳', $4, '出纳', '2025-07-01', '2025-12-31', 9, '王主管')",
      {kAccountant, server::HashPassword(kAccountantPassword), kCashier,
       server::HashPassword("li")});
  // 1002 alone ends in 0, and it is the one code that another code here extends (100201).
  FinanceExec(
      "insert into TA_Subject values (1, '1001', '库存现金', 1), (2, '1002', '银行存款', 0),"
      " (3, '100201', '工商银行', 1), (4, '1405', '库存商品', 1), (5, '2202', '应付账款', 1),"
      " (6, '6001', '主营业务收入', 1), (7, '1122', '应收账款', 1)");
  FinanceExec("insert into TA_VoucherType values (1, '记', '记账凭证'), (2, '收', '收款凭证')");
  FinanceExec("insert into TA_CashierBillType values (1, 'XJ', '现金支票'), (2, 'ZZ', '转账支票')");
  client_.ExecSystem("UPDATE TZ_ZtInfo SET l_StartDate = $1 WHERE l_ZtID = $2",
                     {kStartDate, ZtId()});
  LogIn();
}

FinanceTest::~FinanceTest() = default;

std::string FinanceTest::FinanceDatabase() const {
  return Lower(financedb::FinanceDatabaseName(ZtId(), kYear));
}

// The assertions here return from LogIn only, not from its caller, so statements after a failed
// login in a test body still run.
void FinanceTest::LogIn(const std::string& date, int32_t user, const std::string& password) {
  EnterModel login(theApp.WorkstationRow, theApp.EnterMapping);
  login.FillAccountSets(0);
  for (size_t i = 0; i < login.AccountSets().size(); ++i)
    if (login.AccountSets()[i].ZtID == ZtId()) login.SelectAccountSet(static_cast<int>(i));
  for (size_t i = 0; i < login.Users().size(); ++i)
    if (login.Users()[i].id == user) login.SelectUser(static_cast<int>(i));
  const std::optional<Day> day = ParseDay(date);
  ASSERT_TRUE(day);
  ASSERT_EQ(login.OnLogin({password, day->year, day->month, day->day}),
            EnterModel::LoginResult::Accepted);
  // The rights are read only once the session record has been; the login date then comes from that
  // record, not from the argument.
  ASSERT_TRUE(theApp.ReadSessionRecord() && theApp.ReadSessionRights(client_.computerName()));
  theApp.LoginDate = theApp.SessionHostInfo->loginTime;
}

int32_t FinanceTest::SaveBill(int32_t bill, const std::string& date, const Values& head,
                              const std::vector<Values>& rows) {
  // A number of zero or less counts as a failed save, yet it is still returned and the test goes
  // on.
  const int32_t number =
      test::SaveBillByFields(client_.accountSet().name(), bill, date, head, rows);
  EXPECT_GT(number, 0) << "bill " << bill << " not saved";
  return number;
}

// The super user holds no audit right: a clerk holding it audits, logged in on another
// workstation.
void FinanceTest::Audit(int32_t bill, int32_t number) {
  // The locals' order matters: the clerk's login supplies the computer name to act as, and that
  // must be in force before the bill object is created. On return they are undone in reverse.
  const test::LoginElsewhere clerk({.ztId = ZtId(), .userName = "审核员"});
  const test::ActingAs there(clerk.computerName());
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  bills->SetAid(bill, number, "审核员");
  EXPECT_FALSE(bills.Failed());
}

Lines FinanceTest::Query(const std::string& sql, const db::Params& params) const {
  return RowsOf(client_.QueryAccountSet(sql, params));
}

Lines FinanceTest::FinanceQuery(const std::string& sql, const db::Params& params) const {
  db::Connection connection;
  test::TestServer::Get().Open(connection, FinanceDatabase());
  // The rows become text while the local connection is still open, so callers hold nothing tied to
  // it.
  return RowsOf(connection.Execute(sql, params));
}

Lines FinanceTest::DirectoryQuery(const std::string& sql, const db::Params& params) const {
  db::Connection connection;
  test::TestServer::Get().Open(connection, finance_.directory());
  return RowsOf(connection.Execute(sql, params));
}

void FinanceTest::FinanceExec(const std::string& sql, const db::Params& params) const {
  db::Connection connection;
  test::TestServer::Get().Open(connection, FinanceDatabase());
  connection.Execute(sql, params);
}

void FinanceTest::DirectoryExec(const std::string& sql, const db::Params& params) const {
  db::Connection connection;
  test::TestServer::Get().Open(connection, finance_.directory());
  connection.Execute(sql, params);
}

Lines FinanceTest::Texts() const {
  // The recorder exists before the constructor's body runs, so messages shown during the setup and
  // login count too until a test clears them.
  Lines texts;
  for (const ui::Message& message : messages_.Messages()) texts.push_back(message.text);
  return texts;
}

}  // namespace koval::client
