// Modifications in place: a designer's changed definition is written over the stored one, which
// keeps its id, its field ids and the rows stored in its tables. What everything else names it
// by (rights, console, alarms, templates, orders and queries made on it, costing roles, column
// widths) therefore stays as it is; a template's cells move with their fields. A change the stored
// rows cannot take (a field removed, its values emptied by a new lookup or a new kind of value) is
// counted first and made only when the caller applies it; a change that would break what depends on
// a field is refused.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/BillTemplateColumns.h"
#include "server/base/DefinitionColumns.h"
#include "server/base/DefinitionIndexes.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionUses.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/DefinitionWriterRows.h"

namespace koval::server {
namespace {

// The field rows of one definition table (ta_tablestruct, or ta_billstruct for a bill's head):
// the stored fields, the one each asked row stands for, and those no row names.
class FieldChange {
 public:
  struct Stored {
    int32_t id = 0;
    std::string name;
    std::string type;  // L_FliedDataType, or a head field's control word
    int32_t source = 0;
    bool companion = false;
  };
  // What a row asks of its field's column.
  struct Asked {
    std::string type;
    int32_t source = 0;
    bool companion = false;
  };

  FieldChange(db::Connection& db, int32_t owner, bool head, const FieldIdList& ids,
              std::vector<Asked> asked)
      : owner_(owner), head_(head), asked_(std::move(asked)) {
    const std::string sql =
        std::string("select l_id, coalesce(") + (head ? "l_Name" : "L_FliedName") +
        ", ''), coalesce(" + (head ? "l_property" : "L_FliedDataType") +
        ", ''), coalesce(l_tableSouceID, 0), " + (head ? "0" : "coalesce(l_isVar, 0)") + " from " +
        Table() + " where L_tablenameID = $1 order by l_number, l_id";
    for (db::Recordset rs = db.Execute(sql, {owner}); !rs.IsEOF(); rs.MoveNext())
      stored_.push_back({rs.Fields(0).AsInt(), rs.Fields(1).AsText(), rs.Fields(2).AsText(),
                         rs.Fields(3).AsInt(), rs.Fields(4).AsInt() == 1});
    // The rows must name the definition's own fields, each at most once.
    if (ids.size() != asked_.size()) throw db::Error("字段编号的个数与字段数不符");
    std::set<int32_t> named;
    for (int32_t id : ids) {
      const Stored* field = nullptr;
      if (id != 0) {
        for (const Stored& s : stored_)
          if (s.id == id) field = &s;
        if (!field || !named.insert(id).second)
          throw db::Error("字段编号不属于此定义: " + std::to_string(id));
      }
      byRow_.push_back(field);
    }
    for (const Stored& s : stored_)
      if (!named.contains(s.id)) removed_.push_back(&s);
  }

  int32_t Owner() const { return owner_; }
  const std::vector<const Stored*>& ByRow() const { return byRow_; }
  const std::vector<const Stored*>& Removed() const { return removed_; }
  const Asked& AskedOf(size_t row) const { return asked_[row]; }
  const char* Table() const { return head_ ? "ta_billstruct" : "ta_tablestruct"; }
  bool Head() const { return head_; }

  // The kind of value the field's column is to hold by this row, in a table whose head columns
  // follow `lookupOf` (a bill's: the shown field; an order's: the source table).
  std::string ColumnTypeOf(size_t row, int32_t lookup) const {
    return head_ ? HeadColumnType(asked_[row].type, lookup) : ColumnType(asked_[row].type);
  }
  bool Retyped(size_t row) const {
    const Stored* field = byRow_[row];
    return field && text::AsciiLower(text::Trim(field->type)) !=
                        text::AsciiLower(text::Trim(asked_[row].type));
  }
  bool Relooked(size_t row) const {
    const Stored* field = byRow_[row];
    return field && field->source != asked_[row].source;
  }
  std::string ColumnOf(int32_t field) const {
    return head_ ? HeadColumnName(field) : FieldColumnName(field);
  }

 private:
  int32_t owner_;
  bool head_;
  std::vector<Asked> asked_;
  std::vector<Stored> stored_;
  std::vector<const Stored*> byRow_;
  std::vector<const Stored*> removed_;
};

struct StoredDefinition {
  int32_t kind = 0;
  std::string name;
  std::optional<int32_t> detail;
  int32_t source = 0;
};

std::optional<StoredDefinition> ReadDefinitionRow(db::Connection& db, int32_t id) {
  db::Recordset rs = db.Execute(
      "select l_type, coalesce(l_name, ''), l_tableDetail, coalesce(l_sourcetableid, 0)"
      " from ta_tablename where l_id = $1",
      {id});
  if (rs.IsEOF()) return std::nullopt;
  StoredDefinition row{rs.Fields(0).AsInt(), rs.Fields(1).AsText(), std::nullopt,
                       rs.Fields(3).AsInt()};
  if (!rs.Fields(2).IsNull()) row.detail = rs.Fields(2).AsInt();
  return row;
}

std::string Quoted(const std::string& name) {
  return "'" + name + "'";
}

// The order tables made on a bill type: id and name.
std::vector<std::pair<int32_t, std::string>> OrdersOn(db::Connection& db, int32_t bill) {
  std::vector<std::pair<int32_t, std::string>> orders;
  for (db::Recordset rs =
           db.Execute("select l_id, coalesce(l_name, '') from ta_tablename where l_type = $1"
                      " and l_sourcetableid = $2 and l_tableDetail = l_id + 1 order by l_id",
                      {kind::kOrder, bill});
       !rs.IsEOF(); rs.MoveNext())
    orders.emplace_back(rs.Fields(0).AsInt(), rs.Fields(1).AsText());
  return orders;
}

// What depends on the fields of one definition table, as the relation of uses records it: the
// stock and costing roles, the lookups of other definitions, the orders' columns, and the tree
// queries and bill types that read them. A field they depend on is neither removed nor given
// another kind of value (nor, with a role, another lookup). Each refusal names every user.
void RefuseBrokenUses(db::Connection& db, const FieldChange& change,
                      const std::vector<int32_t>& ownIds, ModifyReport& report) {
  const std::vector<DefinitionUser> users = UsersOf(db, {change.Owner()}, ownIds);
  const auto check = [&](const FieldChange::Stored& field, bool removed, bool retyped,
                         bool relooked) {
    if (!removed && !retyped && !relooked) return;
    std::vector<std::string> lookups, orders, others;
    bool role = false;
    for (const DefinitionUser& user : users) {
      if (user.usedField != field.id || user.usedHead != change.Head()) continue;
      switch (user.kind) {
        case UseKind::Role:
          role = true;
          break;
        case UseKind::Lookup:
          lookups.push_back(user.name);
          break;
        case UseKind::Order:
          orders.push_back(user.name);
          break;
        default:
          others.push_back(user.name);
      }
    }
    const std::string name = "字段" + Quoted(field.name);
    const std::string refused = removed ? "不能删除!" : "不能改变它的类型!";
    if (role)
      report.refusals.push_back(name + (removed
                                            ? "用于库存和成本计算,不能删除!"
                                            : "用于库存和成本计算,不能改变它的类型和数据来源!"));
    if (removed && !lookups.empty())
      report.refusals.push_back(name + "是" + NameList(lookups) + "的数据来源,不能删除!");
    if ((removed || retyped) && !orders.empty())
      report.refusals.push_back(name + "是订单" + NameList(orders) + "的对应列," + refused);
    if ((removed || retyped) && !others.empty())
      report.refusals.push_back(name + "被" + NameList(others) + "使用," + refused);
  };
  for (const FieldChange::Stored* field : change.Removed()) check(*field, true, false, false);
  for (size_t row = 0; row < change.ByRow().size(); ++row)
    if (const FieldChange::Stored* field = change.ByRow()[row])
      check(*field, false, change.Retyped(row), change.Relooked(row));
}

// An order's tables hold its bill type's head and body fields: given another bill type, it holds
// that one's instead, and a definition using a field the other lacks would fail.
void RefuseFieldsAnotherBillLacks(db::Connection& db, int32_t order, int32_t source,
                                  int32_t newSource, ModifyReport& report) {
  const auto fieldName = [&](int32_t bill, int32_t table, int32_t field) {
    db::Recordset rs =
        db.Execute(table == order ? "select coalesce(l_Name, '') from ta_billstruct"
                                    " where L_tablenameID = $1 and l_id = $2"
                                  : "select coalesce(L_FliedName, '') from ta_tablestruct"
                                    " where L_tablenameID = $1 + 1 and l_id = $2",
                   {bill, field});
    return rs.IsEOF() ? std::optional<std::string>() : rs.Fields(0).AsText();
  };
  std::map<std::pair<int32_t, int32_t>, std::vector<std::string>> lost;
  for (const DefinitionUser& user : UsersOf(db, {order, order + 1}, {order, order + 1}))
    if (user.usedField != 0 && user.kind != UseKind::Role &&
        !fieldName(newSource, user.usedId, user.usedField))
      lost[{user.usedId, user.usedField}].push_back(user.name);
  for (const auto& [field, users] : lost) {
    const auto& [table, id] = field;
    const std::string name = fieldName(source, table, id).value_or(std::to_string(id));
    report.refusals.push_back("字段" + Quoted(name) + "被" + NameList(users) +
                              "使用,不能改变订单对应的单据!");
  }
}

// One data table's part in a modification: the columns that go and those emptied, each with
// what it holds for the losses; and the columns that are to hold another kind of value.
struct TableChange {
  int32_t table = 0;
  std::string label;  // before each loss's name: "" for the definition's own tables
  struct Named {
    std::string column;
    std::string what;
  };
  std::vector<Named> dropped;
  std::vector<Named> cleared;
  struct Retyped {
    std::string column;
    std::string what;
    std::string type;
  };
  std::vector<Retyped> retyped;

  std::vector<std::string> DroppedColumns() const {
    std::vector<std::string> columns;
    for (const Named& n : dropped) columns.push_back(n.column);
    return columns;
  }
  std::vector<std::string> ClearedColumns() const {
    std::vector<std::string> columns;
    for (const Named& n : cleared) columns.push_back(n.column);
    return columns;
  }
};

// The columns of one table a field change touches. `headLookup` gives a head column's lookup as
// the table's kind reads it.
TableChange ColumnsTouched(const FieldChange& change, int32_t table, std::string label,
                           int32_t (*headLookup)(const FieldChange::Asked&, bool integerHead),
                           const std::vector<bool>& integerHeads) {
  TableChange touched{.table = table, .label = std::move(label)};
  for (const FieldChange::Stored* field : change.Removed()) {
    touched.dropped.push_back({change.ColumnOf(field->id), field->name});
    if (field->companion)
      touched.dropped.push_back({CompanionColumnName(field->id), field->name + "的文字"});
  }
  for (size_t row = 0; row < change.ByRow().size(); ++row) {
    const FieldChange::Stored* field = change.ByRow()[row];
    if (!field) continue;
    const FieldChange::Asked& asked = change.AskedOf(row);
    const std::string column = change.ColumnOf(field->id);
    // Ids of one table mean nothing in another: a new lookup empties the stored ones.
    if (change.Relooked(row) && (field->source != 0 || asked.source != 0))
      touched.cleared.push_back({column, field->name});
    if (field->companion && !asked.companion)
      touched.dropped.push_back({CompanionColumnName(field->id), field->name + "的文字"});
    const int32_t lookup =
        change.Head() ? headLookup(asked, row < integerHeads.size() && integerHeads[row]) : 0;
    touched.retyped.push_back({column, field->name, change.ColumnTypeOf(row, lookup)});
  }
  return touched;
}

int32_t BillHeadLookup(const FieldChange::Asked&, bool integerHead) {
  return integerHead ? 1 : 0;
}
int32_t OrderHeadLookup(const FieldChange::Asked& asked, bool) {
  return asked.source;
}

void CountLosses(db::Connection& db, const TableChange& change, ModifyReport& report) {
  const std::string table = DataTableName(change.table);
  const auto lose = [&](const std::string& what, int64_t rows) {
    if (rows > 0) report.losses.push_back({change.label + what, rows});
  };
  for (const TableChange::Named& n : change.dropped)
    lose(n.what, RowsHoldingData(db, table, n.column));
  for (const TableChange::Named& n : change.cleared)
    lose(n.what, RowsHoldingData(db, table, n.column));
  const std::map<std::string, std::string> present = CatalogColumns(db, table);
  for (const TableChange::Retyped& r : change.retyped) {
    const auto found = present.find(text::AsciiLower(FitIdentifier(r.column)));
    if (found == present.end() ||
        KeepsValues(KindOfColumnType(found->second), KindOfColumnType(r.type)))
      continue;
    const bool cleared =
        std::any_of(change.cleared.begin(), change.cleared.end(),
                    [&](const TableChange::Named& n) { return n.column == r.column; });
    if (!cleared) lose(r.what, RowsNotFitting(db, table, r.column, r.type));
  }
}

// The field rows of the owner in the order of `ids`, keeping the positions they hold among
// themselves where every one has one.
void OrderFields(db::Connection& db, const char* table, int32_t owner,
                 const std::vector<int32_t>& ids) {
  std::vector<int32_t> numbers;
  bool complete = true;
  for (db::Recordset rs = db.Execute(std::string("select l_number from ") + table +
                                         " where L_tablenameID = $1 and l_id = any($2)",
                                     {owner, db::Param::IntArray(ids)});
       !rs.IsEOF(); rs.MoveNext()) {
    if (rs.Fields(0).IsNull()) complete = false;
    numbers.push_back(rs.Fields(0).AsInt());
  }
  if (!complete || numbers.size() != ids.size()) {
    const int32_t last = db.Execute(std::string("select coalesce(max(l_number), 0) from ") + table)
                             .Fields(0)
                             .AsInt();
    numbers.clear();
    for (size_t i = 0; i < ids.size(); ++i) numbers.push_back(last + 1 + static_cast<int32_t>(i));
  }
  std::sort(numbers.begin(), numbers.end());
  for (size_t i = 0; i < ids.size(); ++i)
    db.Execute(std::string("update ") + table +
                   " set l_number = $1 where L_tablenameID = $2 and l_id = $3",
               {numbers[i], owner, ids[i]});
}

// The field id of each asked row: its stored field's, or a new one. `rows` counts the asked rows
// of a change made without them. The new ids are taken together before any is written: the
// first as `next` takes it (under its table's id lock, held to the end of the transaction), the
// others after it.
std::vector<int32_t> FieldIdsOf(const FieldChange& change, const std::function<int32_t()>& next,
                                size_t rows = 0) {
  std::vector<int32_t> ids;
  std::optional<int32_t> last;
  const auto fresh = [&] { return *(last = last ? *last + 1 : next()); };
  for (const FieldChange::Stored* kept : change.ByRow()) ids.push_back(kept ? kept->id : fresh());
  while (ids.size() < rows) ids.push_back(fresh());
  return ids;
}

// The removed fields deleted, those written put in the asked order.
void FinishFields(db::Connection& db, const FieldChange& change, const std::vector<int32_t>& ids) {
  std::vector<int32_t> removed;
  for (const FieldChange::Stored* field : change.Removed()) removed.push_back(field->id);
  if (!removed.empty())
    db.Execute(std::string("delete from ") + change.Table() +
                   " where L_tablenameID = $1 and l_id = any($2)",
               {change.Owner(), db::Param::IntArray(removed)});
  OrderFields(db, change.Table(), change.Owner(), ids);
}

std::vector<FieldChange::Asked> AskedOf(const std::vector<BasicFieldRow>& rows) {
  std::vector<FieldChange::Asked> asked;
  for (const BasicFieldRow& row : rows) asked.push_back({row.dataType});
  return asked;
}
std::vector<FieldChange::Asked> AskedOf(const std::vector<TreeFieldRow>& rows) {
  std::vector<FieldChange::Asked> asked;
  for (const TreeFieldRow& row : rows) asked.push_back({row.dataType, row.sourceTable});
  return asked;
}
std::vector<FieldChange::Asked> AskedOf(const std::vector<BillDetailRow>& rows) {
  std::vector<FieldChange::Asked> asked;
  for (const BillDetailRow& row : rows)
    asked.push_back({row.dataType, row.sourceTable, row.unchanged == 1});
  return asked;
}
std::vector<FieldChange::Asked> AskedOf(const std::vector<BillHeadRow>& rows) {
  std::vector<FieldChange::Asked> asked;
  for (const BillHeadRow& row : rows) asked.push_back({row.controlWord, row.sourceTable});
  return asked;
}

bool Exists(db::Connection& db, int32_t id) {
  return !db.Execute("select 1 from ta_tablename where l_id = $1", {id}).IsEOF() ||
         !CatalogColumns(db, DataTableName(id)).empty();
}

// A detail table and its definition row, fields and help codes, gone.
void DropDetail(db::Connection& db, int32_t head, const std::string& viewName) {
  const int32_t detail = head + 1;
  db.Execute("drop view if exists " + SqlName(DefinitionViewName(detail, viewName)));
  db.Execute("drop table if exists " + SqlName(DataTableName(detail)));
  db.Execute("delete from ta_tablestruct where L_tablenameID = $1", {detail});
  db.Execute("delete from ta_ID where l_tablenameid = $1", {detail});
  db.Execute("delete from ta_tablename where l_id = $1", {detail});
  db.Execute("update ta_tablename set l_tableDetail = null where l_id = $1", {head});
}

void Rename(db::Connection& db, const std::vector<int32_t>& ids, const std::string& name,
            const std::string& module) {
  RequireTitleFits(name, kDefinitionName);
  RequireTitleFits(module, kModuleName);
  db.Execute("update ta_tablename set l_name = $2, l_extern = $3 where l_id = any($1)",
             {db::Param::IntArray(ids), name, module});
}

// The data tables of the definitions held against writes (and reads) to the end of the
// transaction, before their losses are counted for an apply.
void Hold(db::Connection& db, const std::vector<int32_t>& tables) {
  for (int32_t table : tables)
    if (!CatalogColumns(db, DataTableName(table)).empty())
      db.Execute("lock table " + SqlName(DataTableName(table)) + " in access exclusive mode");
}

// Whether the modification stops after its count: always when only asked; when applied, a
// refusal throws and losses beyond those agreed (a loss not named, or more rows) stop it.
bool Stops(ModifyReport& report, const AgreedLosses& agreed) {
  if (!agreed) return true;
  if (!report.refusals.empty()) throw db::Error(report.refusals.front());
  for (const ModifyReport::Loss& loss : report.losses) {
    const auto named =
        std::find_if(agreed->begin(), agreed->end(),
                     [&](const ModifyReport::Loss& told) { return told.what == loss.what; });
    if (named == agreed->end() || named->rows < loss.rows) report.grew = true;
  }
  return report.grew;
}

}  // namespace

// A kept field's row written over with what the designer sends; what it does not send (costing
// roles, decimals, chart types, the alter flag, a second heading of its own) stays.
void DefinitionWriter::WriteTableField(const TableFieldRow& row, bool update) {
  if (!update) return InsertTableField(row);
  db_.Execute(
      "update ta_tablestruct set l_tabletype = $3, L_tableCols = $4, L_FliedName = $5,"
      " L_FliedDataType = $6, l_width = $7, l_align = $8,"
      " l_tableSouceID = coalesce($9, l_tableSouceID), l_FliedID = coalesce($10, l_FliedID),"
      " l_isTreeShow = coalesce($11, l_isTreeShow), l_istotal = coalesce($12, l_istotal),"
      " l_isbit = coalesce($13, l_isbit), l_Formula = coalesce($14, l_Formula),"
      " l_isDerive = coalesce($15, l_isDerive), L_Tree = coalesce($16, L_Tree),"
      " l_isnull = coalesce($17, l_isnull), l_isVar = coalesce($18, l_isVar),"
      " l_isdiscount = coalesce($19, l_isdiscount),"
      " DoubleGridHeadeName = case when $20::text is not null"
      "   and coalesce(DoubleGridHeadeName, '') in ('', L_FliedName) then $20"
      "   else DoubleGridHeadeName end"
      " where l_id = $1 and L_tablenameID = $2",
      {row.id,
       row.ownerId,
       row.tableType,
       row.tableCols,
       row.basic.name,
       row.basic.dataType,
       row.basic.width,
       row.basic.align,
       row.sourceTable ? db::Param(*row.sourceTable) : db::Param::Null(),
       row.sourceField ? db::Param(*row.sourceField) : db::Param::Null(),
       row.treeShow ? db::Param(*row.treeShow) : db::Param::Null(),
       row.total ? db::Param(*row.total) : db::Param::Null(),
       row.thousands ? db::Param(*row.thousands) : db::Param::Null(),
       row.formula ? db::Param(*row.formula) : db::Param::Null(),
       row.derive ? db::Param(*row.derive) : db::Param::Null(),
       row.tree ? db::Param(*row.tree) : db::Param::Null(),
       row.notNull ? db::Param(*row.notNull) : db::Param::Null(),
       row.unchanged ? db::Param(*row.unchanged) : db::Param::Null(),
       row.discount ? db::Param(*row.discount) : db::Param::Null(),
       row.doubleHeadName ? db::Param(row.basic.name) : db::Param::Null()});
}

void DefinitionWriter::WriteBillField(const BillFieldRow& row, bool update) {
  if (!update) return InsertBillField(row);
  const BillHeadRow& head = row.head;
  db_.Execute(
      "update ta_billstruct set l_State = $3, l_Station = $4, l_Name = $5, l_property = $6,"
      " l_tableSouceID = $7, l_FliedID = $8, l_IsNull = $9, L_FliedDataType = $10"
      " where l_id = $1 and L_tablenameID = $2",
      {row.id, row.ownerId, head.state, head.station, head.caption, head.controlWord,
       head.sourceTable, head.sourceField, head.notNull, head.sourceTable > 0 ? "int" : "varchar"});
}

ModifyReport DefinitionWriter::ModifyBill(int32_t id, const BillRequest& request,
                                          const FieldIdList& headFields,
                                          const FieldIdList& bodyFields,
                                          const AgreedLosses& agreed) {
  const std::optional<StoredDefinition> bill = ReadDefinitionRow(db_, id);
  if (!bill || bill->kind != kind::kBill || bill->detail != id + 1)
    throw db::Error("单据定义不存在: " + DataTableName(id));
  if (request.kind != kind::kBill || !request.body) throw db::Error("单据必须有明细");
  const int32_t body = id + 1;
  const std::optional<StoredDefinition> detail = ReadDefinitionRow(db_, body);
  const std::string detailView = (detail ? detail->name : bill->name) + "明细";

  // The designer sends every position of the head: one the bill never had, sent unused and
  // unnamed, is no field to make (a modification that changes nothing stores nothing).
  std::vector<BillHeadRow> headRows = request.head;
  FieldIdList headIds = headFields;
  if (headIds.size() == headRows.size())
    for (size_t r = headRows.size(); r-- > 0;)
      if (headIds[r] == 0 && headRows[r].state == 0 && text::Trim(headRows[r].caption).empty()) {
        headRows.erase(headRows.begin() + static_cast<std::ptrdiff_t>(r));
        headIds.erase(headIds.begin() + static_cast<std::ptrdiff_t>(r));
      }

  const FieldChange head(db_, id, true, headIds, AskedOf(headRows));
  const FieldChange rows(db_, body, false, bodyFields, AskedOf(*request.body));
  std::vector<bool> integerHeads;
  for (const BillHeadRow& row : headRows) integerHeads.push_back(!row.noSourceField);

  ModifyReport report;
  RefuseBrokenUses(db_, head, {id, body}, report);
  RefuseBrokenUses(db_, rows, {id, body}, report);

  // The bill's own tables, and those of the orders made on it, which carry its fields.
  std::vector<TableChange> tables = {ColumnsTouched(head, id, "", &BillHeadLookup, integerHeads),
                                     ColumnsTouched(rows, body, "", &BillHeadLookup, {})};
  const auto orders = OrdersOn(db_, id);
  for (const auto& [order, name] : orders) {
    tables.push_back(ColumnsTouched(head, order, name + "的", &OrderHeadLookup, {}));
    tables.push_back(ColumnsTouched(rows, order + 1, name + "的", &OrderHeadLookup, {}));
  }
  if (agreed) {
    std::vector<int32_t> held;
    for (const TableChange& table : tables) held.push_back(table.table);
    Hold(db_, held);
  }
  for (const TableChange& table : tables) CountLosses(db_, table, report);
  if (Stops(report, agreed)) return report;

  const std::vector<TemplateColumn> templateColumns = TemplateColumnsOf(db_, body);
  Rename(db_, {id, body}, request.name, request.module);
  const std::vector<int32_t> headMade = FieldIdsOf(head, [&] { return ids_.BillField(); });
  for (size_t r = 0; r < headRows.size(); ++r) {
    if (!headRows[r].noSourceField) integerHeadFields_.insert(headMade[r]);
    WriteBillField({.id = headMade[r], .ownerId = id, .head = headRows[r]},
                   head.ByRow()[r] != nullptr);
  }
  FinishFields(db_, head, headMade);
  const std::vector<int32_t> bodyIds = FieldIdsOf(rows, [&] { return ids_.TableField(); });
  for (size_t r = 0; r < request.body->size(); ++r) {
    TableFieldRow row = TableFieldRow::Body({bodyIds[r], body, request.kind, request.tableCols},
                                            (*request.body)[r]);
    const bool kept = rows.ByRow()[r] != nullptr;
    if (kept) row.alter.reset();
    WriteTableField(row, kept);
  }
  FinishFields(db_, rows, bodyIds);
  MoveBillTemplates(db_, id, templateColumns);

  ReshapeOne(id, 0, bill->name, tables[0].DroppedColumns(), tables[0].ClearedColumns());
  ReshapeOne(body, 0, detailView, tables[1].DroppedColumns(), tables[1].ClearedColumns());
  for (size_t o = 0; o < orders.size(); ++o) {
    const int32_t orderId = orders[o].first;
    const TableChange& orderHead = tables[2 + 2 * o];
    const TableChange& orderRows = tables[3 + 2 * o];
    ReshapeOne(orderId, kind::kOrder, "", orderHead.DroppedColumns(), orderHead.ClearedColumns());
    ReshapeOne(orderId + 1, kind::kOrderDetail, "", orderRows.DroppedColumns(),
               orderRows.ClearedColumns());
  }
  IndexDefinitionTables(db_, kind::kBill, {id});
  return report;
}

ModifyReport DefinitionWriter::ModifyTable(int32_t id, const TableRequest& request,
                                           const FieldIdList& fields,
                                           const FieldIdList& detailFields,
                                           const AgreedLosses& agreed) {
  const std::optional<StoredDefinition> table = ReadDefinitionRow(db_, id);
  const auto isTree = [](int32_t k) { return k == kind::kTree || k == kind::kSimpleTree; };
  if (!table || !(table->kind == request.kind || (isTree(table->kind) && isTree(request.kind))) ||
      !(request.kind == kind::kBasic || isTree(request.kind)))
    throw db::Error("定义不存在或不能改为此类型: " + DataTableName(id));
  const int32_t detailId = id + 1;
  const bool hasDetail = table->kind == kind::kTree && table->detail == detailId;
  const bool wantsDetail = request.kind == kind::kTree && request.detail.has_value();
  const std::optional<StoredDefinition> detail =
      hasDetail ? ReadDefinitionRow(db_, detailId) : std::nullopt;
  const std::string detailView = (detail ? detail->name : table->name) + "明细";

  const FieldChange main(db_, id, false, fields, AskedOf(request.fields));
  std::optional<FieldChange> rows;
  if (hasDetail)
    rows.emplace(db_, detailId, false, wantsDetail ? detailFields : FieldIdList{},
                 wantsDetail ? AskedOf(*request.detail) : std::vector<FieldChange::Asked>{});

  ModifyReport report;
  RefuseBrokenUses(db_, main, {id, detailId}, report);
  if (rows) RefuseBrokenUses(db_, *rows, {id, detailId}, report);
  if (hasDetail && !wantsDetail) {
    std::vector<std::string> users;
    for (const DefinitionUser& user : UsersOf(db_, {detailId}, {id, detailId}))
      if (user.kind != UseKind::Role) users.push_back(user.name);
    if (!users.empty())
      report.refusals.push_back(Quoted(table->name) + "的明细是" + NameList(users) +
                                "的数据来源,不能删除!");
  }
  if (!hasDetail && wantsDetail && Exists(db_, detailId)) {
    const std::optional<StoredDefinition> next = ReadDefinitionRow(db_, detailId);
    report.refusals.push_back(Quoted(table->name) + "之后的编号已被" +
                              Quoted(next ? next->name : DataTableName(detailId)) +
                              "占用,不能为它增加明细,请确认新建一棵带明细的树!");
  }
  std::vector<TableChange> tables = {ColumnsTouched(main, id, "", &BillHeadLookup, {})};
  if (rows && wantsDetail)
    tables.push_back(ColumnsTouched(*rows, detailId, "", &BillHeadLookup, {}));
  if (agreed) Hold(db_, hasDetail ? std::vector<int32_t>{id, detailId} : std::vector<int32_t>{id});
  for (const TableChange& t : tables) CountLosses(db_, t, report);
  if (hasDetail && !wantsDetail) {
    const int64_t stored =
        db_.Execute("select count(*)::int from " + SqlName(DataTableName(detailId)))
            .Fields(0)
            .AsInt();
    if (stored > 0) report.losses.push_back({"明细", stored});
  }
  if (Stops(report, agreed)) return report;

  Rename(db_, hasDetail ? std::vector<int32_t>{id, detailId} : std::vector<int32_t>{id},
         request.name, request.module);
  db_.Execute("update ta_tablename set l_type = $2 where l_id = $1", {id, request.kind});
  const std::vector<int32_t> mainIds = FieldIdsOf(main, [&] { return ids_.TableField(); });
  for (size_t r = 0; r < request.fields.size(); ++r)
    WriteTableField(
        TableFieldRow::Basic({mainIds[r], id, request.kind, request.tableCols}, request.fields[r]),
        main.ByRow()[r] != nullptr);
  FinishFields(db_, main, mainIds);
  ReshapeOne(id, 0, table->name, tables[0].DroppedColumns(), tables[0].ClearedColumns());

  if (hasDetail && !wantsDetail) DropDetail(db_, id, detailView);
  if (wantsDetail) {
    if (!hasDetail) InsertTreeDetail(id, request);
    const FieldChange none(db_, detailId, false, {}, {});
    const FieldChange& change = rows ? *rows : none;
    const std::vector<int32_t> detailIds = FieldIdsOf(
        change, [&] { return ids_.TableField(); }, request.detail->size());
    for (size_t r = 0; r < request.detail->size(); ++r) {
      TableFieldRow row = TableFieldRow::TreeDetail(
          {detailIds[r], detailId, request.kind, request.tableCols}, (*request.detail)[r]);
      // Decimals are not shown by the designer: a kept field keeps its own.
      const bool kept = rows && rows->ByRow()[r] != nullptr;
      if (kept) row.thousands.reset();
      WriteTableField(row, kept);
    }
    if (hasDetail) {
      FinishFields(db_, *rows, detailIds);
      ReshapeOne(detailId, 0, detailView, tables[1].DroppedColumns(), tables[1].ClearedColumns());
    } else {
      MaterialiseOne(detailId);
    }
  }
  IndexDefinitionTables(db_, request.kind, {id});
  return report;
}

bool DefinitionWriter::ModifyQueryBill(int32_t id, const std::string& name,
                                       const std::string& module, int32_t sourceDetail) {
  const std::optional<StoredDefinition> query = ReadDefinitionRow(db_, id);
  if (!query || query->kind != kind::kBillQuery)
    throw db::Error("单据查询定义不存在: " + DataTableName(id));
  if (!ReadDefinitionRow(db_, sourceDetail - 1)) return false;
  Rename(db_, {id}, name, module);
  db_.Execute("update ta_tablename set l_sourcetableid = $2 where l_id = $1", {id, sourceDetail});
  CopyPrintOptions(sourceDetail - 1, id);
  return true;
}

ModifyReport DefinitionWriter::ModifyOrder(int32_t id, const OrderRequest& request,
                                           const AgreedLosses& agreed) {
  const std::optional<StoredDefinition> order = ReadDefinitionRow(db_, id);
  if (!order || order->kind != kind::kOrder || order->detail != id + 1)
    throw db::Error("订单定义不存在: " + DataTableName(id));
  ModifyReport report;
  // The tables of an order are shaped by its bill type's fields: another bill type's orders
  // cannot be kept.
  const bool newSource = order->source != request.sourceBill;
  if (newSource && agreed) Hold(db_, {id, id + 1});
  if (newSource) {
    RefuseFieldsAnotherBillLacks(db_, id, order->source, request.sourceBill, report);
    const int64_t stored =
        db_.Execute("select count(*)::int from " + SqlName(DataTableName(id))).Fields(0).AsInt();
    if (stored > 0) report.losses.push_back({"订单", stored});
  }
  if (Stops(report, agreed)) return report;

  Rename(db_, {id, id + 1}, request.name, request.module);
  db_.Execute(
      "update ta_tablename set l_sourcetableid = $2, l_id1 = $3, l_id2 = $4,"
      " l_IsCheckDDTag = $5 where l_id in ($1, $1 + 1)",
      {id, request.sourceBill, request.itemField, request.quantityField, request.checkQuantities});
  if (newSource) {
    CopyPrintOptions(request.sourceBill, id);
    for (int32_t table : {id, id + 1})
      db_.Execute("drop table if exists " + SqlName(DataTableName(table)));
    MaterialiseOrder(id);
  }
  return report;
}

}  // namespace koval::server
