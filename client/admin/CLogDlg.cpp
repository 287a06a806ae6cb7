/*
 * Shows the operation log in a grid whose rows mirror the model's lines: grid row r is model line
 * r - 1, and row 0 holds the headings. A query rebuilds the grid through ShowRows, scrolling to
 * the end appends the next page through AddRows, and a change of marks repaints rows through
 * ShowMark. The model is asked first and the grid drawn from it afterwards. Rows may only be
 * appended at the end or rebuilt from the top, since sorting or removing single grid rows would
 * break the pairing that marking relies on.
 */
#include "client/admin/CLogDlg.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QScrollBar>
#include <functional>

#include "client/admin/AdminGrid.h"
#include "client/admin/CSearchOptionDlg.h"
#include "client/admin/RunProgress.h"
#include "client/admin/WaitCursor.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/ColumnAlignment.h"
#include "client/widgets/InPlaceEditor.h"
#include "client/widgets/RefusedTyping.h"

namespace koval::client {
namespace {

constexpr int kOperateColumn = 2;
// Also the last column: ShowMark colours columns 1 to 5, so a column added behind this one would
// stay uncoloured.
constexpr int kMarkColumn = 5;
const QColor kMarkedBack(210, 230, 255);

ModuleWindowRegistration CLogDlgRegistration(SystemWindow::Log,
                                             [](QWidget* parent) { return new CLogDlg(parent); });

}  // namespace

CLogDlg::CLogDlg(QWidget* parent)
    : SystemPanel(QStringLiteral("操作日志"), parent),
      Grid(new CTamselGrid(this)),
      QueryButton(new CXPButton(QStringLiteral("查询(&Q)"), this)),
      ConditionsButton(new CXPButton(QStringLiteral("条件(&T)"), this)),
      DeleteButton(new CXPButton(QStringLiteral("删除(&D)"), this)),
      MarkButton(new CXPButton(QStringLiteral("选择(&L)"), this)),
      ExitButton(new CXPButton(QStringLiteral("退出"), this)),
      RefreshButton(new CXPButton(QStringLiteral("刷新(&X)"), this)),
      ExportButton(new CXPButton(QStringLiteral("导出"), this)),
      PreviewButton(new CXPButton(QStringLiteral("预览"), this)),
      PrintButton(new CXPButton(QStringLiteral("打印"), this)),
      Frame(new QGroupBox(QStringLiteral("日志列表"), this)) {
  Frame->lower();
  Grid->setAccessibleName(Frame->title());
  // Hiding takes these buttons off the window only. Printing, preview, refresh and export stay
  // reachable through HandleCommand, which calls the same handlers.
  for (CXPButton* hidden : {ExitButton, RefreshButton, ExportButton, PreviewButton, PrintButton})
    hidden->hide();
  // The filter lets the panel see the grid's key presses before the grid acts on them.
  Grid->installEventFilter(this);
  // The lines are only looked at and marked.
  RefuseTypingOn(*Grid);
  connect(QueryButton, &QPushButton::clicked, this, &CLogDlg::OnQuery);
  connect(ConditionsButton, &QPushButton::clicked, this, &CLogDlg::OnConditions);
  connect(DeleteButton, &QPushButton::clicked, this, &CLogDlg::OnDelete);
  connect(MarkButton, &QPushButton::clicked, this, &CLogDlg::OnMarkAll);
  connect(RefreshButton, &QPushButton::clicked, this, &CLogDlg::OnRefresh);
  connect(ExportButton, &QPushButton::clicked, this, &CLogDlg::OnExport);
  connect(PreviewButton, &QPushButton::clicked, this, [this] { OnPreview(0); });
  // The lambda passes a fixed 0. Connected directly, OnPrint would get the button's checked flag
  // as its preview argument.
  connect(PrintButton, &QPushButton::clicked, this, [this] { OnPrint(0); });
  connect(Grid, &QTableWidget::cellClicked, this, [this] { OnGridClick(); });
  connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &CLogDlg::ShowMoreAtTheEnd);
  // Runs last, when the widgets it sets up exist.
  OnInitDialog();
}

// True tells the caller that the command was carried out here; a command mapped to Other gives
// false and changes nothing.
bool CLogDlg::HandleCommand(int commandId) {
  switch (PanelCommandOf(commandId)) {
    case PanelCommand::Print:
      OnPrint(0);
      return true;
    case PanelCommand::Preview:
      OnPreview(0);
      return true;
    case PanelCommand::Refresh:
      OnRefresh();
      return true;
    case PanelCommand::Export:
      OnExport();
      return true;
    case PanelCommand::Other:
      break;
  }
  return false;
}

void CLogDlg::OnInitDialog() {
  SetClientToolTip(QueryButton, QStringLiteral("查询日志"), QStringLiteral("查询日志"));
  SetClientToolTip(ConditionsButton, QStringLiteral("选择条件"), QStringLiteral("选择条件"));
  SetClientToolTip(DeleteButton, QStringLiteral("删除日志"), QStringLiteral("删除日志"));
  SetClientToolTip(MarkButton, QStringLiteral("全部选择"), QStringLiteral("全部选择"));
  SetClientToolTip(ExitButton, QStringLiteral("退出日志"), QStringLiteral("退出日志"));
  // The indices 0 to 5 are not checked, so the model has to supply at least six headings.
  const std::vector<std::string>& h = LogModel::Headings();
  const auto text = ColumnAlignment(ColumnShows::Text);
  SetUpGrid(*Grid, {{h[0].c_str(), 600},
                    {h[1].c_str(), 1050, text},
                    {h[2].c_str(), 2400, text},
                    {h[3].c_str(), 2400},
                    {h[4].c_str(), 1200, text},
                    {h[5].c_str(), 1200}});
  Grid->SetMergeCol(0, true);
  // Long action texts give up room, so the workstation and the marks stay in view.
  SetYieldingColumn(*Grid, kOperateColumn);
  model_.OnInitDialog();
}

void CLogDlg::ShowRows() {
  Grid->SetRedraw(false);
  Grid->SetRows(1);
  AddRows();
  Grid->SetRedraw(true);
  // A new list starts at its first line: one left at its end would never be scrolled on to its
  // next page.
  Grid->scrollToTop();
}

void CLogDlg::AddRows() {
  const std::vector<LogModel::Row>& rows = model_.Rows();
  // The grid's own row count tells where to go on. With the heading and 50 lines shown, Rows() is
  // 51 and i starts at 50, the first line not on the grid yet; with the heading alone it starts at
  // 0.
  for (size_t i = static_cast<size_t>(Grid->Rows() - 1); i < rows.size(); ++i) {
    const int row = Grid->Rows();
    const LogLine& line = rows[i].line;
    // The number is put in first and the four texts together in one call, so a "%4" inside a log
    // text is kept as text and not taken for a placeholder. The tabs separate the columns, and the
    // closing blank fills the mark column until ShowMark writes it.
    Grid->AddItem(
        QStringLiteral("%1\t%2\t%3\t%4\t%5\t ")
            .arg(row)
            .arg(QString::fromStdString(line.operatorName), QString::fromStdString(line.operate),
                 QString::fromStdString(line.date), QString::fromStdString(line.computerName)),
        row);
    Grid->SetRowData(row, line.id);
    Grid->SetRowHeight(row, Twips(300));
    ShowMark(row);
  }
  FitColumns(*Grid);
}

void CLogDlg::ShowMoreAtTheEnd(int scrolledTo) {
  // The list grows by a page whenever it is scrolled to its end; a grid cut back to its heading
  // row (a new query) scrolls nowhere.
  const int end = Grid->verticalScrollBar()->maximum();
  // Appending moves the end further down, so one arrival there fetches one page. If the bar stands
  // at 40 of 40 and the new rows raise the maximum to 90, the next page waits until 90 is reached.
  if (end == 0 || scrolledTo < end || model_.Complete()) return;
  if (!model_.FetchMore()) return;
  Grid->SetRedraw(false);
  AddRows();
  Grid->SetRedraw(true);
}

// Needs a row from 1 up to the number of model lines, as the index is not checked. Column 0 with
// the line number keeps its colour.
void CLogDlg::ShowMark(int row) {
  const bool marked = model_.Rows()[row - 1].marked;
  Grid->SetTextMatrix(row, kMarkColumn, marked ? QStringLiteral("√") : QStringLiteral(" "));
  for (int col = 1; col <= kMarkColumn; ++col)
    Grid->SetCellBackColor(row, col, marked ? kMarkedBack : QColor(Qt::white));
}

// When the model answers false, the grid keeps the list it had.
void CLogDlg::OnQuery() {
  WaitCursor cursor;
  if (model_.OnQuery()) ShowRows();
}

void CLogDlg::OnRefresh() {
  WaitCursor cursor;
  if (model_.OnRefresh()) ShowRows();
}

void CLogDlg::OnConditions() {
  if (!model_.MayQuery()) return;
  CSearchOptionDlg options(this);
  if (options.exec() != QDialog::Accepted) return;
  // Created only after the dialog has closed, so the wait cursor does not show while the operator
  // is still choosing conditions.
  WaitCursor cursor;
  model_.SetConditions(options.Record);
  ShowRows();
}

// Reads the sign that ShowMark wrote, not the model, so both have to use the same character and a
// mark counts here only once it is drawn.
bool CLogDlg::IsMarked(int row) const {
  return Grid->TextMatrix(row, kMarkColumn) == QStringLiteral("√");
}

void CLogDlg::OnGridClick() {
  const int row = Grid->Row();
  // Keeps out the heading row and the case of no current row; without it, row 0 would ask the
  // model for line -1.
  if (row < 1 || row >= Grid->Rows()) return;
  model_.ToggleMark(row - 1);
  ShowMark(row);
}

void CLogDlg::OnMarkAll() {
  if (!model_.OnMarkAll()) return;
  for (int row = 1; row < Grid->Rows(); ++row) ShowMark(row);
}

// Redraws whatever the outcome, so the grid matches the lines the model holds afterwards.
void CLogDlg::OnDelete() {
  WaitCursor cursor;
  // The list is read again after any deletion attempt that reached the service.
  model_.OnDelete();
  ShowRows();
}

// LogGridStep works out the target cell from the current cell and the grid's size; without a move
// the current cell stays.
void CLogDlg::OnGridKeyDown(int key) {
  const CellStep step = LogGridStep(GridKeyOf(key), Grid->Row(), Grid->Col(), Grid->Rows(),
                                    Grid->Cols(), Grid->FixedRows(), Grid->FixedCols());
  if (!step.moves) return;
  Grid->SetRedraw(false);
  Grid->SetCurrent(step.row, step.col);
  Grid->SetRedraw(true);
}

bool CLogDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (GridKeyOf(key) != GridKey::Other) {
      OnGridKeyDown(key);
      // Swallows the key, or the grid would handle it as well and could move the cell a second
      // time.
      return true;
    }
  }
  return SystemPanel::eventFilter(watched, event);
}

void CLogDlg::OnExport() {
  // Checked before the file dialog opens, so nobody picks a file for an export that is then turned
  // down.
  if (!model_.MayExport()) return;
  std::optional<std::string> path = ChooseExportFile(this);
  if (!path) return;
  RunProgress progress(this, QStringLiteral("导出"), QStringLiteral("正在导出操作日志..."),
                       LogModel::kAskAbove);
  // std::ref hands over this very progress object instead of a copy; it lives until the handler
  // returns, which covers the whole export.
  model_.Export(*path, std::ref(progress));
}

void CLogDlg::OnPreview(int) {
  RunProgress progress(this, QStringLiteral("预览"), QStringLiteral("正在读取操作日志..."),
                       LogModel::kAskAbove);
  model_.OnPreview(std::ref(progress));
}

void CLogDlg::OnPrint(int preview) {
  RunProgress progress(this, QStringLiteral("打印"), QStringLiteral("正在读取操作日志..."),
                       LogModel::kAskAbove);
  model_.OnPrint(preview, std::ref(progress));
}

void CLogDlg::resizeEvent(QResizeEvent* event) {
  SystemPanel::resizeEvent(event);
  PlaceList(*Grid, *Frame,
            {{QueryButton, 65}, {ConditionsButton, 135}, {MarkButton, 205}, {DeleteButton, 275}});
}

}  // namespace koval::client
