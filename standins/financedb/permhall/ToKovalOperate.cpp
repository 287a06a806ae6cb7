// The operators are the employees of the finance database; their passwords are salted hashes.
#include "standins/financedb/permhall/ToKovalOperate.h"

#include "common/CellText.h"
#include "common/PackedGrid.h"
#include "common/serverframe/PasswordHash.h"
#include "platform/com/ServerModule.h"
#include "platform/text/Trim.h"
#include "standins/financedb/FinanceFrame.h"

namespace koval::permhall {
namespace {

// The id that the calls below handle before any query, so a row of TA_employee with this id would
// have no effect on its rights or its login.
constexpr int32_t kSuperUser = 0;

}  // namespace

Variant ToKovalOperate::OperatorList(const std::string& Server, const std::string& ServerUser,
                                     const std::string& DatabaseName, const std::string&) {
  Variant answer;
  // The condition runs the work before either branch is evaluated, so answer is read only after it
  // has been filled. When the run fails, whatever it holds is dropped for an empty Variant.
  return financedb::RunOnNamedDatabase(
             answer, {}, Server, ServerUser, DatabaseName,
             [](db::Connection& db, Variant& result) {
               db::Recordset rs = db.Execute(
                   "select l_employeeID, coalesce(l_Name, '') from TA_employee"
                   " order by l_employeeID");
               // Without a row the result stays an empty Variant, not a grid of no rows; the
               // caller gets the same for a run that failed.
               if (!rs.IsEOF()) result = GridFromRecordset(rs, 2, CellRule::Billcore);
             })
             ? answer
             : Variant();
}

Variant ToKovalOperate::OperatorRight(const std::string& Server, const std::string& ServerUser,
                                      const std::string& DatabaseName, const std::string&,
                                      int32_t OperatorID) {
  Variant answer;
  return financedb::RunOnNamedDatabase(
             answer, {}, Server, ServerUser, DatabaseName,
             [&](db::Connection& db, Variant& result) {
               // The empty text is set explicitly so that the super user's answer differs from the
               // empty Variant of a failed run.
               if (OperatorID == kSuperUser) {
                 result = Variant::Text("");
                 return;
               }
               // The constant '' keeps the password cell's place without reading l_Password. The
               // two dates are passed on without coalesce, as null is how a right without time
               // limit is stored.
               db::Recordset rs = db.Execute(
                   "select '', coalesce(l_Right, ''), l_RightFrom, l_RightTo,"
                   " coalesce(l_ManagerID, 0), coalesce(l_ManagerName, '')"
                   " from TA_employee where l_employeeID = $1",
                   {OperatorID});
               result = GridFromRecordset(rs, 6, CellRule::Billcore);
             })
             ? answer
             : Variant();
}

Variant ToKovalOperate::CheckPassword(const std::string& Server, const std::string& ServerUser,
                                      const std::string& DatabaseName, const std::string&,
                                      int32_t OperatorID, const std::string& Password) {
  // Starting from 0 makes every path that does not reach the comparison answer "no match", the
  // super user's early return included.
  Variant answer = Variant::Int(0);
  return financedb::RunOnNamedDatabase(
             answer, {}, Server, ServerUser, DatabaseName,
             [&](db::Connection& db, Variant& result) {
               if (OperatorID == kSuperUser) return;
               db::Recordset rs = db.Execute(
                   "select coalesce(l_Password, '') from TA_employee where l_employeeID = $1",
                   {OperatorID});
               // The row test must come first, since there is no field to read for an unknown
               // operator; that case gives 0 just like a wrong password. Only the password passed
               // in is trimmed, and only at its end: "abc  " is checked as "abc", while blanks in
               // front count.
               const bool matches =
                   !rs.IsEOF() &&
                   server::VerifyPassword(rs.Fields(0).AsText(), text::TrimRight(Password));
               result = Variant::Int(matches ? 1 : 0);
             })
             ? answer
             : Variant::Int(0);
}

namespace {

const com::ServerModule& PermhallModule() {
  static const com::ServerModule module{"Permhall", {com::Class<ToKovalOperate>("ToKovalOperate")}};
  return module;
}

}  // namespace
}  // namespace koval::permhall

KOVAL_SERVER_EXPORTS(koval::permhall::PermhallModule)
