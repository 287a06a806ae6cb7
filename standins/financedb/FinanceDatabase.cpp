#include "standins/financedb/FinanceDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/db/Pool.h"
#include "platform/text/Trim.h"

namespace koval::financedb {

namespace {

// What every finance database of a set is named with before its year.
std::string SetPrefix(int32_t ztId) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "FerrowSoft%04d", ztId);
  return prefix;
}

}  // namespace

std::string FinanceDatabaseName(int32_t ztId, int32_t year) {
  char yearText[16];
  std::snprintf(yearText, sizeof yearText, "%04d", year);
  return SetPrefix(ztId) + yearText;
}

bool CreateFinanceDatabase(const db::ServerLogin& login, int32_t ztId, int32_t year,
                           const std::function<void(db::Connection&)>& fill) {
  return db::CreateDatabaseOnce(
      login, FinanceDatabaseName(ztId, year), [&fill](db::Connection& finance) {
        // An operator's rights may be limited to a period (first and last date) and name the
        // manager who answers for them; the password is a salted hash.
        finance.Execute(
            "create table TA_employee (l_employeeID int, l_Name varchar(50),"
            " l_Password varchar(255), l_Right varchar(255), l_RightFrom date, l_RightTo date,"
            " l_ManagerID int, l_ManagerName varchar(50))");
        finance.Execute(
            "create table TA_Subject (l_subjectid int, l_subjectcode varchar(40),"
            " l_subjectdescription varchar(200), l_IsDetail int)");
        finance.Execute(
            "create table TA_VoucherType (l_id int primary key, l_code varchar(10),"
            " l_name varchar(50))");
        // A voucher is numbered within its type; its lines are written with it, all or none.
        // l_audited 1: audited in the finance program, no longer to be taken back.
        finance.Execute(
            "create table TA_Voucher (l_id int generated always as identity primary key,"
            " l_typeid int not null, l_number int not null, l_date date not null,"
            " l_audited int not null default 0, unique (l_typeid, l_number))");
        finance.Execute(
            "create table TA_VoucherLine (l_voucherid int not null references TA_Voucher"
            " on delete cascade, l_line int not null, l_date date, l_summary varchar(200),"
            " l_subjectid int, l_debit numeric(18, 2), l_credit numeric(18, 2),"
            " l_subjectcode varchar(40), primary key (l_voucherid, l_line))");
        finance.Execute(
            "create table TA_CashierBillType (l_id int primary key, l_code varchar(10),"
            " l_name varchar(50))");
        finance.Execute(
            "create table TA_CashierRecord (l_number int primary key, l_chequedate date not null)");
        finance.Execute(
            "create table TA_CashierLine (l_number int not null references TA_CashierRecord"
            " on delete cascade, l_line int not null, l_billtypeid int, l_billno varchar(100),"
            " l_summary varchar(200), l_party varchar(200), l_subjectid int, l_direction int,"
            " l_amount numeric(18, 2), l_chequedate date, primary key (l_number, l_line))");
        if (fill) fill(finance);
      });
}

std::string FinanceDirectoryName() {
  const char* name = std::getenv("KOVAL_FINANCE_DATABASE");
  return text::AsciiLower(name && *name ? name : "FerrowSoft");
}

bool CreateFinanceDirectory(const db::ServerLogin& login) {
  return db::CreateDatabaseOnce(login, FinanceDirectoryName(), [](db::Connection& d) {
    // Column 4 of the account-set list (the database password) has no column here: the
    // finance services take the password from the workstation's settings file.
    d.Execute(
        "create table TA_FinanceZt (l_Code int, l_Name varchar(100), l_Server varchar(100),"
        " l_ServerUser varchar(50), l_Number int primary key, l_StartDate date,"
        " l_PayBillDate date, l_DatabaseName varchar(60), l_Bwb varchar(20), l_Property int,"
        " l_Extern varchar(100), l_TradeName varchar(100), l_Listed int)");
    d.Execute(
        "create table TA_LoginInfo (l_ComputerName varchar(100) not null, l_ZtName varchar(100),"
        " l_UserName varchar(50), l_PeriodDate date, l_Time timestamp)");
    d.Execute(
        "create table TA_OnlineInfo (l_ComputerName varchar(100) primary key, l_ZtID int,"
        " l_UserID int, l_ManagerID int, l_Property int, l_LoginTime date,"
        " l_UserName varchar(50), l_ZtName varchar(100), l_Server varchar(100),"
        " l_ServerUser varchar(50), l_StartDate date, l_PayBillDate date,"
        " l_Right varchar(255), l_ManagerName varchar(50), l_Bwb varchar(20),"
        " l_TradeName varchar(100), l_Extern varchar(100), l_Time timestamp)");
  });
}

void DropFinanceSide(const db::ServerLogin& login, int32_t ztId) {
  db::Connection admin;
  admin.Open(login.connectionString, login.user, login.password);
  // The name's set number has four digits or more and its year four, so one pattern matches the
  // set's databases and no other set's.
  const std::string pattern = "^" + text::AsciiLower(SetPrefix(ztId)) + "[0-9]{4}$";
  db::Recordset rs =
      admin.Execute("select datname from pg_database where datname ~ $1 order by 1", {pattern});
  std::vector<std::string> databases;
  for (; !rs.IsEOF(); rs.MoveNext()) databases.push_back(rs.Fields(0).AsText());
  for (const std::string& database : databases) {
    db::Pool::Instance().CloseDatabase(database);
    admin.Execute("drop database if exists " + db::Connection::QuoteIdentifier(database));
  }
  if (admin.Execute("select 1 from pg_database where datname = $1", {FinanceDirectoryName()})
          .IsEOF())
    return;
  admin.SetDefaultDatabase(FinanceDirectoryName());
  admin.BeginTrans();
  admin.Execute("delete from TA_OnlineInfo where l_ZtID = $1", {ztId});
  admin.Execute("delete from TA_FinanceZt where l_Number = $1", {ztId});
  admin.CommitTrans();
}

}  // namespace koval::financedb
