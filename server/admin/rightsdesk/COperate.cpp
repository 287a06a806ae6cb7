#include "server/admin/rightsdesk/COperate.h"

#include <array>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/admin/rightsdesk/EmployeePurviewRecord.h"
#include "server/admin/staffrights/AdminFrame.h"
#include "server/base/ColumnRoom.h"
#include "server/base/HeldRights.h"
#include "server/base/IntListText.h"
#include "server/base/OperatorPassword.h"
#include "server/base/PasswordTries.h"

namespace koval::rightsdesk {
namespace {

using admin::DatabaseLogin;

// Integers "%d", texts without trailing blanks, dates as stored (1900-01-01 too).
constexpr CellRule kCells = CellRule::GatehouseTrimRight;

Variant GridOfAccountSet(std::string_view sql, const db::Params& params, int columns) {
  return admin::GridOfAccountSet(sql, params, columns, kCells);
}

// No window calls this model's changes (the operators window works through Staffrights), so no
// right of a window guards them: only the super user's login makes them (`function` names the
// change in the server log's line of a refusal).
void RequireSuperUser(db::Connection& db, const std::optional<server::HeldRights>& held,
                      std::string_view function) {
  if (!server::Held(held).superUser)
    server::RefuseRight(db.DefaultDatabase(), server::Held(held), function);
}

// The changes of operator `employeeId`, made for the super user alone, answer the integer 1 once
// their statement ran and was committed; one that found no such operator changed nothing and is
// refused naming it. A caller's value the call cannot take (`refusal`: a value its column cannot
// hold, a change the call may not make, a record or code that chooses nothing) is refused in its
// words before anything is written. Every refusal is logged.
Variant ChangeOperator(std::string_view function, int32_t employeeId, std::string_view sql,
                       const db::Params& params, const std::string& refusal = {}) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Run(
      Variant(), admin::kInTransaction, [&](db::Connection& db, Variant& answer) {
        RequireSuperUser(db, held, function);
        if (!refusal.empty()) server::RefuseLogged(db.DefaultDatabase(), refusal);
        int64_t changed = 0;
        db.Execute(sql, params, &changed);
        if (changed == 0)
          server::RefuseLogged(db.DefaultDatabase(), admin::MissingOperator(employeeId));
        answer = Variant::Int(1);
      });
}

// A call refused for its arguments alone: refused, logged and told as ChangeOperator refuses, after
// the check of who may make it.
Variant RefuseChange(std::string_view function, const std::string& refusal) {
  return ChangeOperator(function, 0, {}, {}, refusal);
}

// A date of the record: NULL when it is empty.
db::Param DateOrNull(const std::string& day) {
  return day.empty() ? db::Param::Null() : db::Param(day);
}

// AlterOperate's statement per Code. The number columns take an empty text as 0; the password's
// is never run (see kPasswordNeedsTheOld).
constexpr std::array<std::string_view, 4> kAlterOperate = {
    "UPDATE TA_Employee SET l_Password = $1 WHERE l_EmployeeID = $2",
    "UPDATE TA_Employee SET l_Number = coalesce(nullif($1, '')::integer, 0) "
    "WHERE l_EmployeeID = $2",
    "UPDATE TA_Employee SET l_Name = $1 WHERE l_EmployeeID = $2",
    "UPDATE TA_Employee SET l_Property = coalesce(nullif($1, '')::integer, 0) "
    "WHERE l_EmployeeID = $2",
};
constexpr int32_t kPasswordCode = 0;
constexpr std::string_view kPasswordNeedsTheOld = "修改密码须输入旧密码!";
// What each Code's column holds, by the name the operator knows it by: a value it cannot hold is
// refused naming it. The password's holds nothing a call may give.
struct OperatorColumn {
  server::ColumnRoom room;
  std::string_view field;
};
using Kind = server::ColumnRoom::Kind;
constexpr std::array<OperatorColumn, 4> kOperatorColumns = {{
    {{}, ""},
    {{.kind = Kind::Integer}, "操作员编号"},
    {{.kind = Kind::Text, .characters = 50}, "操作员姓名"},
    {{.kind = Kind::Integer}, "操作员属性"},
}};

constexpr std::string_view kCodes = "0(密码)、1(编号)、2(姓名)或3(属性)";
const std::string kPurviewRecordNotWhole =
    "操作员权限记录不完整(应为" + std::to_string(EmployeePurviewRecord::kSize) + "字节),未作修改!";

}  // namespace

Variant COperate::ZtOperate(const std::string& Service, const std::string& ServiceUser,
                            const std::string& DatabaseName, const std::string& ServicePassword) {
  return admin::OnDatabase(
      DatabaseLogin{Service, ServiceUser, ServicePassword}, DatabaseName, Variant(),
      admin::kNoTransaction, [&](db::Connection& db, Variant& answer) {
        answer = admin::Grid(db, "SELECT l_ID, l_Name FROM TA_EnterEmployee", {}, 2, kCells);
      });
}

Variant COperate::Alter(const std::string& Service, const std::string& ServiceUser,
                        const std::string& DatabaseName, const std::string& ServicePassword,
                        int32_t EmployeeID, const std::string& OldPassword,
                        const std::string& Password) {
  return admin::OnDatabase(
      DatabaseLogin{Service, ServiceUser, ServicePassword}, DatabaseName, Variant(),
      admin::kNoTransaction, [&](db::Connection& db, Variant& answer) {
        admin::ChangePassword(
            db, EmployeeID, OldPassword, Password,
            {"SELECT coalesce(l_Password, '') FROM TA_Employee WHERE l_EmployeeID = $1",
             "UPDATE TA_Employee SET l_Password = $1 WHERE l_EmployeeID = $2"});
        answer = Variant::Int(1);
      });
}

Variant COperate::AlterOperate(int32_t HostID, int32_t EmployeeID, int32_t Code,
                               const std::string& NewValue) {
  // No column is chosen by a Code outside the list; nothing is changed.
  if (Code < 0 || Code >= static_cast<int32_t>(kAlterOperate.size()))
    return RefuseChange("修改操作员", admin::UnknownCode(Code, kCodes));
  std::string value(text::Trim(NewValue));
  // A password is changed only by a caller proving the old one (Alter); this call carries none.
  std::string refusal = Code == kPasswordCode ? std::string(kPasswordNeedsTheOld) : "";
  const OperatorColumn& column = kOperatorColumns[static_cast<size_t>(Code)];
  if (column.room.kind == Kind::Integer && !value.empty()) {
    refusal = server::IntegerPartMisfit(value, column.field);
    value = server::PlainFigure(value);
  } else if (column.room.kind == Kind::Text) {
    refusal = server::ValueMisfit(column.room, value, column.field);
  }
  return ChangeOperator("修改操作员", EmployeeID, kAlterOperate[static_cast<size_t>(Code)],
                        {value, EmployeeID}, refusal);
}

Variant COperate::AlterPurview(int32_t HostID, const Variant& para) {
  // A record that is not whole is refused before anything is written.
  std::optional<EmployeePurviewRecord> r;
  if (para.isString()) r = EmployeePurviewRecord::FromBytes(para.str());
  if (!r) return RefuseChange("修改操作员权限", kPurviewRecordNotWhole);
  std::string refusal = server::ValueMisfit({.kind = Kind::Date}, r->startDate, "开始日期");
  if (refusal.empty()) refusal = server::ValueMisfit({.kind = Kind::Date}, r->endDate, "结束日期");
  return ChangeOperator(
      "修改操作员权限", r->employeeId,
      "UPDATE TA_Employee SET l_State = $1, l_StartDate = $2, l_EndDate = $3, l_Property = $4, "
      "l_Purview = $5, l_GroupID = $6 WHERE l_EmployeeID = $7",
      {r->state, DateOrNull(r->startDate), DateOrNull(r->endDate), r->property, r->purview,
       r->groupId, r->employeeId},
      refusal);
}

Variant COperate::Del(int32_t HostID, int32_t EmployeeID) {
  return ChangeOperator("删除操作员", EmployeeID, "DELETE FROM TA_Employee WHERE l_EmployeeID = $1",
                        {EmployeeID});
}

Variant COperate::Employee(int32_t HostID) {
  return GridOfAccountSet(
      "SELECT l_EmployeeID, l_Number, l_Name, 0 FROM TA_Employee ORDER BY l_Name, l_EmployeeID", {},
      4);
}

Variant COperate::Manage(int32_t HostID) {
  return GridOfAccountSet(
      "SELECT l_EmployeeID, l_Name, l_State FROM TA_Employee WHERE l_Property = 0 "
      "ORDER BY l_EmployeeID",
      {}, 3);
}

Variant COperate::OperateInfo(const std::string& Service, const std::string& ServiceUser,
                              const std::string& DatabaseName, const std::string& ServicePassword,
                              int32_t EmployeeID) {
  // The password's place stays empty: no password leaves the server.
  return admin::OnDatabase(
      DatabaseLogin{Service, ServiceUser, ServicePassword},
      admin::DatabaseOf(EmployeeID, DatabaseName), Variant(), admin::kNoTransaction,
      [&](db::Connection& db, Variant& answer) {
        if (EmployeeID == admin::kSuperUserId) {
          if (admin::AdministratorPassword(db)) answer = Variant::Text("");
          return;
        }
        // Dates not set, and 1900-01-01 that stood for them, show empty.
        answer = admin::Grid(
            db,
            "SELECT ''::varchar, coalesce(A.l_Purview, ''), A.l_StartDate, A.l_EndDate, "
            "coalesce(B.l_ManageID, 0), "
            "(SELECT coalesce(l_Name, '') FROM TA_Employee "
            "WHERE l_EmployeeID = B.l_ManageID LIMIT 1) "
            "FROM TA_Employee AS A LEFT JOIN TA_PurviewGroup AS B "
            "ON A.l_GroupID = B.l_GroupID WHERE A.l_EmployeeID = $1",
            {EmployeeID}, 6, CellRule::Billcore);
      });
}

// The list holds every operator's rights: as this model's changes, it is read for the super user
// alone, whoever calls (no window reads it).
Variant COperate::Operate(int32_t HostID, int32_t GroupID, int32_t EmployeeID) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  return server::frame::Run(
      Variant(), admin::kInTransaction, [&](db::Connection& db, Variant& answer) {
        RequireSuperUser(db, held, "查看操作员权限");
        answer = admin::Grid(
            db,
            "SELECT l_EmployeeID, l_Number, l_Name, l_Property, l_Purview, ''::varchar, l_State, "
            "l_StartDate, l_EndDate FROM TA_Employee "
            "WHERE ($1 = 0 OR l_EmployeeID = $1) AND ($2 = 0 OR l_GroupID = $2) "
            "ORDER BY l_Number, l_EmployeeID",
            {EmployeeID, GroupID}, 9, kCells);
      });
}

Variant COperate::OperateName(int32_t HostID, const std::string& OperateIDs) {
  const std::string_view ids = text::Trim(OperateIDs);
  if (ids.empty()) return Variant();
  return server::frame::Run(
      Variant(), admin::kInTransaction, [&](db::Connection& db, Variant& answer) {
        answer = admin::Grid(db,
                             "SELECT l_EmployeeID, coalesce(l_Name, '') FROM TA_Employee "
                             "WHERE l_EmployeeID = ANY($1) ORDER BY l_Number, l_EmployeeID",
                             {db::Param::IntArray(server::ParseIntListText(ids))}, 2, kCells);
      });
}

}  // namespace koval::rightsdesk
