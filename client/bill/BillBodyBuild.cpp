// The bill window's body grid built from the body definition into the state, its formulas read
// again, and the column widths kept for the account set.
#include "client/bill/BillBodyBuild.h"

#include <filesystem>

#include "client/bill/ColumnWidthFile.h"
#include "client/widgets/Prompt.h"
#include "common/PackedGrid.h"
#include "server/billcore/IShowTable.h"

namespace koval::client {
namespace {

// Widths are in twips: at 15 twips per pixel the marker column is 20 pixels wide and the number
// column 40.
constexpr int kMarkerTwips = 300;
constexpr int kNumberTwips = 600;
constexpr int kTwipsPerPixel = 15;

}  // namespace

// Works in three stages that build on each other: the columns are read, the grid is sized and
// captioned from them, and saved widths then replace the defined ones. The sheet shrinks to one
// cell first, so a failed call does not leave the former grid standing.
void BuildBody(BillState& bill, BillServer& server, const BillSession& session) {
  BillBody& body = bill.body;
  body.hasDiscountColumn = false;
  bill.templateChoice.ForgetChoice();
  bill.sheet.Reset(1, 1);
  const bool two = session.TwoHeaderRows();
  bill.sheet.fixedRows = two ? 2 : 1;
  body.row = body.col = 0;

  auto table = server.Open<IShowTable>(kShowTable);
  if (!table) return;
  bill.lookupIds.ClearColumns();
  body.columns.clear();
  body.formulas.formulas.clear();
  body.formulas.references.clear();
  const int32_t tableId = bill.type.tableId;
  // The body definition is stored under the head table id plus one: head table 10 has its body in
  // 11.
  auto answer = server.Ask(table, [&](IShowTable& t) { return t.GridHead(tableId + 1, 1); });
  if (!answer) return;
  if (auto head = PackedGrid::FromVariant(*answer)) {
    BillColumns read = ReadBillColumns(*head);
    if (head->Rows() > 0) bill.type.name = read.billName;
    body.columns = std::move(read.columns);
  }
  for (size_t i = 0; i < body.columns.size(); ++i) {
    const BillColumn& c = body.columns[i];
    body.formulas.formulas.push_back(c.formula);
    if (!c.formula.empty()) body.formulas.CollectFormulaRefs(c.formula);
    // Grid columns 0 and 1 hold the marker and the row number, so body column i sits in grid
    // column i + 2; the lookup ids use grid columns.
    if (c.IsLookup()) bill.lookupIds.AddColumn(static_cast<int>(i) + 2);
    if (c.discount == 1) body.hasDiscountColumn = true;
  }

  const int n = static_cast<int>(body.columns.size());
  // Heading rows plus one total row, and two columns more than the definition has: 3 body columns
  // under two heading rows give 3 rows by 5 columns.
  bill.sheet.Reset(two ? 3 : 2, n + 2);
  bill.sheet.widths[0] = kMarkerTwips;
  bill.sheet.widths[1] = kNumberTwips;
  bill.sheet.aligns[0] = 1;
  bill.sheet.aligns[1] = 4;
  bill.SetCell(0, 1, "序号");
  if (two) bill.SetCell(1, 1, "序号");
  for (int c = 2; c < n + 2; ++c) {
    const BillColumn& column = body.columns[c - 2];
    if (two) {
      bill.SetCell(0, c, column.groupCaption);
      bill.SetCell(1, c, column.caption);
    } else {
      bill.SetCell(0, c, column.caption);
    }
    bill.sheet.widths[c] = column.width * kTwipsPerPixel;
    bill.sheet.aligns[c] = column.ShownAlign();
  }
  bill.SetTotalCaption(bill.sheet.Rows() - 1);

  const int32_t zt = session.ZtId();
  // Without an account set there is no width file, and the widths of the definition stay.
  if (zt <= 0) return;
  std::error_code ignored;
  std::filesystem::create_directories(ColumnWidthFile::Folder(session.SoftPath(), zt), ignored);
  // Saved widths are matched by position. A negative entry keeps the defined width, columns beyond
  // the end of a shorter file keep theirs, and surplus entries are ignored.
  if (auto widths = ColumnWidthFile::Read(ColumnWidthFile::Path(session.SoftPath(), zt, tableId)))
    for (int c = 0; c < bill.sheet.Cols() && c < static_cast<int>(widths->size()); ++c)
      if ((*widths)[c] >= 0) bill.sheet.widths[c] = (*widths)[c];
}

// The old formulas are cleared only after the answer has been unpacked, so a failed call keeps
// them. Row r of the answer becomes the formula at index r, in the server's order.
void LoadBodyFormulas(BillState& bill, BillServer& server) {
  auto table = server.Open<IShowTable>(kShowTable);
  if (!table) return;
  const int32_t tableId = bill.type.tableId;
  auto answer = server.Ask(table, [&](IShowTable& t) { return t.FillFormula(tableId + 1); });
  if (!answer) return;
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;
  BillFormulas& formulas = bill.body.formulas;
  formulas.formulas.clear();
  for (int r = 0; r < grid->Rows(); ++r) formulas.formulas.push_back(grid->CellString(r, 0));
}

// Writes to the same path BuildBody reads. An error creating the folder is ignored because the
// write that follows then fails and tells the operator.
void SaveBodyColumnWidths(const BillState& bill, const BillSession& session,
                          const std::vector<int>& twips) {
  const int32_t zt = session.ZtId();
  if (zt <= 0) return;
  std::error_code ignored;
  std::filesystem::create_directories(ColumnWidthFile::Folder(session.SoftPath(), zt), ignored);
  if (!ColumnWidthFile::Write(ColumnWidthFile::Path(session.SoftPath(), zt, bill.type.tableId),
                              twips))
    Prompt("创建文件失败!", ui::MessageIcon::Error);
}

}  // namespace koval::client
