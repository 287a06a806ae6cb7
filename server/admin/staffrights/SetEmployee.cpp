#include "server/admin/staffrights/SetEmployee.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <vector>

#include "common/FineRights.h"
#include "common/ShownNames.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/admin/staffrights/AdminFrame.h"
#include "server/base/ColumnRoom.h"
#include "server/base/HeldRights.h"
#include "server/base/NextTableId.h"
#include "server/base/OperatorPassword.h"
#include "server/base/PasswordTries.h"

namespace koval::staffrights {
namespace {

using admin::DatabaseLogin;

// Integers "%d", texts without trailing blanks, NULL empty.
constexpr CellRule kCells = CellRule::Billcore;

// AlterEmployee's statement per Order. The number takes an empty text as 0. The id is who the
// operator is to every login and right (0 is the super user): it is never changed.
constexpr int32_t kIdOrder = 0, kNumberOrder = 1, kNameOrder = 2;
constexpr std::array<std::string_view, 4> kAlterEmployee = {
    "",
    "UPDATE TA_EnterEmployee SET l_Number = coalesce(nullif($1, '')::integer, 0) WHERE l_ID = $2",
    "UPDATE TA_EnterEmployee SET l_Name = $1 WHERE l_ID = $2",
    "UPDATE TA_EnterEmployee SET l_Brief = $1 WHERE l_ID = $2",
};

// What each Order's column holds, and the name the operator knows it by: a value it cannot hold
// is refused naming it, in place of the database's refusal.
struct EmployeeColumn {
  server::ColumnRoom room;
  std::string_view field;
};
constexpr std::array<EmployeeColumn, 4> kEmployeeColumns = {{
    {{.kind = server::ColumnRoom::Kind::Integer}, "操作员ID"},
    {{.kind = server::ColumnRoom::Kind::Integer}, "操作员编号"},
    {{.kind = server::ColumnRoom::Kind::Text}, kOperatorName},
    {{.kind = server::ColumnRoom::Kind::Text, .characters = 200}, "备注"},
}};

using admin::MissingOperator;
using admin::OperatorPassword;

// The operators window's commands are made under its rights whoever calls: adding, changing and
// deleting operators under 操作员设置, their rights under 修改权限, as the login on this
// workstation holds them; a login whose rights cannot be read fails the call (Gatehouse told why).
// A refusal is logged.
constexpr std::string_view kOperatorsRight = "操作员设置", kRightsRight = "修改权限";

Variant UnderRight(std::string_view right, const server::FrameWork& work) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Run(
      Variant(), admin::kInTransaction, [&](db::Connection& db, Variant& answer) {
        server::RequireFineRight(db, server::Held(held), server::kRightsFunction, right);
        server::LoggingRefusals(db.DefaultDatabase(), [&] { work(db, answer); });
      });
}

// The rights window lets a login tick or clear only the rights it holds itself: a right given or
// taken that the login does not hold is refused, whatever the caller sends. The super user holds
// every right.
void RequireOnlyHeldRightsChanged(db::Connection& db, const server::HeldRights& held,
                                  int32_t employeeId, const std::string& rightsText) {
  db::Recordset rs =
      db.Execute("SELECT coalesce(l_Purview, '') FROM TA_EnterEmployee WHERE l_ID = $1 FOR UPDATE",
                 {employeeId});
  if (rs.IsEOF()) server::RefuseLogged(db.DefaultDatabase(), admin::MissingOperator(employeeId));
  if (held.superUser) return;
  std::vector<int32_t> before = fineright::HeldIdsOf(rs.Fields(0).AsText());
  std::vector<int32_t> after = fineright::HeldIdsOf(rightsText);
  std::ranges::sort(before);
  std::ranges::sort(after);
  std::vector<int32_t> changed;
  std::ranges::set_symmetric_difference(before, after, std::back_inserter(changed));
  for (int32_t id : changed)
    if (!fineright::Allows(id, held.ids))
      server::RefuseRight(
          db.DefaultDatabase(), held,
          "权限设置/" + std::string(kRightsRight) + "(权限" + std::to_string(id) + ")");
}

// A rights text longer than its column holds (6000 characters, fewer in a set not yet upgraded)
// is refused naming it and the limit, in place of the database's words for any long value.
void RequireRightsTextFits(db::Connection& db, const std::string& rightsText) {
  db::Recordset rs = db.Execute(
      "SELECT coalesce(character_maximum_length, 0)::int FROM information_schema.columns "
      "WHERE table_schema = current_schema() AND table_name = 'ta_enteremployee' "
      "AND column_name = 'l_purview'");
  const int32_t characters = rs.IsEOF() ? 0 : rs.Fields(0).AsInt();
  if (std::string misfit =
          server::ValueMisfit({.kind = server::ColumnRoom::Kind::Text, .characters = characters},
                              rightsText, "权限文本");
      !misfit.empty())
    server::RefuseLogged(db.DefaultDatabase(), misfit);
}

}  // namespace

// An operator's name is held everywhere it goes (the login's host record, a bill's 录入人 and
// 审核人) only within kOperatorNameBytes: a longer one is refused when it is given, not at every
// save or audit of that operator later.
Variant SetEmployee::AlterEmployee(int32_t HostID, int32_t BillID, int32_t Order,
                                   const std::string& NewValue) {
  const std::string value(text::TrimRight(NewValue));
  return UnderRight(kOperatorsRight, [&](db::Connection& db, Variant&) {
    // No column is chosen by an Order outside the list; nothing is changed.
    if (Order < 0 || Order >= static_cast<int32_t>(kAlterEmployee.size()))
      throw db::Error(admin::UnknownCode(Order, "0(ID)、1(编号)、2(姓名)或3(备注)"));
    if (Order == kIdOrder) throw db::Error("操作员ID不能修改!");
    const EmployeeColumn& column = kEmployeeColumns[static_cast<size_t>(Order)];
    if (std::string misfit = server::ValueMisfit(column.room, value, column.field); !misfit.empty())
      throw db::Error(misfit);
    if (Order == kNameOrder)
      if (std::string misfit = NameMisfit(value, kOperatorName, kOperatorNameBytes);
          !misfit.empty())
        throw db::Error(misfit);
    const bool integer = column.room.kind == server::ColumnRoom::Kind::Integer;
    const std::string stored = integer ? server::PlainFigure(value) : value;
    if (Order == kNumberOrder) {
      // Under the table's lock, as a new operator takes its number.
      server::LockTableIds(db, "TA_EnterEmployee");
      if (!db.Execute("SELECT 1 FROM TA_EnterEmployee WHERE l_ID <> $2 AND "
                      "l_Number = coalesce(nullif($1, '')::integer, 0)",
                      {stored, BillID})
               .IsEOF())
        throw db::Error("操作员编号" + (stored.empty() ? "0" : stored) + "已被使用!");
    }
    int64_t changed = 0;
    db.Execute(kAlterEmployee[static_cast<size_t>(Order)], {stored, BillID}, &changed);
    if (changed == 0) throw db::Error(admin::MissingOperator(BillID));
  });
}

Variant SetEmployee::Employee(int32_t HostID) {
  return admin::GridOfAccountSet(
      "SELECT l_ID, l_Number, l_Name, l_Brief FROM TA_EnterEmployee ORDER BY l_Number, l_ID", {}, 4,
      kCells);
}

Variant SetEmployee::Delete(int32_t HostID, int32_t BillID) {
  return UnderRight(kOperatorsRight, [&](db::Connection& db, Variant&) {
    int64_t deleted = 0;
    db.Execute("DELETE FROM TA_EnterEmployee WHERE l_ID = $1", {BillID}, &deleted);
    if (deleted == 0) throw db::Error(admin::MissingOperator(BillID));
  });
}

Variant SetEmployee::NewEmployee(int32_t HostID) {
  // The number is the largest plus one, taken under the table's lock so that two workstations
  // adding operators at once never share one; the id comes from the table's identity column.
  return UnderRight(kOperatorsRight, [&](db::Connection& db, Variant& answer) {
    server::LockTableIds(db, "TA_EnterEmployee");
    answer = admin::Grid(db,
                         "INSERT INTO TA_EnterEmployee (l_Number, l_Name) "
                         "SELECT coalesce(max(l_Number), 0) + 1, '' FROM TA_EnterEmployee "
                         "RETURNING l_ID, l_Number, l_Name, l_Brief",
                         {}, 4, kCells);
  });
}

Variant SetEmployee::AddToPurview(int32_t HostID, int32_t ID, const std::string& PurStr) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Run(Variant(), admin::kInTransaction, [&](db::Connection& db, Variant&) {
    server::RequireFineRight(db, server::Held(held), server::kRightsFunction, kRightsRight);
    RequireRightsTextFits(db, PurStr);
    RequireOnlyHeldRightsChanged(db, server::Held(held), ID, PurStr);
    db.Execute("UPDATE TA_EnterEmployee SET l_Purview = $1 WHERE l_ID = $2", {PurStr, ID});
  });
}

// An operator's rights are shown by the rights window, which a login enters under 权限设置: read
// for another login, whoever calls, they tell what each operator may do. A refusal is logged and
// answers nothing.
Variant SetEmployee::Purview(int32_t HostID, int32_t ID) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Run(
      Variant(), admin::kInTransaction, [&](db::Connection& db, Variant& answer) {
        server::RequireSystemFunction(db.DefaultDatabase(), server::Held(held),
                                      server::kRightsFunction);
        answer = admin::Grid(db, "SELECT l_Purview FROM TA_EnterEmployee WHERE l_ID = $1", {ID}, 1,
                             kCells);
      });
}

Variant SetEmployee::ZtOperate(const std::string& Service, const std::string& ServiceUser,
                               const std::string& DatabaseName,
                               const std::string& ServicePassword) {
  return admin::OnDatabase(
      DatabaseLogin{Service, ServiceUser, ServicePassword}, DatabaseName, Variant(),
      admin::kNoTransaction, [&](db::Connection& db, Variant& answer) {
        answer = admin::Grid(
            db, "SELECT l_ID, l_Name FROM TA_EnterEmployee ORDER BY l_Number, l_ID", {}, 2, kCells);
      });
}

Variant SetEmployee::OperateInfo(const std::string& Service, const std::string& ServiceUser,
                                 const std::string& DatabaseName,
                                 const std::string& ServicePassword, int32_t EmployeeID) {
  // The password's place stays empty: the client asks CheckPassword instead.
  return admin::OnDatabase(
      DatabaseLogin{Service, ServiceUser, ServicePassword},
      admin::DatabaseOf(EmployeeID, DatabaseName), Variant(), admin::kNoTransaction,
      [&](db::Connection& db, Variant& answer) {
        if (EmployeeID == admin::kSuperUserId) {
          if (admin::AdministratorPassword(db)) answer = Variant::Text("");
          return;
        }
        answer = admin::Grid(db,
                             "SELECT ''::varchar, coalesce(l_Purview, '') FROM TA_EnterEmployee "
                             "WHERE l_ID = $1",
                             {EmployeeID}, 2, kCells);
      });
}

Variant SetEmployee::AlterPassword(int32_t HostID, const std::string& Service,
                                   const std::string& ServiceUser, const std::string& DataName,
                                   const std::string& ServicePassword, int32_t UserID,
                                   const std::string& oldPassword, const std::string& newtemp) {
  // Whoever holds the server's login could call this: the old password is the proof, as the
  // login dialog asks it before any session exists; nothing is written without it.
  return admin::OnDatabase(
      DatabaseLogin{Service, ServiceUser, ServicePassword}, DataName, Variant::Int(0),
      admin::kNoTransaction, [&](db::Connection& db, Variant& answer) {
        admin::ChangePassword(
            db, UserID, oldPassword, newtemp,
            {"SELECT coalesce(l_Password, '') FROM TA_EnterEmployee WHERE l_ID = $1",
             "UPDATE TA_EnterEmployee SET l_Password = $1 WHERE l_ID = $2"});
        answer = Variant::Int(1);
      });
}

Variant SetEmployee::CheckPassword(const std::string& Service, const std::string& ServiceUser,
                                   const std::string& DatabaseName,
                                   const std::string& ServicePassword, int32_t EmployeeID,
                                   const std::string& Password) {
  return admin::OnDatabase(
      DatabaseLogin{Service, ServiceUser, ServicePassword}, DatabaseName, Variant(),
      admin::kNoTransaction, [&](db::Connection& db, Variant& answer) {
        answer = Variant::Int(
            admin::ProvePassword(db, EmployeeID, Password, admin::PasswordRule::Login) ? 1 : 0);
      });
}

Variant SetEmployee::CheckOldPassword(const std::string& Service, const std::string& ServiceUser,
                                      const std::string& DatabaseName,
                                      const std::string& ServicePassword, int32_t EmployeeID,
                                      const std::string& Password) {
  return admin::OnDatabase(
      DatabaseLogin{Service, ServiceUser, ServicePassword}, DatabaseName, Variant(),
      admin::kNoTransaction, [&](db::Connection& db, Variant& answer) {
        answer = Variant::Int(
            admin::ProvePassword(db, EmployeeID, Password, admin::PasswordRule::Old) ? 1 : 0);
      });
}

}  // namespace koval::staffrights
