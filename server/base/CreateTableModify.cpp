// The designers' modifications in place: the definition writer changes the stored definition,
// told here which fields the tree queries use, since their layouts name fields that no
// definition table records.
#include "common/PackedGrid.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/CreateTable.h"
#include "server/base/DefinitionModifyFrame.h"
#include "server/base/IntListText.h"
#include "server/treequerysql/TreeQuerySqlGenerator.h"

namespace koval {
namespace {

using server::FieldUse;
using server::ModifyReport;

// The cells of a tree-query layout row that name fields: of the query head, the tree field a
// column shows; of the computed items, the fields summed, matched and filtered by (fields of the
// table in cell 8) and the head field of the bill before it that conditions the item.
constexpr size_t kHeadShownField = 11;
constexpr size_t kItemFields[] = {9, 10, 16};
constexpr size_t kItemHeadCondition = 14;

// A row too short to have the cell reads as 0, which the callers' test for > 0 passes over, so a
// short layout row adds no use.
int32_t NumberIn(const treequerysql::GridRow& row, size_t cell) {
  return cell < row.size() ? text::LeadingInt(row[cell]) : 0;
}

// Reads the layouts of every stored tree query and lists each field they name together with the
// query's name. A field named in two cells is listed twice. The first member of a use is true for
// the bill-head field that conditions an item and false for the others.
std::vector<FieldUse> TreeQueryUses(db::Connection& db) {
  std::vector<FieldUse> uses;
  for (db::Recordset rs =
           db.Execute("select coalesce(t.l_name, q.l_Name, ''), coalesce(q.l_grid, ''),"
                      " coalesce(q.l_grid1, '') from ta_treequery as q"
                      " left join ta_tablename as t on t.l_id = q.l_id order by q.l_id");
       !rs.IsEOF(); rs.MoveNext()) {
    // The table with the query's id gives the name; a query without such a table falls back to its
    // own l_Name, and then to an empty text.
    const std::string user = rs.Fields(0).AsText();
    for (const treequerysql::GridRow& row : treequerysql::ReadDesignerGrid(rs.Fields(1).Text()))
      if (const int32_t field = NumberIn(row, kHeadShownField); field > 0)
        uses.push_back({false, field, user});
    for (const treequerysql::GridRow& row : treequerysql::ReadDesignerGrid(rs.Fields(2).Text())) {
      for (size_t cell : kItemFields)
        if (const int32_t field = NumberIn(row, cell); field > 0)
          uses.push_back({false, field, user});
      if (const int32_t field = NumberIn(row, kItemHeadCondition); field > 0)
        uses.push_back({true, field, user});
    }
  }
  return uses;
}

// Packs the report in rows of three cells, the first telling what the row is: "3" the notice that
// the losses grew, "1" a refusal, "2" a loss with its count of rows. Cells are added one after
// another, so each row must add exactly three or all that follow shift. AgreedOf reads the "2"
// rows back, so the two have to change together.
Variant ReportAnswer(const ModifyReport& report) {
  PackedGridWriter grid(3);
  if (report.grew) {
    grid.AddCell("3");
    grid.AddCell(server::kLossesGrewText);
    grid.AddCell("");
  }
  for (const std::string& refusal : report.refusals) {
    grid.AddCell("1");
    grid.AddCell(refusal);
    grid.AddCell("");
  }
  for (const ModifyReport::Loss& loss : report.losses) {
    grid.AddCell("2");
    grid.AddCell(loss.what);
    grid.AddCell(std::to_string(loss.rows));
  }
  return grid.Finish();
}

server::FieldIdList IdList(const std::string& text) {
  return server::WalkIntList(text, ',');
}

}  // namespace

// nullopt and an empty list differ: `apply` 0 gives nullopt, while any other value gives a list,
// which is empty when the grid cannot be read or has fewer than three columns. The writer can thus
// tell a call without agreement from one that agrees to no loss.
server::AgreedLosses server::AgreedOf(int32_t apply, const Variant& agreed) {
  if (apply == 0) return std::nullopt;
  std::vector<ModifyReport::Loss> losses;
  if (const std::optional<PackedGrid> grid = PackedGrid::FromVariant(agreed);
      grid && grid->Columns() >= 3)
    for (int r = 0; r < grid->Rows(); ++r)
      if (grid->Cell(r, 0) == "2")
        losses.push_back({grid->CellString(r, 1), text::LeadingInt(grid->Cell(r, 2))});
  return losses;
}

// Shared by ModifyTable and ModifyBill: the writer works on the connection the frame hands over
// and lives for this one call, and the report `work` returns becomes the answer.
Variant server::ModifyDefinition(
    const std::function<ModifyReport(DefinitionWriter& writer, db::Connection& db)>& work) {
  return frame::Modifying(Variant(), [&](db::Connection& db, Variant& answer) {
    DefinitionWriter writer(db);
    answer = ReportAnswer(work(writer, db));
  });
}

Variant CreateTable::ModifyTable(int32_t tableID, const std::string& NewTableName,
                                 const std::string& TableValue, int32_t tabletype,
                                 int32_t tableCols, const std::string& TableValue2,
                                 const std::string& CodeName, const std::string& FieldIds,
                                 const std::string& DetailFieldIds, int32_t Apply,
                                 const Variant& Agreed) {
  return server::ModifyDefinition([&](server::DefinitionWriter& writer, db::Connection& db) {
    // Built inside the callback, so an error thrown while reading the request passes through the
    // frame just as one from the writer does.
    const server::TableRequest request = server::TableRequestOf(NewTableName, TableValue, tabletype,
                                                                tableCols, TableValue2, CodeName);
    // The tree queries are read on the connection that makes the change, at the time of the call,
    // so the writer gets the layouts as stored then.
    return writer.ModifyTable(tableID, request, IdList(FieldIds), IdList(DetailFieldIds),
                              TreeQueryUses(db), server::AgreedOf(Apply, Agreed));
  });
}

Variant CreateTable::ModifyBill(int32_t tableID, const std::string& NewTableName,
                                const std::string& TableValue, int32_t tabletype, int32_t tableCols,
                                const std::string& TableValue2, const std::string& CodeName,
                                const std::string& HeadFieldIds, const std::string& FieldIds,
                                int32_t Apply, const Variant& Agreed) {
  return server::ModifyDefinition([&](server::DefinitionWriter& writer, db::Connection& db) {
    const server::BillRequest request = server::BillRequestOf(NewTableName, TableValue, tabletype,
                                                              tableCols, TableValue2, CodeName);
    // The head's ids go before the detail's. Both lists have the same type, so exchanging them
    // would still compile.
    return writer.ModifyBill(tableID, request, IdList(HeadFieldIds), IdList(FieldIds),
                             TreeQueryUses(db), server::AgreedOf(Apply, Agreed));
  });
}

Variant CreateTable::ModifyQueryBill(int32_t tableID, const std::string& NewTableName,
                                     const std::string& TableValue, int32_t sourceid) {
  // Does without ModifyDefinition because the writer answers a bool here and no report: false
  // becomes the integer 1, and on true the answer is left as the frame began it. No losses are
  // agreed to and no tree-query uses are passed.
  return server::frame::Modifying(Variant(), [&](db::Connection& db, Variant& answer) {
    server::DefinitionWriter writer(db);
    if (!writer.ModifyQueryBill(tableID, NewTableName, TableValue, sourceid))
      answer = Variant::Int(1);
  });
}

}  // namespace koval
