#include "standins/financedb/FinanceAccountSet.h"

#include "common/serverframe/PasswordHash.h"
#include "standins/financedb/FinanceDatabase.h"

namespace koval::financedb {
namespace {

// What the finance program is installed with: a bookkeeper to log in as, the four voucher
// types, the subjects a trading company's vouchers use, and the two kinds of cheque.
void FillNewFinanceDatabase(db::Connection& finance) {
  finance.Execute(
      "insert into TA_employee (l_employeeID, l_Name, l_Password, l_Right) values ($1, $2, $3,"
      " '全部')",
      {kFirstOperatorId, kFirstOperatorName, server::HashPassword("")});
  finance.Execute(
      "insert into TA_VoucherType (l_id, l_code, l_name) values (1, '记', '记账凭证'),"
      " (2, '收', '收款凭证'), (3, '付', '付款凭证'), (4, '转', '转账凭证')");
  finance.Execute(
      "insert into TA_Subject (l_subjectid, l_subjectcode, l_subjectdescription, l_IsDetail)"
      " values (1, '1001', '库存现金', 1), (2, '1002', '银行存款', 1), (3, '1122', '应收账款', 1),"
      " (4, '1405', '库存商品', 1), (5, '2202', '应付账款', 1), (6, '2221', '应交税费', 1),"
      " (7, '6001', '主营业务收入', 1), (8, '6401', '主营业务成本', 1)");
  finance.Execute(
      "insert into TA_CashierBillType (l_id, l_code, l_name) values (1, 'XJ', '现金支票'),"
      " (2, 'ZZ', '转账支票')");
}

}  // namespace

bool MakeFinanceAccountSet(const db::ServerLogin& login, const FinanceAccountSet& set) {
  CreateFinanceDirectory(login);
  const bool made = CreateFinanceDatabase(login, set.ztId, set.year, FillNewFinanceDatabase);
  db::Connection directory;
  directory.Open(login.connectionString, login.user, login.password);
  directory.SetDefaultDatabase(FinanceDirectoryName());
  // The set's periods are the year's; its database name is the one the login makes of them.
  directory.Execute(
      "insert into TA_FinanceZt (l_Code, l_Name, l_Server, l_ServerUser, l_Number, l_StartDate,"
      " l_PayBillDate, l_DatabaseName, l_Bwb, l_Property, l_Extern, l_TradeName, l_Listed)"
      " values ($1, $2, $3, $4, $1, make_date($5, 1, 1), make_date($5, 12, 31), '', '人民币', 1,"
      " '', '', 1) on conflict (l_Number) do nothing",
      {set.ztId, set.name, set.server, set.serverUser, set.year});
  return made;
}

}  // namespace koval::financedb
