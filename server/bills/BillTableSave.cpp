// Saving a bill: its head row and body rows, written from the values the bill window sends. The
// values are read out of HeadData and GridData and bound one by one; the columns come from the
// bill type's definitions, kept between saves while the definition stamp read with the type's id
// lock stands. Numbering a new bill, or removing the saved bill before it is written again,
// happens in the save's one transaction under that lock, so two workstations never draw one
// number and a failed save leaves the saved bill as it was. Saves of a type queue on the lock, so
// a save is read, checked and made into its statements before it, by the definitions kept last,
// and made again under it only when the stamp it reads moved: the lock is held for the number,
// the write and the commit.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/BillDataText.h"
#include "common/BillSaveRecord.h"
#include "common/DateParam.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/ChangeStamp.h"
#include "server/base/ColumnRoom.h"
#include "server/base/DefinitionStamp.h"
#include "server/base/HeldRights.h"
#include "server/base/NextTableId.h"
#include "server/bills/BillChange.h"
#include "server/bills/BillOrderFollow.h"
#include "server/bills/BillStockWarehouse.h"
#include "server/bills/BillTable.h"
#include "server/bills/BillTableSave.h"
#include "server/bills/BillTableSql.h"

namespace koval {
namespace {

using billtable::ColumnKinds;
using billtable::Table;

// One row of an insert: columns with either a bound value, one the rows share, an expression of
// the server's, or the bill's number, which is bound once it is drawn. A statement's text depends
// on its columns and its number of rows only, never on the values: the session keeps it planned
// for the next bill of its shape.
class RowInsert {
 public:
  explicit RowInsert(size_t columns = 0) {
    columns_.reserve(columns);
    values_.reserve(columns);
  }
  RowInsert& Bound(std::string_view column, db::Param value) {
    return Add(column, {std::move(value), Source::Bound, {}});
  }
  // A value every row of the bill has (the bill's date, its type): bound once for them all.
  RowInsert& Shared(std::string_view column, db::Param value) {
    return Add(column, {std::move(value), Source::Shared, {}});
  }
  RowInsert& Computed(std::string_view column, std::string_view expression) {
    return Add(column, {db::Param::Null(), Source::Computed, std::string(expression)});
  }
  RowInsert& Number(std::string_view column) {
    return Add(column, {db::Param::Null(), Source::Number, {}});
  }
  const std::vector<std::string>& columns() const { return columns_; }
  // The numbers of the values the rows of one statement share so far, by column (0: none yet).
  using BoundValues = std::vector<size_t>;
  // "(values…)", its new bound values appended to params and numbered after those before them;
  // where the bill's number goes is added to `numbers` (a null until then).
  std::string Values(db::Params& params, BoundValues& bound, std::vector<size_t>& numbers) const {
    bound.resize(values_.size());
    std::string text = "(";
    for (size_t i = 0; i < values_.size(); ++i) {
      const auto& [value, source, expression] = values_[i];
      if (text.size() > 1) text += ", ";
      if (source == Source::Computed) {
        text += expression;
        continue;
      }
      const bool shared = source == Source::Shared || source == Source::Number;
      if (!shared || !bound[i] ||
          (source == Source::Shared && !Same(params[bound[i] - 1], value))) {
        if (source == Source::Number) numbers.push_back(params.size());
        params.push_back(value);
        if (shared) bound[i] = params.size();
        text += "$" + std::to_string(params.size());
        continue;
      }
      text += "$" + std::to_string(bound[i]);
    }
    return text + ")";
  }

 private:
  enum class Source { Bound, Shared, Computed, Number };
  struct Value {
    db::Param param;
    Source source;
    std::string expression;
  };
  RowInsert& Add(std::string_view column, Value value) {
    columns_.emplace_back(column);
    values_.push_back(std::move(value));
    return *this;
  }
  static bool Same(const db::Param& a, const db::Param& b) {
    return a.isNull() == b.isNull() && (a.isNull() || a.text() == b.text());
  }
  std::vector<std::string> columns_;
  std::vector<Value> values_;
};

// A statement of the write, built before the number is drawn: `numbers` are the bound values
// that take it.
struct WriteStatement {
  std::string with;  // the parts of its WITH, if any
  std::string sql;
  db::Params params;
  std::vector<size_t> numbers;

  std::string Text() const { return with.empty() ? sql : "with " + with + " " + sql; }
};

// A statement carries at most this many bound values (the protocol allows 65,535).
constexpr size_t kMaxParams = 30000;

// The statements that write a bill, its rows added one by one: the head row and the body rows in
// one statement (more only for a bill of thousands of rows), as a save's time is made of its round
// trips to the server, not of its rows. A row is not kept once its values are in the text.
class BillStatements {
 public:
  BillStatements(int32_t tableID, const RowInsert& head) : rowsTable_(tableID + 1) {
    WriteStatement& first = statements_.emplace_back();
    RowInsert::BoundValues bound;
    first.sql =
        InsertInto(tableID, head.columns()) + head.Values(first.params, bound, first.numbers);
  }

  void Add(const RowInsert& row) {
    if (rows_ == 0) {
      columns_ = row.columns();
      WriteStatement& first = statements_.front();
      first.with = "head as (" + first.sql + ")";
      first.sql = InsertInto(rowsTable_, columns_);
    } else if (row.columns() != columns_) {
      throw db::Error("单据行的字段不一致");
    } else if (statements_.back().params.size() + columns_.size() > kMaxParams) {
      statements_.emplace_back().sql = InsertInto(rowsTable_, columns_);
      bound_.clear();
    } else {
      statements_.back().sql += ", ";
    }
    WriteStatement& statement = statements_.back();
    statement.sql += row.Values(statement.params, bound_, statement.numbers);
    ++rows_;
  }

  size_t Rows() const { return rows_; }
  std::vector<WriteStatement> Take() { return std::move(statements_); }

 private:
  static std::string InsertInto(int32_t tableId, const std::vector<std::string>& columns) {
    std::string sql = "insert into " + Table(tableId) + " (";
    for (size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i];
    return sql + ") values ";
  }

  int32_t rowsTable_;
  std::vector<WriteStatement> statements_;
  std::vector<std::string> columns_;
  RowInsert::BoundValues bound_;
  size_t rows_ = 0;
};

}  // namespace

// What a save writes by: the field columns of the head and of the rows in the order their values
// arrive, with the names the operator knows them by, and the kinds of the two tables' columns. A
// field marked 不改变 takes two values in a row: its stored value and the text shown for it.
struct billtable::SaveLayout {
  std::vector<std::string> head;
  std::vector<std::string> headNames;
  std::vector<std::string> body;
  std::vector<std::string> bodyNames;
  ColumnKinds headKinds;
  ColumnKinds bodyKinds;
};

namespace {

using billtable::SaveLayout;

// One statement, which the server session keeps planned, and only when the definitions changed
// since the last save of the type in this process: a save's time is made of its round trips and
// of the statements the server plans. A bill type whose head table does not exist is refused
// here, before its values are counted against no fields.
SaveLayout ReadLayout(db::Connection& db, int32_t tableID) {
  static const std::string sql =
      "with o as (select " + billtable::DefinitionOwnerSql("$1::int") +
      " as l_owner) "
      "select 0 as l_part, s.l_number, s.l_id, 0 as l_isvar, s.l_Name::text, null::text,"
      " null::text, 0 as l_typmod"
      " from ta_billstruct as s join o on s.L_tablenameID = o.l_owner"
      " union all "
      "select 1, s.l_number, s.l_id, coalesce(s.l_isVar, 0), s.L_FliedName::text, null, null, 0"
      " from ta_tablestruct as s join o on s.L_tablenameID = o.l_owner + 1"
      " union all "
      "select case when k.l_first then 2 else 3 end, 0, 0, 0, k.l_column, k.l_category,"
      " k.l_typename, k.l_typmod from (" +
      billtable::ColumnKindsSql("$2::text", "$3::text") + ") as k order by 1, 2";
  SaveLayout layout;
  for (db::Recordset rs = db.ExecutePrepared(
           "koval_bill_save_layout", sql,
           {tableID, server::DataTableName(tableID), server::DataTableName(tableID + 1)});
       !rs.IsEOF(); rs.MoveNext()) {
    const int32_t field = rs.Fields(2).AsInt();
    switch (rs.Fields(0).AsInt()) {
      case 0:
        layout.head.push_back(server::HeadColumnName(field));
        layout.headNames.push_back(rs.Fields(4).AsText());
        break;
      case 1:
        layout.body.push_back(server::FieldColumnName(field));
        layout.bodyNames.push_back(rs.Fields(4).AsText());
        if (rs.Fields(3).AsInt() != 0) {
          layout.body.push_back(server::CompanionColumnName(field));
          layout.bodyNames.push_back(rs.Fields(4).AsText());
        }
        break;
      case 2:
        layout.headKinds.Add(rs.Fields(4).AsText(), rs.Fields(5).AsText(), rs.Fields(6).AsText(),
                             rs.Fields(7).AsInt());
        break;
      default:
        layout.bodyKinds.Add(rs.Fields(4).AsText(), rs.Fields(5).AsText(), rs.Fields(6).AsText(),
                             rs.Fields(7).AsInt());
    }
  }
  if (layout.headKinds.empty()) throw db::Error("单据类型不存在: " + std::to_string(tableID));
  return layout;
}

server::DefinitionCache<int32_t, SaveLayout>& KeptLayouts() {
  static server::DefinitionCache<int32_t, SaveLayout> layouts;
  return layouts;
}

// The values of one row bound to their columns, each converted as the column's kind wants it;
// a value its column cannot hold is refused, naming its field (and its row: 0 for the head).
void BindFields(RowInsert& insert, const std::vector<std::string>& columns,
                const std::vector<std::string>& names, const BillDataRow& values,
                const ColumnKinds& kinds, size_t row) {
  for (size_t i = 0; i < columns.size(); ++i)
    insert.Bound(server::SqlName(columns[i]),
                 billtable::CheckedValueFor(kinds, columns[i], values[i].text, [&] {
                   const std::string name(text::TrimRight(names[i]));
                   return row == 0 ? "表头的" + name : server::RowField(row, name);
                 }));
}

// A value of the save record for its fixed column, refused as a field's is.
db::Param RecordValue(const ColumnKinds& kinds, std::string_view column, std::string_view text,
                      std::string_view name) {
  const server::ColumnRoom room = kinds.Room(column);
  if (!server::ValueFits(room, text)) billtable::RefuseValue(room, text, name);
  return db::Param(text);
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
  db.Execute("with head as (delete from " + Table(tableID) + " where l_billid = $1) delete from " +
                 Table(tableID + 1) + " where l_billid = $1",
             {bill});
}

RowInsert HeadInsert(int32_t tableID, const BillSaveRecord& record, const SaveLayout& layout,
                     const BillDataRow& values, bool orderDate) {
  const ColumnKinds& kinds = layout.headKinds;
  RowInsert insert;
  insert.Bound("l_tableDetail", tableID + 1)
      .Number("l_billid")
      .Bound("l_date", DateParam(record.Date))
      .Bound("l_recordmen", RecordValue(kinds, "l_recordmen", record.RecordMen, "录入人"))
      .Computed("l_Aid", "0")
      .Bound("l_DDbillid", record.DDBillID)
      .Bound("l_DDTag", record.DDTag)
      .Bound("l_DDMoreBill", RecordValue(kinds, "l_DDMoreBill", record.DDMoreBill, "来源单据"))
      .Computed("l_SaveDate", "localtimestamp");
  if (orderDate) insert.Bound("l_DDdate", DateParam(record.DDDate));
  BindFields(insert, layout.head, layout.headNames, values, kinds, 0);
  return insert;
}

// The record's dates, refused when they are no dates.
void RequireRecordDates(const BillSaveRecord& record, bool orderDate) {
  const server::ColumnRoom date{.kind = server::ColumnRoom::Kind::Date};
  if (!server::ValueFits(date, record.Date)) billtable::RefuseValue(date, record.Date, "单据日期");
  if (orderDate && !server::ValueFits(date, record.DDDate))
    billtable::RefuseValue(date, record.DDDate, "来源单据日期");
}

// The columns a body row takes before its fields.
constexpr size_t kFixedRowColumns = 7;

// Body row `i` (from 0); rows are numbered from 1 in the order they arrive.
RowInsert BodyInsert(int32_t tableID, const BillSaveRecord& record, const SaveLayout& layout,
                     const BillDataRow& values, const RowLink& link, size_t i) {
  RowInsert insert(kFixedRowColumns + layout.body.size());
  insert.Number("l_billid")
      .Shared("l_fathertableid", tableID)
      .Bound("l_id", static_cast<int32_t>(i + 1))
      .Shared("l_date", DateParam(record.Date))
      .Bound("l_DDbillid", link.order)
      .Bound("l_DDNumberID", link.sourceRow)
      .Shared("l_DDTag", record.DDTag);
  BindFields(insert, layout.body, layout.bodyNames, values, layout.bodyKinds, i + 1);
  return insert;
}

}  // namespace

void billtable::RequireMakerIsOperator(db::Connection& db, const Variant& para,
                                       const server::ChangeAuthor& author) {
  server::RequireOperatorNamed(db, "录入人", ReadRecord(para).RecordMen, author.operatorName);
}

server::DefinitionStamp billtable::LockBillType(db::Connection& db, int32_t tableID) {
  return server::LockTableIdsReadingStamp(db, server::DataTableName(tableID), tableID);
}

std::pair<server::DefinitionStamp, int32_t> billtable::LockBillTypeDrawingNumber(db::Connection& db,
                                                                                 int32_t tableID) {
  return server::LockTableIdsDrawing(db, server::DataTableName(tableID), tableID,
                                     billtable::NextBillNumberSql(tableID));
}

struct billtable::BillSave::Parts {
  int32_t tableID = 0;
  server::DefinitionStamp layoutStamp;
  BillSaveRecord record;
  size_t rows = 0;
  std::vector<WriteStatement> statements;
  int32_t bill = 0;
};

billtable::BillSave::BillSave() : parts_(std::make_unique<Parts>()) {}

billtable::BillSave::BillSave(db::Connection& db, int32_t tableID, server::DefinitionStamp stamp,
                              const Variant& para, const std::string& GridData,
                              const std::string& HeadData, const std::string& StrBillID,
                              const std::string& StrNumberID, bool orderDate,
                              const ExtraRowColumns& extra)
    : BillSave() {
  const BillSaveRecord record = ReadRecord(para);
  const std::shared_ptr<const SaveLayout> kept =
      KeptLayouts().Get(db, tableID, stamp, [&] { return ReadLayout(db, tableID); });
  Build(tableID, stamp, record, *kept, GridData, HeadData, StrBillID, StrNumberID, orderDate,
        extra);
}

std::unique_ptr<billtable::BillSave> billtable::BillSave::Ahead(
    const db::Connection& db, int32_t tableID, const Variant& para, const std::string& GridData,
    const std::string& HeadData, const std::string& StrBillID, const std::string& StrNumberID) {
  const auto kept = KeptLayouts().Latest(db, tableID);
  if (!kept) return nullptr;
  std::unique_ptr<BillSave> save(new BillSave());
  try {
    save->Build(tableID, kept->stamp, ReadRecord(para), *kept->value, GridData, HeadData, StrBillID,
                StrNumberID, /*orderDate=*/true, {});
  } catch (const db::Error&) {
    // Refused by a layout that may be gone: the save under the lock tells, by the one in force.
    return nullptr;
  }
  return save;
}

void billtable::BillSave::Build(int32_t tableID, server::DefinitionStamp layoutStamp,
                                const BillSaveRecord& record, const SaveLayout& layout,
                                const std::string& GridData, const std::string& HeadData,
                                const std::string& StrBillID, const std::string& StrNumberID,
                                bool orderDate, const ExtraRowColumns& extra) {
  parts_->tableID = tableID;
  parts_->layoutStamp = layoutStamp;
  parts_->record = record;
  const BillDataRow head = ReadHead(HeadData, layout.head.size());
  const std::vector<BillDataRow> rows = ReadRows(GridData, layout.body.size());
  const std::vector<RowLink> links = RowLinks(rows.size(), record.DDBillID, StrBillID, StrNumberID);
  RequireRecordDates(record, orderDate);
  billtable::RequireStockWarehouse(tableID, layout.head, layout.headNames, head, layout.body,
                                   layout.bodyNames, rows);
  // Every value is looked at before anything is written; the number is bound once drawn.
  BillStatements statements(tableID, HeadInsert(tableID, record, layout, head, orderDate));
  for (size_t i = 0; i < rows.size(); ++i) {
    RowInsert row = BodyInsert(tableID, record, layout, rows[i], links[i], i);
    if (extra)
      for (auto& [column, value] : extra(i)) row.Bound(column, std::move(value));
    statements.Add(row);
  }
  parts_->rows = statements.Rows();
  parts_->statements = statements.Take();
}

bool billtable::BillSave::BuiltUnder(server::DefinitionStamp stamp) const {
  return stamp && stamp == parts_->layoutStamp;
}

billtable::BillSave::~BillSave() = default;

size_t billtable::BillSave::Rows() const {
  return parts_->rows;
}

bool billtable::BillSave::IsNew() const {
  return parts_->record.IsNew == 1;
}

int32_t billtable::BillSave::Number(db::Connection& db) {
  parts_->bill = IsNew() ? billtable::NextBillNumber(db, parts_->tableID) : parts_->record.BillID;
  return parts_->bill;
}

int32_t billtable::BillSave::TakeNumber(int32_t bill) {
  parts_->bill = bill;
  return bill;
}

void billtable::BillSave::RemoveSaved(db::Connection& db) {
  RemoveBill(db, parts_->tableID, parts_->bill);
}

namespace {

// A statement of at most this many values is kept planned by the session, under a name of its
// text and of the definitions it was built by (a column's type read into the plan), for the next
// bill of its shape: the server then neither parses nor plans it under the type's lock. Larger
// ones are rare and would hold much of the session's memory.
constexpr size_t kMostKeptParams = 2000;

db::Recordset Run(db::Connection& db, const WriteStatement& statement,
                  server::DefinitionStamp stamp) {
  const std::string text = statement.Text();
  if (!stamp || statement.params.size() > kMostKeptParams)
    return db.Execute(text, statement.params);
  char name[40];
  std::snprintf(name, sizeof name, "koval_save_%016zx_%016llx", std::hash<std::string>()(text),
                static_cast<unsigned long long>(*stamp));
  return db.ExecutePrepared(name, text, statement.params);
}

// The statements run under the bill's number; what the first answers.
db::Recordset RunAll(db::Connection& db, std::vector<WriteStatement>& statements, int32_t bill,
                     server::DefinitionStamp stamp) {
  db::Recordset first;
  for (size_t i = 0; i < statements.size(); ++i) {
    WriteStatement& statement = statements[i];
    for (size_t at : statement.numbers) statement.params[at] = bill;
    db::Recordset answer = Run(db, statement, stamp);
    if (i == 0) first = std::move(answer);
  }
  return first;
}

}  // namespace

void billtable::BillSave::Write(db::Connection& db) {
  RunAll(db, parts_->statements, parts_->bill, parts_->layoutStamp);
}

int32_t billtable::BillSave::WriteMarking(db::Connection& db, const server::ChangeAuthor& author) {
  // The mark goes with the first statement, which binds the number: one round trip fewer under
  // the lock.
  WriteStatement& first = parts_->statements.front();
  db::Params& params = first.params;
  const size_t at = params.size();
  params.push_back(parts_->tableID);
  params.push_back(author.computer);
  params.push_back(author.operatorName);
  const std::string mark =
      server::ChangeMarkPart(at + 1, first.numbers.front() + 1, at + 2, at + 3);
  // The writing itself a part of the WITH too, so that the version is answered once.
  first.with =
      mark + (first.with.empty() ? "" : ", " + first.with) + ", written as (" + first.sql + ")";
  first.sql = "select l_version from mark";
  return RunAll(db, parts_->statements, parts_->bill, parts_->layoutStamp).Fields(0).AsInt();
}

namespace {

// What the server answers a statement naming a table that does not exist.
constexpr std::string_view kUndefinedTable = "42P01";

// The bill and what it takes of its orders are stored together. A bill that would take more of
// an order than is open is refused: the number is then its first such row's number, negated,
// and nothing is stored. A saved bill changed by another workstation since `readStamp` was read
// is refused; every save moves the bill's change version on (into `stamp`). True when the call
// completed, `number` holding its answer.
bool SaveWithStamp(int32_t tableID, const Variant& para, const std::string& GridData,
                   const std::string& HeadData, const std::string& StrBillID,
                   const std::string& StrNumberID, int32_t readStamp, Variant& number,
                   int32_t& stamp) {
  const server::FrameOptions writing{.transaction = true};
  return server::RunFrame(number, writing, [&](db::Connection& db, Variant& answer) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    const BillSaveRecord record = ReadRecord(para);
    billtable::RequireMakerIsOperator(db, para, author);
    // Saves of the type queue on its lock: what does not need the number is done before it.
    std::unique_ptr<billtable::BillSave> ahead =
        billtable::BillSave::Ahead(db, tableID, para, GridData, HeadData, StrBillID, StrNumberID);
    const bool isNew = record.IsNew == 1;
    // Saving over a stored bill is changing it: the bill type's 修改 right, as the window asks
    // it, read before any lock.
    std::optional<server::HeldRights> held;
    if (!isNew) held = server::Held(server::ThisSessionRights());
    server::DefinitionStamp definitions;
    int32_t drawn = 0;
    if (isNew && ahead) {
      // A new bill's number comes back with the lock: the round trips under it are the write
      // and the commit. Only for a type whose table this process has met: drawing from a table
      // that is gone fails the transaction.
      try {
        std::tie(definitions, drawn) = billtable::LockBillTypeDrawingNumber(db, tableID);
      } catch (const db::Error& e) {
        if (e.sqlState() != kUndefinedTable) throw;
        // Deleted since: refused by the save under the lock, as a type never met is.
        db.RollbackTrans();
        db.BeginTrans();
        ahead.reset();
        drawn = 0;
      }
    }
    if (!drawn) definitions = billtable::LockBillType(db, tableID);
    const std::optional<fulfilment::BillSource> source =
        fulfilment::SourceOfBills(db, tableID, definitions);
    fulfilment::SavedOrders orders{
        .source = record.DDBillID, .list = record.DDMoreBill, .rowsNamed = !StrNumberID.empty()};
    const bool stored = !isNew && record.BillID > 0;
    if (held) server::RequireFineRight(db, *held, tableID, "修改");
    if (stored) stamp = billtable::TakeBillForSave(db, tableID, record.BillID, readStamp, author);
    try {
      const std::unique_ptr<billtable::BillSave> built =
          ahead && ahead->BuiltUnder(definitions)
              ? std::move(ahead)
              : std::make_unique<billtable::BillSave>(db, tableID, definitions, para, GridData,
                                                      HeadData, StrBillID, StrNumberID);
      billtable::BillSave& save = *built;
      const int32_t bill = drawn ? save.TakeNumber(drawn) : save.Number(db);
      if (bill <= 0) {
        answer = Variant::Int(0);
        return;  // refused: nothing was changed
      }
      if (!save.IsNew()) {
        // The orders the saved bill took from, before its rows go.
        if (source) orders.before = fulfilment::OrdersNamedBy(db, tableID, bill);
        save.RemoveSaved(db);
      }
      if (isNew)
        stamp = save.WriteMarking(db, author);
      else
        save.Write(db);
      if (source) fulfilment::FollowSave(db, *source, bill, orders, author);
      answer = Variant::Int(bill);
    } catch (const fulfilment::OrderExceeded& exceeded) {
      // Nothing of the save stays; the frame ends the empty transaction begun in its place.
      db.RollbackTrans();
      db.BeginTrans();
      stamp = readStamp;
      answer = Variant::Int(-exceeded.row);
    }
  });
}

}  // namespace

Variant BillTable::SaveBillData(int32_t tableID, const Variant& para, const std::string& GridData,
                                const std::string& HeadData, const std::string& StrBillID,
                                const std::string& StrNumberID) {
  Variant number = Variant::Int(0);
  int32_t stamp = 0;
  SaveWithStamp(tableID, para, GridData, HeadData, StrBillID, StrNumberID, server::kNoChangeStamp,
                number, stamp);
  return number;
}

Variant BillTable::SaveBillDataStamped(int32_t tableID, const Variant& para,
                                       const std::string& GridData, const std::string& HeadData,
                                       const std::string& StrBillID, const std::string& StrNumberID,
                                       int32_t ReadStamp) {
  Variant number = Variant::Int(0);
  int32_t stamp = ReadStamp;
  if (!SaveWithStamp(tableID, para, GridData, HeadData, StrBillID, StrNumberID,
                     server::SentVersion(ReadStamp), number, stamp))
    return Variant();
  return Variant::IntList({number.asInt(), stamp});
}

Variant BillTable::CheckBillStamp(int32_t tableID, int32_t billid, int32_t ReadStamp) {
  return server::frame::WithTransaction(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    billtable::RequireMayChange(billtable::PeekBill(db, tableID, billid),
                                server::SentVersion(ReadStamp), server::kBillWords.subject, "");
    answer = Variant::Int(1);
  });
}

Variant BillTable::BillStamp(int32_t tableID, int32_t billid) {
  return server::frame::WithTransaction(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    answer = Variant::Int(server::ReadChangeStamp(db, tableID, billid));
  });
}

}  // namespace koval
