#pragma once
// What the files of Tree share: the six level columns of a tree table, a node's path as a
// condition, the node code built from the path and the code widths, the node record of a call,
// and a bound prefix pattern for codes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "platform/com/Variant.h"
#include "server/base/ChangeStamp.h"
#include "server/trees/ShowTableSql.h"
#include "server/trees/TreeNodeRecord.h"

namespace koval::trees {

using Levels = std::array<int32_t, TreeNodeRecord::kLevels>;

inline constexpr std::array<std::string_view, TreeNodeRecord::kLevels> kLevelColumns = {
    "l_First", "l_Second", "l_Third", "l_Fourth", "l_Fifth", "l_Sixth"};

// The record a call carries in para; throws db::Error (the call fails as on a database error)
// when para holds none, when its level lies outside 1 to 6, or when the category is needed and
// the record has none.
TreeNodeRecord ReadNodeRecord(const Variant& para, bool needCategory = false);

// " and "-joined "<alias>l_First = $n ..." for levels 1 to upTo with the path's numbers bound;
// "true" for upTo 0 (no level to match).
std::string PathCondition(showtable::Statement& statement, const Levels& path, int upTo,
                          std::string_view alias = "");

// The node code: for each level 1 to grade, the level number as ten digits of which the last w
// remain, w being that level's digit in widths (a missing or non-digit width contributes
// nothing).
std::string TreeCode(const Levels& path, int grade, std::string_view widths);

// The SQL type of a column of ta_<table> as the catalogue names it ("integer", "character
// varying(200)", ...); nullopt when the table or the column does not exist.
std::optional<std::string> ColumnType(db::Connection& db, int32_t table, std::string_view column);
bool IsIntegerType(const std::optional<std::string>& type);

// "%f": six decimals, as the original wrote numbers into statements and answers.
std::string SixDecimals(double value);

// Rows of one table that take a new number together (a deletion's gap closed, a shift, a list
// numbered in order, a node renumbered with its subtree), or a new value of another column (a
// subtree's category). Each row whose value changes is a change of it: its mark moves on, so a
// window still showing the old value is told instead of storing it back, and a row left as it was
// moves nothing. The rows are ta_<table> as d (with `source` as a further FROM item, when given)
// where `which` holds; `number` is their new value of `column`; `bound` binds the placeholders of
// the three.
struct Renumbering {
  std::string column = "l_number";
  std::string number;
  std::string source;
  std::string which;
  showtable::Statement bound;
};
// The ids of the rows the renumbering would change, in their order.
std::vector<int32_t> RowsRenumbered(db::Connection& db, int32_t table, const Renumbering& r);
// The marks of those rows and of `also` (a row the call changes besides; 0: none) held in the
// order of their ids, as a batch holds them, before any row is written: two calls that change
// rows of one node never wait for each other.
void HoldRenumbered(db::Connection& db, int32_t table, std::vector<int32_t> ids, int32_t also);
// Those rows renumbered, their marks held first (or already held by the caller, in the order of
// their ids) and moved on as `author`'s change: answers the rows changed and their versions
// after, in pairs.
std::vector<int32_t> WriteRenumbered(db::Connection& db, int32_t table, const Renumbering& r,
                                     const std::vector<int32_t>& ids,
                                     const server::ChangeAuthor& author);
// Both at once.
std::vector<int32_t> RenumberMarked(db::Connection& db, int32_t table, const Renumbering& r,
                                    const server::ChangeAuthor& author);

// Whether anything refers to row `id` of a list (type: the table's kind), or to a leaf of node
// `id`'s subtree of a tree (or to one of the leaf's detail rows); and to detail row `id` of a
// detail table. A check that cannot run fails (db::Error). What a deletion of a row in use is
// refused with.
bool RowInUse(db::Connection& db, int32_t tableID, int32_t type, int32_t id);
bool DetailRowInUse(db::Connection& db, int32_t detailTable, int32_t id);
inline constexpr std::string_view kInUse = "已经使用不能删除!";

// A pattern matching every text that begins with prefix: its own wildcards (and the escape
// character) are escaped, so they stand for themselves. For ILIKE, as codes compare without
// regard to case.
std::string PrefixPattern(std::string_view prefix);

}  // namespace koval::trees
