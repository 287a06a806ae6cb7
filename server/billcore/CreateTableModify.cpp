// The designers' modifications in place: the definition writer changes the stored definition and
// the relation of uses follows it in the same transaction.
#include "common/PackedGrid.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionModifyFrame.h"
#include "server/base/DefinitionUses.h"
#include "server/base/IntListText.h"
#include "server/billcore/CreateTable.h"
#include "server/billset/StockProcedures.h"

namespace koval {
namespace {

using server::ModifyReport;

// Turns a report into rows of three cells: a code, a text and a row count. Code 3 says the losses
// grew, 1 is a refusal and 2 is a loss; a loss of 12 rows becomes "2", its description, "12". The
// writer takes single cells, so each row must add exactly three, blank ones included, or the later
// cells shift into wrong columns.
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
  // AgreedOf reads these rows back by code and column, so a change to this layout must be made
  // there too.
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

// Reads the caller's agreement back from a grid shaped like ReportAnswer's. No value means that
// nothing was agreed because Apply is 0; an empty list means that Apply was set but no loss was
// named. The writer receives the two as different values, so they must not be merged.
server::AgreedLosses server::AgreedOf(int32_t apply, const Variant& agreed) {
  if (apply == 0) return std::nullopt;
  std::vector<ModifyReport::Loss> losses;
  // An Agreed value that is no grid, or has fewer than three columns, leaves the list empty
  // instead of failing. Rows with code 1 or 3 are skipped, so a caller can hand back a whole
  // answer unchanged.
  if (const std::optional<PackedGrid> grid = PackedGrid::FromVariant(agreed);
      grid && grid->Columns() >= 3)
    for (int r = 0; r < grid->Rows(); ++r)
      if (grid->Cell(r, 0) == "2")
        losses.push_back({grid->CellString(r, 1), text::LeadingInt(grid->Cell(r, 2))});
  return losses;
}

// Runs the work with a writer on the frame's connection and answers its report. Uses are recorded
// after the work, because they must follow the definition as changed. Refusals in a report are an
// ordinary answer, not an exception, so that step still runs; an exception from the work skips it.
Variant server::ModifyDefinition(
    const std::function<ModifyReport(DefinitionWriter& writer, db::Connection& db)>& work) {
  return frame::Modifying(Variant(), [&](db::Connection& db, Variant& answer) {
    DefinitionWriter writer(db);
    answer = ReportAnswer(work(writer, db));
    server::RecordUsesOfWritten(db);
  });
}

Variant CreateTable::ModifyTable(int32_t tableID, const std::string& NewTableName,
                                 const std::string& TableValue, int32_t tabletype,
                                 int32_t tableCols, const std::string& TableValue2,
                                 const std::string& CodeName, const std::string& FieldIds,
                                 const std::string& DetailFieldIds, int32_t Apply,
                                 const Variant& Agreed) {
  return server::ModifyDefinition([&](server::DefinitionWriter& writer, db::Connection&) {
    const server::TableRequest request = server::TableRequestOf(NewTableName, TableValue, tabletype,
                                                                tableCols, TableValue2, CodeName);
    return writer.ModifyTable(tableID, request, IdList(FieldIds), IdList(DetailFieldIds),
                              server::AgreedOf(Apply, Agreed));
  });
}

Variant CreateTable::ModifyBill(int32_t tableID, const std::string& NewTableName,
                                const std::string& TableValue, int32_t tabletype, int32_t tableCols,
                                const std::string& TableValue2, const std::string& CodeName,
                                const std::string& HeadFieldIds, const std::string& FieldIds,
                                int32_t Apply, const Variant& Agreed) {
  // Unlike ModifyTable, this work needs the connection itself: the stock ledger is remade on it
  // after the writer has changed the bill, so an error there fails the whole modification. With
  // Apply 0 the ledger is left alone.
  return server::ModifyDefinition([&](server::DefinitionWriter& writer, db::Connection& db) {
    // CreateNewBill also passes two double-print values; this request is built without them, as
    // the caller of a modification supplies none.
    const server::BillRequest request = server::BillRequestOf(NewTableName, TableValue, tabletype,
                                                              tableCols, TableValue2, CodeName);
    ModifyReport report = writer.ModifyBill(tableID, request, IdList(HeadFieldIds),
                                            IdList(FieldIds), server::AgreedOf(Apply, Agreed));
    // The stock ledger reads a stock bill's rows as its definition now holds them.
    if (Apply != 0 && billset::billstorage::StockBillOf(tableID)) delivered::RemakeStockLedger(db);
    return report;
  });
}

Variant CreateTable::ModifyQueryBill(int32_t tableID, const std::string& NewTableName,
                                     const std::string& TableValue, int32_t sourceid) {
  // Uses the frame directly because the writer returns only true or false here, with no report to
  // turn into a grid. The answer stays empty on true and becomes 1 on false, and the uses are
  // recorded in both cases.
  return server::frame::Modifying(Variant(), [&](db::Connection& db, Variant& answer) {
    server::DefinitionWriter writer(db);
    if (!writer.ModifyQueryBill(tableID, NewTableName, TableValue, sourceid))
      answer = Variant::Int(1);
    server::RecordUsesOfWritten(db);
  });
}

}  // namespace koval
