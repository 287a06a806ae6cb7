#pragma once
// The fine rights and the name of the operator logged in on this workstation, checked by the
// middle tier for the changes they guard: whoever calls, the change is made only by a login
// holding the right, as the window that offers the command checks it, and records no other
// operator as the one who made it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Variant.h"
#include "platform/db/Connection.h"

namespace koval::server {

// What the login on this workstation holds: the rights it stored in its session row, and whether
// its operator is the super user, who holds every right as the windows let it; and who that
// operator is, for the server log's line of a refusal.
struct HeldRights {
  bool superUser = false;
  std::vector<int32_t> ids;
  int32_t operatorId = 0;
  std::string operatorName;
};

// The rights as the login stored them in this workstation's session row, read through Gatehouse
// as the client reads them at its login: read before any lock is taken. nullopt when they could
// not be read (Gatehouse has told why); none without a login here (the frame tells that).
std::optional<HeldRights> ThisSessionRights();

// A call whose rights could not be read, ended before its work as its frame ends every call: a
// login that is gone is told and logged as every call is told it (another failure Gatehouse has
// told already). Answers `failed`, marked failed.
Variant EndedUnheld(Variant failed = {});

// The rights read before a call's frame, for its work: a login whose rights could not be read ends
// the call there, its frame having told of a login that is gone (Gatehouse of any other failure).
const HeldRights& Held(const std::optional<HeldRights>& held);

// The computers whose programs work in account set ztId now (their session rows live), as
// Gatehouse counts them, trimmed; nullopt when they could not be read (Gatehouse has told why).
std::optional<std::vector<std::string>> WorkstationsWorkingIn(int32_t ztId);

// The id of the operator logged in on this workstation, as its session row holds it (l_UserID),
// read through Gatehouse; nullopt when it could not be read (Gatehouse has told why) or there is
// no login here.
std::optional<int32_t> ThisSessionOperatorId();

// The same with the computer the session row names (trimmed), read from one row.
struct SessionOperator {
  int32_t id = 0;
  std::string computer;
};
std::optional<SessionOperator> ThisSessionOperator();

// The id of right `name` of module `moduleId` (a bill type's id, say) as the account set defines
// it; 0 when it defines none, which leaves the command to everyone.
inline constexpr std::string_view kFineRightIdSql =
    "select l_SmallPurivewID from TA_SmallPurview "
    "where l_PurivewID = $1 and lower(rtrim(l_Name)) = lower(rtrim($2)) "
    "order by l_Number, l_SmallPurivewID limit 1";
int32_t FineRightId(db::Connection& db, int32_t moduleId, std::string_view name);

// Whether `held` holds right `name` of module `moduleId`, as the account set defines it now.
bool HoldsFineRight(db::Connection& db, const HeldRights& held, int32_t moduleId,
                    std::string_view name);

// The window's words for a command the login holds no right to.
inline constexpr std::string_view kNoRight = "您没有操作此功能的权限!";

// Refuses (db::Error `refusal`, logged with the workstation's name) unless `held` holds right
// `name` of module `moduleId`.
void RequireFineRight(db::Connection& db, const HeldRights& held, int32_t moduleId,
                      std::string_view name, std::string_view refusal = kNoRight);

// The system functions whose rights the middle tier checks, as the rights window lists them.
inline constexpr int32_t kRightsFunction = 10001;       // 权限设置
inline constexpr int32_t kBackupFunction = 10002;       // 数据备份
inline constexpr int32_t kLogFunction = 10003;          // 操作日志
inline constexpr int32_t kAccountSetsFunction = 10004;  // 账套管理
inline constexpr int32_t kMonthEndFunction = 10005;     // 月末结账

// The same for a right of a system function (新建帐套 … 结帐), by the fixed id every account set
// gives it, for the calls that have no account set at hand to ask (the restore and the deletion
// of a set); the others ask theirs (RequireFineRight with the function's id), as the window does.
void RequireSystemRight(const HeldRights& held, int32_t function, std::string_view name,
                        std::string_view refusal = kNoRight);

// Refuses (db::Error kNoRight, logged naming the function) unless `held` holds system function
// `function` itself (操作日志, 权限设置 …), as the menu and the console let a login into its
// window.
void RequireSystemFunction(std::string_view database, const HeldRights& held, int32_t function);

// A refusal of who may act (a right, a name) goes to the server log as well as to the caller.
[[noreturn]] void RefuseLogged(std::string_view database, std::string_view refusal);

// The same for a login refused `function` (what it asked to do: a module's right,
// "权限设置/报警设置"): the caller reads `refusal`, the server log names the operator and the
// function as well, "操作员<id>(<name>)使用<function>被拒绝: <refusal>".
[[noreturn]] void RefuseRight(std::string_view database, const HeldRights& held,
                              std::string_view function, std::string_view refusal = kNoRight);

// Runs `work`, logging a refusal it ends with (a db::Error of the system's own) before passing
// it on.
void LoggingRefusals(std::string_view database, const std::function<void()>& work);

// The same for the work of `function` (what it was asked to do: "数据备份/恢复备份") for the login
// `held`: the line names its operator and the function as a refused right's does; without a login
// here (`held` none) the function alone.
void LoggingRefusals(std::string_view database, const std::optional<HeldRights>& held,
                     std::string_view function, const std::function<void()>& work);

// Refuses (db::Error, logged) a name that an act of this login records (its 审核人, its 录入人:
// `field`) other than its operator's, `operatorName`: "<field><name>不是当前登录的操作员!", and no
// name
// "<field>不能为空!". Names compare as the batch audit compares them: case and trailing blanks
// aside.
void RequireOperatorNamed(db::Connection& db, std::string_view field, const std::string& name,
                          const std::string& operatorName);

}  // namespace koval::server
