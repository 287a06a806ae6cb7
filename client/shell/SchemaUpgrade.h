#pragma once
// The schema upgrade through Quotawatch, as the start-up and the server settings run it for the
// system database and the login for the account set.
#include <optional>

#include "client/widgets/ServerAsk.h"
#include "platform/com/Variant.h"
#include "server/admin/quotawatch/IAddDataBaseField.h"

namespace koval::client {

// The upgrade object, or nothing after "创建中间层组件失败".
ServerAsk<IAddDataBaseField> CreateSchemaUpgrade();
// Tells the operator what a failed upgrade answered: no integer ("创建中间层组件失败") or 0
// ("更新数据库字段失败"). True when the answer was an integer.
bool TellSchemaUpgrade(const Variant& answer);
// The same for an asked answer: a call that did not complete (nothing) did not upgrade
// ("更新数据库字段失败") and answers false.
bool TellSchemaUpgrade(const std::optional<Variant>& answer);

}  // namespace koval::client
