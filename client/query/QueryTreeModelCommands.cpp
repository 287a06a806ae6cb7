// The tree query window's model: the grid commands (row highlight, sorting, the chart's and the
// stock detail's inputs, frozen columns), print, preview, export and the width files.
#include "client/query/LayoutFiles.h"
#include "client/query/QueryPrint.h"
#include "client/query/QueryTreeModel.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerObject.h"
#include "server/base/BillSetNumbers.h"

namespace koval::client::query {
namespace {

constexpr uint32_t kHighlight = Rgb(210, 230, 255);
constexpr uint32_t kWhite = Rgb(255, 255, 255);

}  // namespace

void QueryTreeModel::Highlight(bool detail, int row) {
  QueryGrid& grid = detail ? detail_ : summary_;
  int32_t& marked = detail ? m_nDetailMarkedRow : m_nSummaryMarkedRow;
  if (row < (TwoHeaderRows() ? 2 : 1) || row >= grid.Rows() || row == marked) return;
  // A row remembered from before a run may no longer exist.
  if (marked > 0 && marked < grid.Rows()) grid.SetRowColour(marked, 1, kWhite);
  grid.SetRowColour(row, 1, kHighlight);
  marked = row;
}

int QueryTreeModel::Sort(int col, bool ascending) {
  return SortTreeQueryGrid(ShownGrid(), columns_, col, ascending, TwoHeaderRows());
}

std::optional<QueryTreeModel::ChartInputs> QueryTreeModel::BeginChart(int col) {
  const ColumnEntry* column = columns_.OfGridColumn(col);
  if (col <= 1 || !column || column->chartType == 0) return std::nullopt;
  if (!CheckRight(session_, m_nRightQuery)) return std::nullopt;
  const bool two = TwoHeaderRows();
  ChartInputs chart;
  chart.rightId = m_nRightPrint;
  chart.title = m_strTitle + "－" + summary_.Text(0, col);
  if (two) chart.title += "·" + summary_.Text(1, col);
  chart.columnCaption = summary_.Text(two ? 1 : 0, col);
  chart.start = DateText(m_dtStart);
  chart.end = DateText(m_dtEnd);
  chart.id1 = m_nFirstHeadId;
  chart.detailTreeId = DetailTreeID();
  RebuildTreeIds();
  if (NothingMarked()) {
    AskForMarks();
    return std::nullopt;
  }
  chart.treeIds = m_strTreeIdList.substr(1, m_strTreeIdList.size() - 2);
  m_strCheckedIds = "," + m_strCheckedIds;
  chart.type = column->chartType;
  session_.WriteOperationLog("执行" + m_strTitle + "图表显示操作");
  return chart;
}

// A row of products: of the delivered stock-cost query, every row of the detail grid but its
// totals row (each shows one product of the tree's detail table); of another query, a row whose
// name joins several fields of an item by "\".
bool QueryTreeModel::IsItemRow(const QueryGrid& grid, int row) const {
  if (row < grid.FixedRows() || row >= grid.Rows()) return false;
  if (m_nTableID == billset::billstorage::kStockCostQuery && m_bShowingDetail)
    return row < grid.Rows() - 1 && grid.RowData(row) > 0;
  return row >= 2 && grid.Text(row, columns_.NameColumn()).find('\\') != std::string::npos;
}

std::optional<QueryTreeModel::StockInputs> QueryTreeModel::BeginStockDetail(int row,
                                                                            int col) const {
  const QueryGrid& grid = m_bShowingDetail ? detail_ : summary_;
  // Every figure has documents behind it, wherever the designer put its column; a text has none.
  if (!IsItemRow(grid, row) || !columns_.IsFigure(col) || col >= grid.Cols()) return std::nullopt;
  StockInputs stock;
  stock.caption = grid.Text(0, col);
  stock.product = grid.Text(row, columns_.NameColumn());
  stock.tag = col;
  // The row's own id, which a sort keeps with it.
  stock.productId = static_cast<int32_t>(grid.RowData(row));
  // The warehouse of the first head condition when it chooses one; else every warehouse (0).
  const HeadFieldList& heads = conditions_.Fields();
  stock.storeId =
      heads.Count() > 0 && heads.sourceTables[0] == billset::billstorage::kWarehouseTable
          ? conditions_.ChosenId(0)
          : 0;
  stock.start = DateText(m_dtStart);
  stock.end = DateText(m_dtEnd);
  const auto [main, aux] = StockDetailDecimals(columns_, col);
  stock.mainDecimals = main;
  stock.auxDecimals = aux;
  return stock;
}

std::optional<std::string> QueryTreeModel::SummaryTotal(std::string_view fieldName) const {
  const int col = columns_.GridColumnNamed(fieldName);
  if (col == 0) return std::nullopt;
  return summary_.Rows() > 0 && col < summary_.Cols() ? summary_.Text(summary_.Rows() - 1, col)
                                                      : std::string();
}

void QueryTreeModel::SetFixedColumns(int count) {
  m_nFixedCols = count;
  summary_.SetFixedCols(count);
  detail_.SetFixedCols(count);
}

PrintRequest QueryTreeModel::MakePrintRequest(int preview) const {
  const LayoutFiles files = LayoutFiles::Of(session_);
  TreePrintInput input;
  input.settingsPath = files.PrintSettings(m_nTableID);
  input.title = m_strTitle;
  input.summaryShown = !m_bShowingDetail;
  input.displayMode = m_nDisplayMode;
  input.twoHeaderRows = TwoHeaderRows();
  input.start = DateText(m_dtStart);
  input.end = DateText(m_dtEnd);
  // The head condition goes on the page of a tree query with detail, when its control exists.
  if (session_.CurrentModuleKind() == 8 && (conditions_.IsEdit(0) || conditions_.IsCombo(0)))
    input.conditions.emplace_back(conditions_.Label(0), conditions_.RowAt(0).text);
  input.extern_ = session_.Extern();
  input.preview = preview;
  input.ztId = files.ztId();
  input.doublePrint = m_strDoublePrint;
  input.doublePrintData = m_strDoublePrintData;
  return MakeTreePrintRequest(m_bShowingDetail ? detail_ : summary_, columns_, input);
}

void QueryTreeModel::OnPrint(int preview) {
  if (const std::optional<int> job = PrintChecks(session_, m_bPreview, m_nRightPrint,
                                                 std::string(kCreateServerFailed), preview))
    PrintGrid(*job);
}

void QueryTreeModel::OnPreview(int) {
  PreviewCommand(session_, m_bPreview, m_nRightPrint, std::string(kCreateServerFailed),
                 [this](int preview) { OnPrint(preview); });
}

void QueryTreeModel::PrintGrid(int preview) {
  if (summary_.Rows() == 0) {
    Prompt("没有打印数据!", ui::MessageIcon::Warning);
    m_bPreview = 0;
    return;
  }
  RunPrintJob(
      session_, m_nTableID, m_strTitle, preview, m_bPreview,
      [&] { return MakePrintRequest(preview); }, std::string(kCreateServerFailed));
}

bool QueryTreeModel::MayExport() const {
  return CheckRight(session_, m_nRightExport);
}

bool QueryTreeModel::OnExport(const std::string& path) {
  const QueryGrid& grid = m_bShowingDetail ? detail_ : summary_;
  return ExportGrid(session_, path, m_strTitle, DateText(m_dtStart), DateText(m_dtEnd),
                    QueryGridRows(grid), 1, false);
}

void QueryTreeModel::SaveColumnWidths(const std::vector<int>& summaryWidths,
                                      const std::vector<int>& detailWidths) {
  const LayoutFiles files = LayoutFiles::Of(session_);
  if (files.ztId() <= 0) return;
  EnsureFolder(files.Folder());
  if (SaveWidthFile(files.WidthFile(files.Name(m_nTableID)), summaryWidths, "创建文件失败!"))
    SaveWidthFile(files.WidthFile(files.Name(m_nTableID, "-detail")), detailWidths,
                  "创建文件失败!");
}

}  // namespace koval::client::query
