/*
 * Fetches a product's documents from the bill service and lays them out as a grid. The first
 * overload makes the call and passes on its answer, or nothing when it failed; the second builds
 * the heading, then adds rows while summing both quantities.
 */
#include "client/query/StockDetailModel.h"

#include <optional>

#include "client/widgets/SentNumber.h"
#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "server/base/MyClass.h"
#include "server/trees/IQueryBill.h"

namespace koval::client::query {

QueryGrid StockDetailGrid(const StockDetailInputs& inputs) {
  ServerAsk<IQueryBill> bills("Billcore.QueryBill", CreationFailure::Text("打开中间层组件失败!"));
  if (!bills) return StockDetailGrid(std::nullopt, inputs);
  const std::optional<Variant> answer = bills([&](IQueryBill& q) {
    return q.DWKC_ShowDanJu(inputs.tag, inputs.productId, inputs.start, inputs.end, inputs.storeId);
  });
  return StockDetailGrid(answer, inputs);
}

QueryGrid StockDetailGrid(const std::optional<Variant>& answer, const StockDetailInputs& inputs) {
  QueryGrid grid;
  grid.SetCols(3);
  grid.SetRows(1);
  grid.SetFixedCols(0);
  const char* heads[] = {"单号", "主数量", "辅数量"};
  const int widths[] = {60, 100, 100};
  for (int c = 0; c < 3; ++c) {
    grid.SetText(0, c, heads[c]);
    grid.SetColWidth(c, widths[c] * 15);
    grid.SetColAlignment(c, 4);
  }
  grid.SetMergeCol(0, true);
  // No answer, one that does not unpack and one without rows all end the same way: heading only,
  // no totals.
  auto rows = !answer ? std::nullopt : PackedGrid::FromVariant(*answer);
  if (!rows || rows->Rows() == 0) return grid;
  const MyClass number;
  double main = 0, aux = 0;
  for (int r = 0; r < rows->Rows(); ++r) {
    const std::optional<double> rowMain = SentNumber(rows->CellString(r, 1));
    // The second quantity is read only once the first proved a number, so a bad row is told once.
    const std::optional<double> rowAux = rowMain ? SentNumber(rows->CellString(r, 2)) : std::nullopt;
    if (!rowAux) {
      // Drops the rows already added, so a partial list never shows.
      grid.SetRows(1);
      return grid;
    }
    // Sums take the unrounded figures: with 2 decimals, 1.004 twice shows as 1.00 and 1.00 but
    // totals 2.01.
    main += *rowMain;
    aux += *rowAux;
    grid.AddItem(rows->CellString(r, 0) + "\t" +
                 number.FormatFigure(*rowMain, inputs.mainDecimals) + "\t" +
                 number.FormatFigure(*rowAux, inputs.auxDecimals));
  }
  // The service lists the documents only: the totals row is the dialog's own, so no document's
  // number is overwritten by the label.
  grid.AddItem("合 计\t" + number.FormatFigure(main, inputs.mainDecimals) + "\t" +
               number.FormatFigure(aux, inputs.auxDecimals));
  return grid;
}

}  // namespace koval::client::query
