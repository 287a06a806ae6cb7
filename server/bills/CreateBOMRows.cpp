// The lines of a bill-of-material table: the lines of one item are the rows whose l_Fatherid is
// the item, read in l_number order; a save or paste replaces them whole in one transaction.
//
// The lines of one item are one thing to change, as a bill is: their mark is kept under the table
// and the item. Every change holds the mark before it reads or writes the lines, so two
// workstations' changes of one item come one after the other, and the second, made on what it read
// before the first, is refused naming who made the first.
#include <charconv>

#include "common/BillDataText.h"
#include "common/CellText.h"
#include "common/FieldRoles.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/ChangeStamp.h"
#include "server/base/ColumnRoom.h"
#include "server/base/DefinitionNames.h"
#include "server/base/FrameAnswers.h"
#include "server/base/OwnRows.h"
#include "server/bills/BillTableSql.h"
#include "server/bills/CreateBOM.h"

namespace koval {
namespace {

using billtable::Table;
using server::SqlName;

// An item without lines has a composition too, an empty one: its lines are never gone.
constexpr server::ChangeWords kLinesWords{"此物料组成", ""};

// The item's lines as they stand, each line whole, in one order: two readings are equal only when
// the lines are.
std::string LinesState(db::Connection& db, int32_t tableID, int32_t item) {
  return db
      .Execute("select coalesce(array_agg(t::text order by t::text)::text, '') from " +
                   Table(tableID) + " t where t.l_Fatherid = $1",
               {item})
      .Fields(0)
      .AsText();
}

// A change of item's lines made on version `read` (kNoChangeStamp: none was read), which `change`
// writes: refused when the lines changed since; the mark moves only when the lines differ after
// it. The integer list {1, the version after} once done, nothing when not.
Variant ChangeLines(int32_t tableID, int32_t item, int32_t read,
                    const std::function<void(db::Connection&)>& change) {
  return server::AnswerIfCommitted(Variant(), [&](db::Connection& db, Variant& answer) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    const server::ChangeMark mark = server::HoldChangeMark(db, tableID, item);
    // Without a version, the caller's own last change is the one it knows of.
    server::RequireUnchanged(mark, server::VersionKnownTo(db, author, tableID, item, read), true,
                             kLinesWords);
    const std::string before = LinesState(db, tableID, item);
    change(db);
    if (LinesState(db, tableID, item) == before) {
      server::KeepNothing(db);
      answer = Variant::IntList({1, mark.version});
      return;
    }
    answer = Variant::IntList({1, server::MoveChangeMark(db, tableID, item, author)});
  });
}

// The answer of the calls that carry no version: integer 1 once done, 0 otherwise.
Variant OneWhenDone(const Variant& changed) {
  return Variant::Int(changed.isIntList() ? 1 : 0);
}

// A table without fields holds no lines.
db::Error NoFields(int32_t tableID) {
  return db::Error("物料组成表 " + server::DataTableName(tableID) + " 没有字段");
}

// The columns a line stores per field: the field's own, and for a lookup field marked 不改变 its
// text companion after it (the editor sends the id and the text of such a field); with `names`,
// the field's name for each.
std::vector<std::string> LineColumns(db::Connection& db, int32_t tableID,
                                     std::vector<std::string>* names = nullptr) {
  db::Recordset rs = db.Execute(
      "select l_id, coalesce(l_tableSouceID, 0), coalesce(l_isVar, 0), "
      "rtrim(coalesce(L_FliedName, '')) "
      "from ta_tablestruct where l_tablenameid = $1 order by l_number",
      {tableID});
  std::vector<std::string> columns;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const int32_t field = rs.Fields(0).AsInt();
    const bool companion = rs.Fields(1).AsInt() != 0 && rs.Fields(2).AsInt() != 0;
    columns.push_back(server::FieldColumnName(field));
    if (companion) columns.push_back(server::CompanionColumnName(field));
    if (names) names->insert(names->end(), companion ? 2 : 1, rs.Fields(3).AsText());
  }
  if (columns.empty()) throw NoFields(tableID);
  return columns;
}

std::string ColumnList(const std::vector<std::string>& columns) {
  std::string list;
  for (const std::string& column : columns) list += ", " + SqlName(column);
  return list;
}

// The line number and the component id lead a line, as bare integers.
int32_t LeadingId(const BillDataValue& value) {
  int32_t id = 0;
  auto [end, ec] = std::from_chars(value.text.data(), value.text.data() + value.text.size(), id);
  if (value.quoted || ec != std::errc() || end != value.text.data() + value.text.size())
    throw db::Error("物料组成数据的行号或子件不是整数: \"" + value.text + "\"");
  return id;
}

// One line (the n-th sent): its number, the component id, then l_chileid and one value per
// column, each bound as the column's kind takes it; a value its column cannot hold is refused,
// naming the line and the field.
void InsertLine(db::Connection& db, int32_t tableID, int32_t TREEID, int32_t ItemID,
                const std::vector<std::string>& columns, const std::vector<std::string>& names,
                const billtable::ColumnKinds& kinds, const BillDataRow& line, size_t n) {
  if (line.size() != columns.size() + 3) throw db::Error("物料组成数据的值与字段数不符");
  db::Params params{LeadingId(line[0]), TREEID, ItemID, LeadingId(line[1]),
                    billtable::CheckedValueFor(kinds, "l_chileid", line[2].text,
                                               [&] { return server::RowField(n, "子件"); })};
  std::string placeholders = "$1, $2, $3, $4, $5";
  for (size_t c = 0; c < columns.size(); ++c) {
    params.push_back(billtable::CheckedValueFor(kinds, columns[c], line[c + 3].text,
                                                [&] { return server::RowField(n, names[c]); }));
    placeholders += ", $" + std::to_string(params.size());
  }
  db.Execute("insert into " + Table(tableID) + " (l_number, l_TreeID, l_Fatherid, l_id, l_chileid" +
                 ColumnList(columns) + ") values (" + placeholders + ")",
             params);
}

void DeleteLines(db::Connection& db, int32_t tableID, int32_t item) {
  db.Execute("delete from " + Table(tableID) + " where l_Fatherid = $1", {item});
}

// A field as the grids show it.
struct ShownField {
  std::string name;  // the field's own column
  int32_t id = 0;
  int32_t sourceTable = 0;
  int32_t sourceField = 0;
  bool unchanging = false;
  bool IsLookup() const { return sourceTable != 0; }
  // The stored value, in the row aliased "a".
  std::string Stored() const { return "a." + SqlName(name); }
};

std::vector<ShownField> ShownFields(db::Connection& db, int32_t tableID, bool componentRoles) {
  db::Recordset rs = db.Execute(
      std::string("select L_FliedDataName, coalesce(l_tableSouceID, 0), coalesce(l_FliedID, 0),"
                  " l_id, coalesce(l_isVar, 0) from ta_tablestruct where l_tablenameid = $1 ") +
          (componentRoles ? "and l_FliedProperty = any($2) order by l_FliedProperty, l_number"
                          : "order by l_number"),
      componentRoles
          ? db::Params{tableID, db::Param::IntArray(
                                    {fieldrole::kProduct, fieldrole::kQuantity, fieldrole::kPrice})}
          : db::Params{tableID});
  std::vector<ShownField> fields;
  for (; !rs.IsEOF(); rs.MoveNext())
    fields.push_back({.name = std::string(text::TrimRight(rs.Fields(0).AsText())),
                      .id = rs.Fields(3).AsInt(),
                      .sourceTable = rs.Fields(1).AsInt(),
                      .sourceField = rs.Fields(2).AsInt(),
                      .unchanging = rs.Fields(4).AsInt() != 0});
  return fields;
}

// A lookup field shows the field of its source row; when that source field is a lookup itself,
// its own source is shown instead (one step). A source field without a definition row leaves
// the stored id, and an unchanging field shows its text companion.
std::string ShownValue(db::Connection& db, const billtable::ColumnKinds& kinds,
                       const ShownField& field) {
  if (!field.IsLookup()) return field.Stored();
  db::Recordset rs = db.Execute(
      "select coalesce(l_tableSouceID, 0), coalesce(l_FliedID, 0) from ta_tablestruct "
      "where l_id = $1 limit 1",
      {field.sourceField});
  if (rs.IsEOF()) return field.Stored();
  int32_t table = field.sourceTable, shown = field.sourceField;
  if (rs.Fields(0).AsInt() != 0 && rs.Fields(1).AsInt() != 0) {
    table = rs.Fields(0).AsInt();
    shown = rs.Fields(1).AsInt();
  }
  if (field.unchanging) return "a." + SqlName(server::CompanionColumnName(field.id));
  return billtable::LookupField(table, shown, "a", field.name, kinds.Kind(field.name));
}

Variant LinesGrid(db::Connection& db, int32_t tableID, int32_t item, const std::string& list,
                  int columns) {
  db::Recordset rs = db.Execute("select " + list + " from " + Table(tableID) +
                                    " a where a.l_Fatherid = $1 order by a.l_number",
                                {item});
  return GridFromRecordset(rs, columns, CellRule::Billcore);
}

}  // namespace

Variant CreateBOM::SaveData(int32_t tableID, int32_t TREEID, int32_t ItemID,
                            const std::string& GridData) {
  return OneWhenDone(SaveDataStamped(tableID, TREEID, ItemID, GridData, server::kNoChangeStamp));
}

Variant CreateBOM::SaveDataStamped(int32_t tableID, int32_t TREEID, int32_t ItemID,
                                   const std::string& GridData, int32_t ReadStamp) {
  return ChangeLines(tableID, ItemID, server::SentVersion(ReadStamp), [&](db::Connection& db) {
    const GridDataRows lines = ReadGridData(GridData);
    if (lines.malformedRow != 0)
      throw db::Error("物料组成数据格式不正确: 第 " + std::to_string(lines.malformedRow) + " 行");
    DeleteLines(db, tableID, ItemID);
    if (lines.rows.empty()) return;
    std::vector<std::string> names;
    const std::vector<std::string> columns = LineColumns(db, tableID, &names);
    const billtable::ColumnKinds kinds = billtable::ColumnKinds::Of(db, tableID);
    for (size_t n = 0; n < lines.rows.size(); ++n)
      InsertLine(db, tableID, TREEID, ItemID, columns, names, kinds, lines.rows[n], n + 1);
  });
}

Variant CreateBOM::Del(int32_t tableID, int32_t ItemID) {
  return OneWhenDone(DelStamped(tableID, ItemID, server::kNoChangeStamp));
}

Variant CreateBOM::DelStamped(int32_t tableID, int32_t ItemID, int32_t ReadStamp) {
  return ChangeLines(tableID, ItemID, server::SentVersion(ReadStamp),
                     [&](db::Connection& db) { DeleteLines(db, tableID, ItemID); });
}

Variant CreateBOM::PasteDat(int32_t tableID, int32_t Itemid1, int32_t Itemid2) {
  return OneWhenDone(PasteDatStamped(tableID, Itemid1, Itemid2, server::kNoChangeStamp));
}

// A paste is a change of the target's lines only: the source's are read as they stand.
Variant CreateBOM::PasteDatStamped(int32_t tableID, int32_t Itemid1, int32_t Itemid2,
                                   int32_t ReadStamp) {
  return ChangeLines(tableID, Itemid2, server::SentVersion(ReadStamp), [&](db::Connection& db) {
    const std::string columns = ColumnList(LineColumns(db, tableID));
    // Pasted onto itself an item keeps its lines.
    if (Itemid1 == Itemid2) return;
    DeleteLines(db, tableID, Itemid2);
    db.Execute("insert into " + Table(tableID) +
                   " (l_number, l_TreeID, l_Fatherid, l_id, l_chileid" + columns +
                   ") select l_number, l_TreeID, $1, l_id, l_chileid" + columns + " from " +
                   Table(tableID) + " where l_Fatherid = $2",
               {Itemid2, Itemid1});
  });
}

Variant CreateBOM::BomStamp(int32_t tableID, int32_t ItemID) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    answer = Variant::Int(server::ReadChangeStamp(db, tableID, ItemID));
  });
}

Variant CreateBOM::CheckBomStamp(int32_t tableID, int32_t ItemID, int32_t ReadStamp) {
  return server::frame::WithTransaction(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    server::RequireUnchanged(server::PeekChangeMark(db, tableID, ItemID),
                             server::SentVersion(ReadStamp), true, kLinesWords);
    answer = Variant::Int(1);
  });
}

Variant CreateBOM::FillBillGrid(int32_t tableID, int32_t TREEID) {
  return server::frame::WithoutTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    const std::vector<ShownField> fields = ShownFields(db, tableID, false);
    if (fields.empty()) throw NoFields(tableID);
    const billtable::ColumnKinds kinds = billtable::ColumnKinds::Of(db, tableID);
    std::string list = "a.l_number, a.l_Fatherid", ids;
    int columns = 2;
    for (const ShownField& field : fields) {
      list += ", " + ShownValue(db, kinds, field);
      ++columns;
      if (!field.IsLookup()) continue;
      ids += ", " + field.Stored();
      ++columns;
    }
    answer = LinesGrid(db, tableID, TREEID, list + ids, columns);
  });
}

Variant CreateBOM::FillBillBom(int32_t tableID, int32_t TREEID) {
  return server::frame::WithoutTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    const std::vector<ShownField> fields = ShownFields(db, tableID, true);
    if (fields.empty()) return;
    const billtable::ColumnKinds kinds = billtable::ColumnKinds::Of(db, tableID);
    std::string list;
    int columns = 0;
    for (const ShownField& field : fields) {
      list += (list.empty() ? "" : ", ") + ShownValue(db, kinds, field);
      ++columns;
      if (!field.IsLookup()) continue;
      list += ", " + field.Stored();
      ++columns;
    }
    answer = LinesGrid(db, tableID, TREEID, list, columns);
  });
}

}  // namespace koval
