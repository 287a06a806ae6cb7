#pragma once
// The fine rights and the name of the operator logged in on this workstation, checked by the
// middle tier for the changes they guard: whoever calls, the change is made only by a login
// holding the right, as the window that offers the command checks it, and records no other
// operator as the one who made it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"

namespace koval::server {

// The rights as the login stored them in this workstation's session row, read through Gatehouse
// as the client reads them at its login: read before any lock is taken. nullopt when they could
// not be read (Gatehouse has told why); none without a login here (the frame tells that).
std::optional<std::vector<int32_t>> ThisSessionRights();

// The id of the operator logged in on this workstation, as its session row holds it (l_UserID),
// read through Gatehouse; nullopt when it could not be read (Gatehouse has told why) or there is
// no login here.
std::optional<int32_t> ThisSessionOperatorId();

// The id of right `name` of module `moduleId` (a bill type's id, say) as the account set defines
// it; 0 when it defines none, which leaves the command to everyone.
inline constexpr std::string_view kFineRightIdSql =
    "select l_SmallPurivewID from TA_SmallPurview "
    "where l_PurivewID = $1 and lower(rtrim(l_Name)) = lower(rtrim($2)) "
    "order by l_Number, l_SmallPurivewID limit 1";
int32_t FineRightId(db::Connection& db, int32_t moduleId, std::string_view name);

// Whether `held` holds right `name` of module `moduleId`, as the account set defines it now.
bool HoldsFineRight(db::Connection& db, const std::vector<int32_t>& held, int32_t moduleId,
                    std::string_view name);

// Refuses (db::Error `refusal`) unless `held` holds right `name` of module `moduleId`.
void RequireFineRight(db::Connection& db, const std::vector<int32_t>& held, int32_t moduleId,
                      std::string_view name, std::string_view refusal);

// Refuses (db::Error) a name that an act of this login records (its 审核人, its 录入人: `field`)
// other than its operator's, `operatorName`: "<field><name>不是当前登录的操作员!", and no name
// "<field>不能为空!". Names compare as the batch audit compares them: case and trailing blanks
// aside.
void RequireOperatorNamed(db::Connection& db, std::string_view field, const std::string& name,
                          const std::string& operatorName);

}  // namespace koval::server
