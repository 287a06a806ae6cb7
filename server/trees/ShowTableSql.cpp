/*
 * Runs assembled statements under repeatable names and builds the SQL fragments that readers put
 * into their own queries. What ReadShownFields answers feeds ShownValue, whose fragments expect
 * the surrounding query to call its data row b. FillProjectItems must run on the same connection
 * before a statement that reads the items, because a temp table belongs to its session.
 */
#include "server/trees/ShowTableSql.h"

#include <cstdio>
#include <functional>

#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionWriter.h"

namespace koval::showtable {

db::Recordset Statement::RunPrepared(db::Connection& db, std::string_view prefix, int64_t variant,
                                     Plan plan) const {
  // The same text and variant give the same name within a run of the program, so the statement can
  // be found again; a new variant gives a new name.
  const size_t key = std::hash<std::string>()(sql_ + '\n' + std::to_string(variant));
  char name[24];
  std::snprintf(name, sizeof name, "_%016zx", key);
  const std::string prepared = std::string(prefix) + name;
  return plan == Plan::OnceForAnyValues ? db.ExecutePreparedOnePlan(prepared, sql_, params_)
                                        : db.ExecutePrepared(prepared, sql_, params_);
}

// Columns are read by position, from the current row to the end, which leaves the recordset used
// up.
std::vector<ShownField> ReadShownFields(db::Recordset& rs) {
  std::vector<ShownField> fields;
  for (; !rs.IsEOF(); rs.MoveNext())
    fields.push_back({std::string(text::TrimRight(rs.Fields(0).AsText())), rs.Fields(1).AsText(),
                      rs.Fields(2).AsInt(), rs.Fields(3).AsInt()});
  return fields;
}

// A column that is not an integer is compared as text, as the original database converted it.
std::string ShownValue(const ShownField& field) {
  // Without a source table the column itself is the item. Otherwise a subquery looks the value up,
  // giving null when no source row matches.
  const std::string own = "b." + server::SqlName(field.column);
  if (field.sourceTable == 0) return own;
  const std::string match = text::EqualsNoCase(text::Trim(field.dataType), "int")
                                ? "s.l_id = " + own
                                : "s.l_id::text = trim(" + own + "::text)";
  return "(select s." + ColumnName(field.sourceField) + " from " + TableName(field.sourceTable) +
         " as s where " + match + " limit 1)";
}

// Code 01 with number 7 gives 01007, and with 1234 gives 011234. The range test is needed because
// lpad would cut 1234 to 123.
std::string DetailCode(std::string_view node, std::string_view detail) {
  const std::string number = std::string(detail) + ".l_number";
  return std::string(node) + ".l_code || case when " + number + " between 0 and 999 then lpad(" +
         number + "::text, 3, '0') else " + number + "::text end";
}

bool IsTreeDetail(db::Connection& db, int32_t table) {
  db::Recordset kind = db.Execute("select l_type from ta_tablename where l_id = $1", {table});
  return !kind.IsEOF() && kind.Fields(0).AsInt() == server::kind::kTreeDetail;
}

void FillProjectItems(db::Connection& db, int32_t project) {
  const std::string items = server::SqlName(kProjectItems);
  // An earlier call in this session may have left the table behind. pg_temp keeps the drop away
  // from a permanent table of the same name.
  db.Execute("drop table if exists pg_temp." + items);
  db.Execute("create temp table " + items + " (l_id int)");
  db.MarkSessionState();
  // The detail table's number is the head's plus one. Both selects name $1, so the project is
  // bound once for the whole union, which also removes repeated items.
  const auto bills = [](int32_t head, int32_t projectControl, int32_t itemField) {
    return "select b." + ColumnName(itemField) + " from " + TableName(head) + " as a join " +
           TableName(head + 1) + " as b on a.l_billid = b.l_billid where a." +
           server::SqlName(server::HeadColumnName(projectControl)) + " = $1";
  };
  db.Execute("insert into " + items + " (l_id) " +
                 bills(billset::kProjectIssueBill, billset::kProjectIssueProjectControl,
                       billset::kProjectIssueItemField) +
                 " union " +
                 bills(billset::kPurchaseReceiptBill, billset::kPurchaseReceiptProjectControl,
                       billset::kPurchaseReceiptItemField),
             {project});
}

}  // namespace koval::showtable
