#include "client/query/TreeQueryGrids.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "client/widgets/ColumnAlignment.h"
#include "common/FieldRoles.h"
#include "common/TabRowText.h"
#include "platform/text/Figure.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/SentFigure.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"

namespace koval::client::query {
namespace {

constexpr uint32_t kMarkedRow = Rgb(210, 230, 255);

struct AnswerRow {
  int32_t id = 0;
  int32_t detail = 0;
  int32_t level = 0;
  std::vector<std::string> cells;  // the values of grid columns 2 on

  std::string Values() const {
    std::string values;
    for (const std::string& cell : cells) values += "\t" + cell;
    return values;
  }
  std::string Name() const { return cells.empty() ? std::string() : cells.front(); }
};

std::vector<AnswerRow> ReadAnswer(const std::string& answer, int gridCols) {
  std::vector<AnswerRow> rows;
  for (const auto& cells : TabRowReader::ReadAll(answer, gridCols + 1)) {
    AnswerRow row;
    row.id = text::LeadingInt(cells[0]);
    row.detail = text::LeadingInt(cells[1]);
    row.level = text::LeadingInt(cells[2]);
    row.cells.assign(cells.begin() + std::min<size_t>(3, cells.size()), cells.end());
    rows.push_back(std::move(row));
  }
  return rows;
}

bool Marked(const std::string& checkedIds, int32_t id) {
  return checkedIds.find("," + std::to_string(id) + ",") != std::string::npos;
}

// Whether a row of the answer shows: the last (the totals) always, the others when their id is
// marked or the category tree is a flat list.
bool Shown(const std::vector<AnswerRow>& rows, size_t i, const TreeRunOptions& options) {
  return i + 1 == rows.size() || options.flatList || Marked(options.checkedIds, rows[i].id);
}

// A cell as a number: empty reads 0; nullopt when it holds anything but a number.
std::optional<double> NumberIn(const std::string& cell) {
  return text::ReadSentFigure(MyClass().RemoveCommas(cell));
}

std::string Printed(const char* format, double value) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// A sum written as the server writes the reals of a run over marked categories: blank at zero,
// whole for an integer column, with separators and the column's decimals when it asks for them.
std::string SumCell(double value, const ColumnEntry* column) {
  if (std::fabs(value) <= 1e-8) return {};
  const MyClass helper;
  const bool separated = column && column->separator != 0;
  if (column && column->type == 2) {
    const std::string whole = Printed("%.0f", value);
    return separated ? helper.FormatInteger(whole) : whole;
  }
  if (!separated || !column || column->type != 3) return text::RoundMoneyText(value, 8);
  const std::string text = helper.FormatFigure(value, column->decimals);
  return std::fabs(text::ShownFigure(text)) < 1e-8 ? "" : text;
}

// The server sums its totals row over every category, marked or not. When rows were left out
// for not being marked, the totals are summed anew over the rows that show and that `counts`
// takes (the nodes holding items of a summary, every item of a detail); the label stays.
template <typename Counts>
void SumShownIntoTotals(std::vector<AnswerRow>& rows, const TreeQueryColumns& columns,
                        const TreeRunOptions& options, Counts counts) {
  if (rows.empty()) return;
  bool left = false;
  for (size_t i = 0; i + 1 < rows.size(); ++i) left = left || !Shown(rows, i, options);
  if (!left) return;
  AnswerRow& totals = rows.back();
  for (size_t c = 0; c < totals.cells.size(); ++c) {
    if (!NumberIn(totals.cells[c])) continue;
    double sum = 0;
    for (size_t i = 0; i + 1 < rows.size(); ++i)
      if (Shown(rows, i, options) && counts(rows[i]) && c < rows[i].cells.size())
        sum += NumberIn(rows[i].cells[c]).value_or(0);
    totals.cells[c] = SumCell(sum, columns.OfGridColumn(static_cast<int>(c) + 2));
  }
}

void EmptyColumn1OfLastRow(QueryGrid& grid) {
  if (grid.Rows() > grid.FixedRows()) grid.SetText(grid.Rows() - 1, 1, "");
}

// A rate (IsRateFormula): added up into a node it means nothing.
bool IsRate(const ColumnEntry* column) {
  return column && fieldrole::IsRateFormula(column->formula);
}

}  // namespace

TreeQueryColumns ReadTreeQueryColumns(const Variant& gridHead) {
  TreeQueryColumns result;
  result.columns = ReadGridHead(gridHead);
  if (!result.columns.empty()) result.treeTableId = result.columns.back().treeId;
  return result;
}

void LayOutTreeQueryGrids(QueryGrid& summary, QueryGrid& detail, const TreeQueryColumns& columns,
                          bool twoHeaderRows) {
  const int n = static_cast<int>(columns.columns.size());
  for (QueryGrid* grid : {&summary, &detail}) {
    *grid = QueryGrid();
    grid->SetCols(n + 2);
    if (twoHeaderRows) {
      grid->SetRows(3);
      grid->SetColWidth(0, 300);
      grid->SetColWidth(1, 600);
      grid->SetText(0, 1, "序号");
      grid->SetText(1, 1, "序号");
      grid->SetMergeCol(1, true);
      grid->SetFixedRows(2);
    } else {
      grid->SetRows(2);
      grid->SetColWidth(0, 300);
      grid->SetColWidth(1, 900);
      grid->SetText(0, 1, "序号");
      grid->SetColAlignment(1, 4);
      grid->SetMergeCol(0, true);
      grid->SetFixedRows(1);
    }
    grid->SetFixedCols(1);
    for (int c = 2; c < n + 2; ++c) {
      const ColumnEntry& column = columns.columns[c - 2];
      grid->SetText(twoHeaderRows ? 1 : 0, c, column.caption);
      if (twoHeaderRows) grid->SetText(0, c, column.upperCaption);
      grid->SetColAlignment(c, ColumnAlignment(column.type, column.sourceTable, column.align));
      grid->SetColWidth(c, 15 * column.width);
      grid->SetMergeCol(c, true);
    }
  }
  if (!columns.columns.empty()) {
    const int last = summary.Rows() - 1;
    if (columns.columns.front().total == 1)
      summary.SetText(last, 1, "合 计");
    else
      summary.SetText(last, 2, "合    计");
  }
}

void PadOddRows(QueryGrid& grid) {
  // Every data row, the first one under a single heading row too: else it and the total row
  // under it, both unpadded, merge where they hold the same figure.
  for (int r = grid.Rows() - 1; r >= grid.FixedRows(); --r)
    if (r % 2 == 1)
      for (int c = 0; c < grid.Cols(); ++c)
        grid.SetText(r, c, PadForAlignment(grid.Text(r, c), grid.ColAlignment(c)));
}

int FillTreeQuerySummary(QueryGrid& grid, const TreeQueryColumns& columns,
                         const std::string& answer, const TreeRunOptions& options) {
  grid.SetRows(grid.FixedRows());
  std::vector<AnswerRow> rows = ReadAnswer(answer, grid.Cols());
  // The nodes holding items, as the server's totals take them; in every display mode.
  SumShownIntoTotals(rows, columns, options, [](const AnswerRow& row) { return row.detail == 1; });
  int current = 0, shown = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const AnswerRow& row = rows[i];
    const bool last = i + 1 == rows.size();
    if (!Shown(rows, i, options)) continue;
    if (options.displayMode == 1 && row.level != 1) continue;
    if (options.displayMode == 2 && row.detail == 0 && !last) continue;
    grid.AddItem(" \t" + std::to_string(++shown) + row.Values());
    const int added = grid.Rows() - 1;
    grid.SetRowData(added, row.id);
    const bool named = row.Name().find('\\') != std::string::npos;
    if ((options.displayMode == 0 && (row.detail == 0 || !named)) || options.displayMode == 1 ||
        (options.displayMode == 2 && !named))
      current = added;
  }
  EmptyColumn1OfLastRow(grid);

  const int name = columns.NameColumn();
  if (options.moduleKind != 9)
    for (int c = 2; c < grid.Cols(); ++c) {
      const ColumnEntry* column = columns.OfGridColumn(c);
      if (!column || column->total == 1 || (column->type != 2 && column->type != 3)) continue;
      if (!IsRate(column)) continue;
      for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        if (grid.Text(r, name).find('\\') == std::string::npos && grid.RowData(r) % 10000 == 0)
          grid.SetText(r, c, "");
    }
  PadOddRows(grid);
  if (options.moduleKind == 9 && grid.Rows() == grid.FixedRows() + 1 &&
      grid.Text(grid.Rows() - 1, name).find("合") != std::string::npos)
    for (int c = 2; c < grid.Cols(); ++c)
      if (c != name) grid.SetText(grid.Rows() - 1, c, "");
  return current;
}

int FillTreeQueryDetail(QueryGrid& grid, const TreeQueryColumns& columns, const std::string& answer,
                        const TreeRunOptions& options) {
  grid.SetRows(grid.FixedRows());
  std::vector<AnswerRow> rows = ReadAnswer(answer, grid.Cols());
  SumShownIntoTotals(rows, columns, options, [](const AnswerRow&) { return true; });
  int totals = 0, shown = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const AnswerRow& row = rows[i];
    if (!Shown(rows, i, options)) continue;
    grid.AddItem(" \t" + std::to_string(++shown) + row.Values());
    const int added = grid.Rows() - 1;
    grid.SetRowData(added, row.id);
    if (row.detail == 0) {
      totals = added;
      grid.SetRowColour(added, 1, kMarkedRow);
    }
  }
  EmptyColumn1OfLastRow(grid);
  if (grid.Rows() > grid.FixedRows()) {
    const int last = grid.Rows() - 1;
    for (int c = 2; c < grid.Cols(); ++c) {
      const ColumnEntry* column = columns.OfGridColumn(c);
      if (c == columns.NameColumn() || (column && column->total == 1) || IsRate(column)) continue;
      grid.SetText(last, c, "");
    }
  }
  PadOddRows(grid);
  return totals;
}

int SortTreeQueryGrid(QueryGrid& grid, const TreeQueryColumns& columns, int col, bool ascending,
                      bool twoHeaderRows) {
  const int f = twoHeaderRows ? 2 : 1;
  if (grid.Rows() - f <= 1) return 1;
  if (!ascending && (col < 2 || col == columns.NameColumn())) return 0;
  const ColumnEntry* column = columns.OfGridColumn(col);
  const bool numeric = column && (column->type == 2 || column->type == 3);
  // Without number keys there is nothing to order by: the grid stays as it is.
  if (!numeric) return 1;

  struct Line {
    std::vector<std::string> cells;
    double key;
    int64_t rowData;
  };
  std::vector<Line> lines;
  std::vector<std::string> totals;
  for (int r = f; r < grid.Rows(); ++r) {
    std::vector<std::string> cells = grid.Row(r);
    cells[0].clear();
    cells[1].clear();
    if (r == grid.Rows() - 1) {
      totals = std::move(cells);
      break;
    }
    // A shown text: a column of words sorts as nought.
    const double key = text::ShownFigure(grid.Text(r, col));
    lines.push_back({std::move(cells), key, grid.RowData(r)});
  }
  // Bubble passes: equal keys keep their order (and come out reversed when descending).
  for (size_t pass = 1; pass < lines.size(); ++pass)
    for (size_t k = 1; k < lines.size(); ++k)
      if (lines[k].key < lines[k - 1].key) std::swap(lines[k], lines[k - 1]);
  if (!ascending) std::reverse(lines.begin(), lines.end());

  grid.SetRows(f);
  auto add = [&](const std::vector<std::string>& cells) {
    grid.SetRows(grid.Rows() + 1);
    for (int c = 0; c < grid.Cols() && c < static_cast<int>(cells.size()); ++c)
      grid.SetText(grid.Rows() - 1, c, cells[c]);
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    add(lines[i].cells);
    grid.SetText(grid.Rows() - 1, 1, std::to_string(grid.Rows() - f));
    grid.SetRowData(grid.Rows() - 1, lines[i].rowData);
  }
  add(totals);
  // A name stays as the server wrote it, indent and all.
  const int name = columns.NameColumn();
  for (int r = grid.Rows() - 1; r >= f; --r)
    for (int c = 2; c < grid.Cols(); ++c) {
      if (c == name) continue;
      std::string cell(text::Trim(grid.Text(r, c)));
      if (r % 2 == 1) cell = PadForAlignment(std::move(cell), grid.ColAlignment(c));
      grid.SetText(r, c, std::move(cell));
    }
  return 1;
}

int TreeQueryColumns::GridColumnNamed(std::string_view name) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (text::Trim(columns[i].caption) == text::Trim(name)) return static_cast<int>(i) + 2;
  return 0;
}

int TreeQueryColumns::NameColumn() const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].sourceField != 0) return static_cast<int>(i) + 2;
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].type == 1) return static_cast<int>(i) + 2;
  return 2;
}

bool TreeQueryColumns::IsFigure(int col) const {
  const ColumnEntry* column = OfGridColumn(col);
  return column && (column->type == 2 || column->type == 3);
}

std::pair<int, int> StockDetailDecimals(const TreeQueryColumns& columns, int col) {
  std::vector<const ColumnEntry*> figures;
  size_t at = 0;
  for (int c = 2; c < static_cast<int>(columns.columns.size()) + 2; ++c)
    if (columns.IsFigure(c)) {
      if (c == col) at = figures.size();
      figures.push_back(columns.OfGridColumn(c));
    }
  if (figures.empty() || !columns.IsFigure(col)) return {2, 2};
  // The first of a pair is the main quantity's; the last figure, without a pair, serves for both.
  const size_t main = at - at % 2;
  const int mainDecimals = figures[main]->decimals;
  return {mainDecimals, main + 1 < figures.size() ? figures[main + 1]->decimals : mainDecimals};
}

PrintRequest MakeTreePrintRequest(const QueryGrid& grid, const TreeQueryColumns& columns,
                                  const TreePrintInput& input) {
  PrintRequest request;
  request.settings = input.settingsPath + " -2";
  request.title = input.title;
  if (input.summaryShown && input.displayMode == 1) request.title += "-总账";
  if (input.summaryShown && input.displayMode == 2) request.title += "-明细账";
  request.TakeGrid(QueryGridRows(grid), input.twoHeaderRows ? 1 : 0, 1);
  request.aligns = "4";
  for (const ColumnEntry& column : columns.columns)
    request.aligns += "," + std::to_string(column.align);
  request.SetPeriodHeader(input.start, input.end, input.conditions);
  request.extern_ = input.extern_;
  request.preview = input.preview;
  request.ztId = input.ztId;
  request.doubleHeadNames = input.doublePrint;
  request.doubleHeadColumns = input.doublePrintData;
  return request;
}

}  // namespace koval::client::query
