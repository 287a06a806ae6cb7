/*
 * Saves a new bill from values keyed by field id, so a test need not know the order in which the
 * save method expects them. The field lists come from the database's own structure tables; they
 * lay out the head text and the body grid, which go to the bill service with a save record. An
 * operator has to be logged in, since the record carries that login.
 */
#include "tests/support/BillByFields.h"

#include "common/BillSaveRecord.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "server/bills/IBillTable.h"
#include "tests/support/OperatorLogin.h"
#include "tests/support/TestServer.h"

namespace koval::test {
namespace {

struct FieldRow {
  int32_t id;
  std::string type;
  bool unchanged;  // marked 不改变: its value and its shown text
};

std::vector<FieldRow> Fields(const std::string& database, const std::string& structTable,
                             int32_t owner) {
  db::Connection db;
  TestServer::Get().Open(db, database);
  // Only ta_tablestruct is asked for l_isVar; head fields count as not marked.
  const std::string unchanged = structTable == "ta_tablestruct" ? "coalesce(l_isVar, 0)" : "0";
  std::vector<FieldRow> fields;
  for (db::Recordset rs =
           db.Execute("select l_id, lower(L_FliedDataType), " + unchanged + " from " + structTable +
                          " where L_tablenameID = $1 order by l_number",
                      {owner});
       !rs.IsEOF(); rs.MoveNext())
    fields.push_back({rs.Fields(0).AsInt(), rs.Fields(1).AsText(), rs.Fields(2).AsInt() == 1});
  return fields;
}

// Given values go out as they are, so a text must bring its own quotes. Missing numbers become 0,
// other types a quoted empty text.
std::string ValueOf(const FieldValues& values, int32_t id, const std::string& type) {
  if (auto found = values.find(id); found != values.end()) return found->second;
  return type == "int" || type == "float" ? "0" : "''";
}

}  // namespace

int32_t SaveBillByFields(const std::string& database, int32_t bill, const std::string& date,
                         const FieldValues& head, const std::vector<FieldValues>& rows,
                         const BillSaveOptions& options) {
  const int32_t owner = options.fieldsOf ? options.fieldsOf : bill;
  std::string headText;
  for (const FieldRow& field : Fields(database, "ta_billstruct", owner))
    headText += ValueOf(head, field.id, field.type) + ",";
  // Body fields are filed under the head's id plus one.
  const std::vector<FieldRow> body = Fields(database, "ta_tablestruct", owner + 1);
  std::string grid;
  for (const FieldValues& row : rows) {
    for (const FieldRow& field : body)
      grid += ValueOf(row, field.id, field.type) + "," +
              (field.unchanged ? ValueOf(options.shownTexts, field.id, "varchar") + "," : "");
    // Ends a row: an int of 5 and an unset marked varchar give 5,'','', then a tab and a
    // semicolon.
    grid += "\t;";
  }
  BillSaveRecord record;
  record.IsNew = 1;
  record.Date = date;
  record.RecordMen = OperatorLoggedInHere();
  record.DDBillID = options.order;
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  if (!bills) return 0;
  const Variant number = bills->SaveBillData(bill, record.ToVariant(), grid, headText,
                                             options.orders, options.sourceRows);
  // 0 stands for any failure, including an answer that is no integer.
  return !bills.Failed() && number.isInt() ? number.asInt() : 0;
}

}  // namespace koval::test
