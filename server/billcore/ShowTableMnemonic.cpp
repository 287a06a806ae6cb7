// The mnemonic lookup: the rows of a table whose code, help code (registered in ta_ID) or own text
// shown in the tree (a name, a model number) holds the letters typed so far, anywhere and in
// either case, each with a display text of its help code and its first five tree-show columns.
// Rows whose help code begins with the letters come first, as the lookup offered only those
// before. The typed text is taken as it reads ("%" is a percent sign) and bound, never part of
// the statement.
#include <optional>
#include <string>
#include <vector>

#include "common/CellText.h"
#include "common/PackedGrid.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/billcore/ShowTable.h"
#include "server/trees/ShowTableSql.h"

namespace koval {
namespace {

using showtable::Statement;

// What the G_ and RQ_ variants keep of the found rows.
struct Keep {
  std::optional<int32_t> department;  // rows of this department (0: rows without one)
  std::optional<int32_t> project;     // the item set of this project is filled
  bool projectItems = false;          // and only its items are kept
};

constexpr int kShownColumns = 5;

std::vector<showtable::ShownField> ReadTreeShowFields(db::Connection& db, int32_t tableID) {
  db::Recordset rs = db.Execute(
      "select L_FliedDataName, L_FliedDataType, l_tableSouceID, l_FliedID from ta_tablestruct "
      "where L_tablenameID = $1 and l_istreeshow = 1 order by l_number limit $2",
      {tableID, kShownColumns});
  return showtable::ReadShownFields(rs);
}

// A text column of the table's own (not a value looked up elsewhere): a name or a description.
bool IsOwnText(const showtable::ShownField& field) {
  return field.sourceTable == 0 && text::EqualsNoCase(text::Trim(field.dataType), "varchar");
}

// The help code, two blanks, then the shown values joined by a backslash (NULL an empty piece).
std::string DisplayText(db::Recordset& rs, size_t shown) {
  std::string text = rs.Fields(1).AsText() + "  ";
  for (size_t i = 0; i < shown; ++i) {
    const db::Field value = rs.Fields(static_cast<int>(i) + 2);
    if (i > 0) text += '\\';
    text +=
        value.Kind() == db::FieldKind::Text ? value.AsText() : CellText(value, CellRule::Billcore);
  }
  return std::string(text::TrimRight(text));
}

Variant Lookup(int32_t tableID, const std::string& ZJF, const Keep& keep = {}) {
  return server::frame::WithoutTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    const std::vector<showtable::ShownField> fields = ReadTreeShowFields(db, tableID);
    if (keep.project) showtable::FillProjectItems(db, *keep.project);
    const bool detail = showtable::IsTreeDetail(db, tableID);
    Statement statement;
    statement << "select a.l_id, a.l_name";
    for (const showtable::ShownField& field : fields)
      statement << ", " << showtable::ShownValue(field);
    statement << " from ta_ID as a join " << showtable::TableName(tableID)
              << " as b on a.l_id = b.l_id";
    if (detail)
      statement << " left join " << showtable::TableName(tableID - 1)
                << " as n on n.l_id = b.l_firstid";
    const std::string typed = "lower(" + statement.Bind(ZJF) + "::text)";
    const auto holds = [&](const std::string& value) {
      return "strpos(lower(coalesce(" + value + ", '')), " + typed + ") > 0";
    };
    statement << " where a.l_tablenameid = " << statement.Bind(tableID) << " and ("
              << holds("a.l_name") << " or " << holds("a.l_code");
    if (detail) statement << " or " << holds(showtable::DetailCode("n", "b"));
    for (const showtable::ShownField& field : fields)
      if (IsOwnText(field)) statement << " or " << holds(showtable::ShownValue(field));
    statement << ")";
    if (keep.department)
      statement << " and coalesce(b." << showtable::ColumnName(billset::kDepartmentField)
                << ", 0) = " << statement.Bind(*keep.department);
    if (keep.projectItems)
      statement << " and a.l_id in (select l_id from " << server::SqlName(showtable::kProjectItems)
                << ")";
    statement << " order by starts_with(lower(coalesce(a.l_name, '')), " << typed
              << ") desc, lower(a.l_name), a.l_name, a.l_id";
    db::Recordset rs = statement.Run(db);
    PackedGridWriter writer(2);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      writer.AddCell(CellText(rs.Fields(0), CellRule::Billcore));
      writer.AddCell(DisplayText(rs, fields.size()));
    }
    answer = writer.Finish();
  });
}

}  // namespace

Variant ShowTable::ShowZJF(int32_t tableID, const std::string& ZJF) {
  return Lookup(tableID, ZJF);
}

Variant ShowTable::G_ShowZJF(int32_t tableID, const std::string& ZJF, int32_t BMID, int32_t tag) {
  return Lookup(tableID, ZJF, Keep{.department = tag == 0 ? 0 : BMID});
}

Variant ShowTable::RQ_ShowZJF(int32_t tableID, const std::string& ZJF, int32_t XMID, int32_t tag) {
  return Lookup(tableID, ZJF, Keep{.project = XMID, .projectItems = tag == 0});
}

}  // namespace koval
