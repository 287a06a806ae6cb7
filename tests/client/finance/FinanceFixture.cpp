#include "tests/client/finance/FinanceFixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "client/finance/FinanceCommon.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/EnterModel.h"
#include "common/BillSaveRecord.h"
#include "platform/com/CreateObject.h"
#include "platform/text/Trim.h"
#include "server/base/PasswordHash.h"
#include "server/bills/IBillTable.h"
#include "standins/financedb/FinanceDatabase.h"
#include "tests/support/TestServer.h"

namespace koval::client {
namespace {

const char* const kFinanceLibraries[] = {"Acctchart",  "Fiscalgate", "Permhall",
                                         "Ledgerpost", "Tillhouse",  "VoucherClient"};

std::string Lower(const std::string& name) {
  return text::AsciiLower(name);
}

}  // namespace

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
  static std::atomic<int> made{0};
  directory_ = "ferrowsoft_test_" + std::to_string(getpid()) + "_" + std::to_string(++made);
  if (const char* old = std::getenv("KOVAL_FINANCE_DATABASE")) {
    hadDirectory_ = true;
    previousDirectory_ = old;
  }
  setenv("KOVAL_FINANCE_DATABASE", directory_.c_str(), 1);
  for (const char* library : kFinanceLibraries)
    if (com::RegisterServerLibrary(test::TempInstall::LibraryPath(library)) != 0)
      ADD_FAILURE() << library << " cannot be registered";

  const test::TestServer& s = test::TestServer::Get();
  s.DropDatabase(directory_);
  s.DropDatabase(FinanceDatabase());
  const delivered::ServerLogin login{s.ConnectionString(), s.user, s.password};
  EXPECT_TRUE(financedb::CreateFinanceDirectory(login));
  EXPECT_TRUE(financedb::CreateFinanceDatabase(login, ZtId(), kYear));
  DirectoryExec(
      "insert into TA_FinanceZt (l_Code, l_Name, l_Server, l_ServerUser, l_Number, l_StartDate,"
      " l_PayBillDate, l_DatabaseName, l_Bwb, l_Property, l_Extern, l_TradeName, l_Listed)"
      " values (1, '测试财务账套', $1, $2, $3, '2025-01-01', '2025-12-31', '', '人民币', 1,"
      " '测试公司', '商业', 1),"
      " (2, '停用账套', $1, $2, 9999, '2025-01-01', '2025-12-31', '', '人民币', 1, '', '', 0)",
      {s.Address(), s.user, ZtId()});
  FinanceExec(
      "insert into TA_employee (l_employeeID, l_Name, l_Password, l_Right, l_RightFrom, l_RightTo,"
      " l_ManagerID, l_ManagerName)"
      " values ($1, '张会计', $2, '全部', null, null, 9, '王主管'),"
      " ($3, '李出纳', $4, '出纳', '2025-07-01', '2025-12-31', 9, '王主管')",
      {kAccountant, server::HashPassword(kAccountantPassword), kCashier,
       server::HashPassword("li")});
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

FinanceTest::~FinanceTest() {
  const test::TestServer& s = test::TestServer::Get();
  s.DropDatabase(FinanceDatabase());
  s.DropDatabase(directory_);
  if (hadDirectory_)
    setenv("KOVAL_FINANCE_DATABASE", previousDirectory_.c_str(), 1);
  else
    unsetenv("KOVAL_FINANCE_DATABASE");
}

std::string FinanceTest::FinanceDatabase() const {
  return Lower(financedb::FinanceDatabaseName(ZtId(), kYear));
}

void FinanceTest::LogIn(const std::string& date, int userId) {
  EnterModel login;
  login.FillAccountSets(0);
  for (size_t i = 0; i < login.AccountSets().size(); ++i)
    if (login.AccountSets()[i].ZtID == ZtId()) login.SelectAccountSet(static_cast<int>(i));
  for (size_t i = 0; i < login.Users().size(); ++i)
    if (login.Users()[i].id == userId) login.SelectUser(static_cast<int>(i));
  const std::optional<Day> day = ParseDay(date);
  ASSERT_TRUE(day);
  ASSERT_EQ(login.OnLogin({"", day->year, day->month, day->day}),
            EnterModel::LoginResult::Accepted);
  ASSERT_TRUE(theApp.ReadSessionRecord() && theApp.ReadSessionRights(client_.computerName()));
  theApp.LoginDate = theApp.SessionHostInfo->loginTime;
}

int32_t FinanceTest::SaveBill(int32_t bill, const std::string& date, const Values& head,
                              const std::vector<Values>& rows) {
  auto value = [](const Values& values, int32_t id, const std::string& type) {
    if (auto found = values.find(id); found != values.end()) return found->second;
    return std::string(type == "int" || type == "float" ? "0" : "''");
  };
  std::string headText;
  for (const std::string& field :
       Query("select l_id || '|' || lower(L_FliedDataType) from ta_billstruct"
             " where L_tablenameID = $1 order by l_number",
             {bill})) {
    const size_t bar = field.find('|');
    headText += value(head, std::stoi(field.substr(0, bar)), field.substr(bar + 1)) + ",";
  }
  const Lines fields = Query(
      "select l_id || '|' || lower(L_FliedDataType) || '|' || coalesce(l_isVar, 0)"
      " from ta_tablestruct where L_tablenameID = $1 order by l_number",
      {bill + 1});
  std::string grid;
  for (const Values& row : rows) {
    for (const std::string& field : fields) {
      const size_t a = field.find('|'), b = field.rfind('|');
      const int32_t id = std::stoi(field.substr(0, a));
      grid += value(row, id, field.substr(a + 1, b - a - 1)) + ",";
      // A field marked 不改变 carries its text too.
      if (field.substr(b + 1) == "1") grid += "'',";
    }
    grid += "\t;";
  }
  BillSaveRecord record;
  record.IsNew = 1;
  record.Date = date;
  record.RecordMen = "制单人";
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  const Variant number = bills->SaveBillData(bill, record.ToVariant(), grid, headText, "", "");
  EXPECT_FALSE(bills.Failed());
  EXPECT_TRUE(number.isInt() && number.asInt() > 0) << "bill " << bill << " not saved";
  return number.isInt() ? number.asInt() : 0;
}

void FinanceTest::Audit(int32_t bill, int32_t number) {
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  bills->SetAid(bill, number, "审核人");
  EXPECT_FALSE(bills.Failed());
}

Lines FinanceTest::Query(const std::string& sql, const db::Params& params) const {
  return RowsOf(client_.QueryAccountSet(sql, params));
}

Lines FinanceTest::FinanceQuery(const std::string& sql, const db::Params& params) const {
  db::Connection connection;
  test::TestServer::Get().Open(connection, FinanceDatabase());
  return RowsOf(connection.Execute(sql, params));
}

Lines FinanceTest::DirectoryQuery(const std::string& sql, const db::Params& params) const {
  db::Connection connection;
  test::TestServer::Get().Open(connection, directory_);
  return RowsOf(connection.Execute(sql, params));
}

void FinanceTest::FinanceExec(const std::string& sql, const db::Params& params) const {
  db::Connection connection;
  test::TestServer::Get().Open(connection, FinanceDatabase());
  connection.Execute(sql, params);
}

void FinanceTest::DirectoryExec(const std::string& sql, const db::Params& params) const {
  db::Connection connection;
  test::TestServer::Get().Open(connection, directory_);
  connection.Execute(sql, params);
}

Lines FinanceTest::Texts() const {
  Lines texts;
  for (const ui::Message& message : messages_.Messages()) texts.push_back(message.text);
  return texts;
}

}  // namespace koval::client
