#pragma once
// The rights of the code-table and product windows, checked by the middle tier for every change
// of a list's, a tree's or a tree detail table's rows: whoever calls, a row is added under the
// table's 新增 and changed or deleted under its 修改 (or, without it, only a row this login added
// through this program), and a product tree's rows only within the categories the login holds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"
#include "server/base/ChangeStamp.h"
#include "server/base/HeldRights.h"

namespace koval::server {

// The table whose window guards the rows of ta_<tableID>: a list's or tree's own, a tree detail
// table's tree, and that table's kind. The rows of a bill or an order are changed only by saving
// it, other tables by no window: refused, logged.
struct CodeTable {
  int32_t module = 0;
  int32_t kind = 0;
};
CodeTable CodeTableOf(db::Connection& db, int32_t tableID);

// The window's words for a category the login holds no right to.
inline constexpr std::string_view kNoCategoryRight = "您没有设置该类别的权限!";

// The category right a product tree's node of category `category` needs (none stored: 成品).
std::string_view CategoryRightName(std::optional<int32_t> category);

// Refuses (logged, "您没有设置该类别的权限!") a product tree's (or its detail table's) row of that
// category unless `held` holds its right; other tables have no categories.
void RequireCategoryRight(db::Connection& db, const HeldRights& held, const CodeTable& table,
                          std::optional<int32_t> category);

// The same for the category of node `node` of ta_<tableID>'s tree as stored (a node that is not
// there is left to the call to refuse).
void RequireNodeCategoryRight(db::Connection& db, const HeldRights& held, int32_t tableID,
                              int32_t node);

// Refuses (logged) unless `held` holds right `name` of ta_<tableID>'s window; for a product tree
// (or its detail table) also the right of the category of node `node` of the tree as stored,
// when given (a node that is not there is left to the call to refuse).
void RequireCodeTableRight(db::Connection& db, const HeldRights& held, int32_t tableID,
                           std::string_view name, std::optional<int32_t> node = std::nullopt);

// Stored rows `rowIds` of ta_<tableID> changed or deleted as their window allows it: under its
// 修改, or all of them rows this login added through this program; a product tree's (or its
// products') within the categories of their nodes as stored.
void RequireRowsChangeRight(db::Connection& db, const HeldRights& held, int32_t tableID,
                            const std::vector<int32_t>& rowIds, const ChangeAuthor& author);

}  // namespace koval::server
