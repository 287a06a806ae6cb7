// Saving a bill: its head row and body rows, written from the values the bill window sends. The
// values are read out of HeadData and GridData and bound one by one; the columns come from the
// bill type's definitions. Numbering a new bill, or removing the saved bill before it is written
// again, happens in the save's one transaction under the table's id lock, so two workstations
// never draw one number and a failed save leaves the saved bill as it was.
#include <string>
#include <vector>

#include "common/BillDataText.h"
#include "common/BillSaveRecord.h"
#include "platform/db/Error.h"
#include "server/base/MethodFrame.h"
#include "server/base/NextTableId.h"
#include "server/bills/BillTable.h"
#include "server/bills/BillTableSave.h"
#include "server/bills/BillTableSql.h"

namespace koval {
namespace {

using billtable::ColumnKinds;
using billtable::Table;

// One row of an insert: columns with either a bound value or an expression of the server's.
class RowInsert {
 public:
  RowInsert& Bound(std::string_view column, db::Param value) {
    params_.push_back(std::move(value));
    return Add(column, "$" + std::to_string(params_.size()));
  }
  RowInsert& Computed(std::string_view column, std::string_view expression) {
    return Add(column, expression);
  }
  void Run(db::Connection& db, int32_t tableId) const {
    db.Execute("insert into " + Table(tableId) + " (" + columns_ + ") values (" + values_ + ")",
               params_);
  }

 private:
  RowInsert& Add(std::string_view column, std::string_view value) {
    if (!columns_.empty()) {
      columns_ += ", ";
      values_ += ", ";
    }
    columns_ += column;
    values_ += value;
    return *this;
  }
  std::string columns_;
  std::string values_;
  db::Params params_;
};

// The field columns of a save, in the order their values arrive.
std::vector<std::string> HeadFieldColumns(db::Connection& db, int32_t owner) {
  db::Recordset rs = db.Execute(
      "select l_id from ta_billstruct where L_tablenameID = $1 order by l_number", {owner});
  std::vector<std::string> columns;
  for (; !rs.IsEOF(); rs.MoveNext())
    columns.push_back(server::HeadColumnName(rs.Fields(0).AsInt()));
  return columns;
}

// A field marked 不改变 takes two values: its stored value and the text shown for it.
std::vector<std::string> BodyFieldColumns(db::Connection& db, int32_t owner) {
  db::Recordset rs = db.Execute(
      "select l_id, coalesce(l_isVar, 0) from ta_tablestruct where L_tablenameID = $1 "
      "order by l_number",
      {owner + 1});
  std::vector<std::string> columns;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const int32_t field = rs.Fields(0).AsInt();
    columns.push_back(server::FieldColumnName(field));
    if (rs.Fields(1).AsInt() != 0) columns.push_back(server::CompanionColumnName(field));
  }
  return columns;
}

// The values of one row bound to their columns, each converted as the column's kind wants it.
void BindFields(RowInsert& insert, const std::vector<std::string>& columns,
                const BillDataRow& values, const ColumnKinds& kinds) {
  for (size_t i = 0; i < columns.size(); ++i)
    insert.Bound(server::SqlName(columns[i]),
                 billtable::ValueFor(kinds.Kind(columns[i]), values[i].text));
}

BillSaveRecord ReadRecord(const Variant& para) {
  auto record = BillSaveRecord::FromBytes(para.isString() ? para.str() : std::string());
  if (!record) throw db::Error("单据保存记录不完整");
  return *record;
}

BillDataRow ReadHead(const std::string& HeadData, size_t columns) {
  auto values = ReadHeadData(HeadData);
  if (!values) throw db::Error("表头数据格式错误");
  if (values->size() != columns) throw db::Error("表头数据个数与表头字段数不符");
  return *values;
}

std::vector<BillDataRow> ReadRows(const std::string& GridData, size_t columns) {
  GridDataRows read = ReadGridData(GridData);
  if (read.malformedRow > 0)
    throw db::Error("第" + std::to_string(read.malformedRow) + "行数据格式错误");
  for (size_t i = 0; i < read.rows.size(); ++i)
    if (read.rows[i].size() != columns)
      throw db::Error("第" + std::to_string(i + 1) + "行数据个数与明细字段数不符");
  return read.rows;
}

std::vector<int32_t> ReadLinks(const std::string& text) {
  auto links = ReadRowLinks(text);
  if (!links) throw db::Error("来源单据数据格式错误");
  return *links;
}

// The order links of each body row: while StrNumberID has items, a row takes its source row and
// its order from the next items of StrNumberID and StrBillID; later rows keep the order in
// force and no source row.
struct RowLink {
  int32_t order = 0;
  int32_t sourceRow = 0;
};

std::vector<RowLink> RowLinks(size_t rows, int32_t DDBillID, const std::string& StrBillID,
                              const std::string& StrNumberID) {
  const std::vector<int32_t> orders = ReadLinks(StrBillID);
  const std::vector<int32_t> sourceRows = ReadLinks(StrNumberID);
  std::vector<RowLink> links(rows);
  int32_t order = DDBillID;
  for (size_t i = 0; i < rows; ++i) {
    if (i < sourceRows.size()) {
      order = i < orders.size() ? orders[i] : 0;
      links[i].sourceRow = sourceRows[i];
    }
    links[i].order = order;
  }
  return links;
}

void RemoveBill(db::Connection& db, int32_t tableID, int32_t bill) {
  db.Execute("delete from " + Table(tableID) + " where l_billid = $1", {bill});
  db.Execute("delete from " + Table(tableID + 1) + " where l_billid = $1", {bill});
}

void InsertHead(db::Connection& db, int32_t tableID, int32_t bill, const BillSaveRecord& record,
                const std::vector<std::string>& columns, const BillDataRow& values,
                const billtable::SaveSteps& steps) {
  RowInsert insert;
  insert.Bound("l_tableDetail", tableID + 1)
      .Bound("l_billid", bill)
      .Bound("l_date", billtable::DateArgument(record.Date))
      .Bound("l_recordmen", record.RecordMen)
      .Computed("l_Aid", "0")
      .Bound("l_DDbillid", record.DDBillID)
      .Bound("l_DDTag", record.DDTag)
      .Bound("l_DDMoreBill", record.DDMoreBill)
      .Computed("l_SaveDate", "localtimestamp");
  if (steps.orderDate) insert.Bound("l_DDdate", billtable::DateArgument(record.DDDate));
  BindFields(insert, columns, values, ColumnKinds::Of(db, tableID));
  insert.Run(db, tableID);
}

// Rows are numbered from 1 in the order they arrive.
void InsertRows(db::Connection& db, int32_t tableID, int32_t bill, const BillSaveRecord& record,
                const std::vector<std::string>& columns, const std::vector<BillDataRow>& rows,
                const std::vector<RowLink>& links, const billtable::SaveSteps& steps) {
  const ColumnKinds kinds = ColumnKinds::Of(db, tableID + 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    RowInsert insert;
    insert.Bound("l_billid", bill)
        .Bound("l_fathertableid", tableID)
        .Bound("l_id", static_cast<int32_t>(i + 1))
        .Bound("l_date", billtable::DateArgument(record.Date))
        .Bound("l_DDbillid", links[i].order)
        .Bound("l_DDNumberID", links[i].sourceRow)
        .Bound("l_DDTag", record.DDTag);
    if (steps.rowColumns)
      for (auto& [column, value] : steps.rowColumns(i)) insert.Bound(column, std::move(value));
    BindFields(insert, columns, rows[i], kinds);
    insert.Run(db, tableID + 1);
    if (steps.afterRow) steps.afterRow(db, i);
  }
}

}  // namespace

int32_t billtable::SaveBill(db::Connection& db, int32_t tableID, const Variant& para,
                            const std::string& GridData, const std::string& HeadData,
                            const std::string& StrBillID, const std::string& StrNumberID,
                            const SaveSteps& steps) {
  const BillSaveRecord record = ReadRecord(para);
  // Every save of the bill type waits for the one before it, so numbering and the removal and
  // re-insert of a bill never interleave with another workstation's.
  server::LockTableIds(db, server::DataTableName(tableID));
  const int32_t owner = billtable::DefinitionOwner(db, tableID);
  const std::vector<std::string> headColumns = HeadFieldColumns(db, owner);
  const std::vector<std::string> bodyColumns = BodyFieldColumns(db, owner);
  const BillDataRow head = ReadHead(HeadData, headColumns.size());
  const std::vector<BillDataRow> rows = ReadRows(GridData, bodyColumns.size());
  const std::vector<RowLink> links = RowLinks(rows.size(), record.DDBillID, StrBillID, StrNumberID);

  const bool isNew = record.IsNew == 1;
  const int32_t bill = isNew ? billtable::NextBillNumber(db, tableID) : record.BillID;
  if (bill <= 0) return 0;  // refused: nothing was changed
  if (!isNew) {
    if (steps.beforeRemove) steps.beforeRemove(db, bill);
    RemoveBill(db, tableID, bill);
  }
  InsertHead(db, tableID, bill, record, headColumns, head, steps);
  InsertRows(db, tableID, bill, record, bodyColumns, rows, links, steps);
  if (steps.afterRows) steps.afterRows(db, bill);
  return bill;
}

Variant BillTable::SaveBillData(int32_t tableID, const Variant& para, const std::string& GridData,
                                const std::string& HeadData, const std::string& StrBillID,
                                const std::string& StrNumberID) {
  return server::frame::WithTransaction(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    answer = Variant::Int(
        billtable::SaveBill(db, tableID, para, GridData, HeadData, StrBillID, StrNumberID, {}));
  });
}

}  // namespace koval
