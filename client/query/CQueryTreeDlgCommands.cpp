// The tree query window's category tree, its print and export, and its grid commands: sorting,
// the comparison chart, stock detail, frozen columns and the row highlight.
#include <QDate>
#include <QMenu>
#include <QMouseEvent>

#include "client/query/CKcMingXiDlg.h"
#include "client/query/CMyPictureDlg.h"
#include "client/query/CQueryTreeDlg.h"
#include "client/query/CSetFixColDlg.h"
#include "client/query/GridDisplay.h"
#include "client/query/LayoutFiles.h"
#include "client/query/OtherWindows.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "client/shell/WaitingProgram.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

constexpr uint32_t kHighlight = query::Rgb(210, 230, 255);
constexpr uint32_t kWhite = query::Rgb(255, 255, 255);
// The mark image is the 16 pixels left of an item's text.
constexpr int kMarkWidth = 16;

std::string DateOf(const QDate& date) {
  return query::DateText(date.year(), date.month(), date.day());
}

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

void CQueryTreeDlg::LoadCategoryTree() {
  m_nSummaryMarkedRow = m_nDetailMarkedRow = 0;
  auto tree = CreateServerObject<ITree>("Billcore.Tree");
  if (!tree) return;
  if (!m_categories.Load(tree->ShowTreeDlgNew(m_nTreeTableID, 2, m_nTableID, 0))) return;
  if (m_categories.FlatList()) {
    m_nTreeDetailFlag = -2;
    if (m_head.label) m_head.label->hide();
    if (m_head.combo) m_head.combo->hide();
  }
  m_btnPick->setVisible(m_categories.Count() > 1);
  RefreshTree();
  m_tree->expandItem(treeItems_.front());
  m_tree->setCurrentItem(treeItems_.front());
}

void CQueryTreeDlg::RefreshTree() {
  const bool building = static_cast<int>(treeItems_.size()) != m_categories.Count();
  if (building) {
    m_tree->clear();
    treeItems_.assign(m_categories.Count(), nullptr);
    for (int item : m_categories.DisplayOrder()) {
      const int parent = m_categories.Parent(item);
      treeItems_[item] =
          parent < 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(treeItems_[parent]);
      treeItems_[item]->setData(0, Qt::UserRole, item);
    }
  }
  for (int item = 0; item < m_categories.Count(); ++item) {
    treeItems_[item]->setText(0, Q(m_categories.Text(item)));
    treeItems_[item]->setCheckState(0, m_categories.IsMarked(item) ? Qt::Checked : Qt::Unchecked);
  }
}

bool CQueryTreeDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_tree->viewport() &&
      (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QTreeWidgetItem* hit = m_tree->itemAt(mouse->position().toPoint());
    if (hit) {
      const QRect rect = m_tree->visualItemRect(hit);
      const int x = mouse->position().toPoint().x();
      // The check indicator stands where the original drew its mark image.
      const bool onMark = x >= rect.left() && x <= rect.left() + kMarkWidth + 8;
      const int item = hit->data(0, Qt::UserRole).toInt();
      if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
          onMark) {
        OnTreeMarkClicked(item);
        return true;
      }
      if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton &&
          onMark) {
        m_tree->setCurrentItem(hit);
        OnTreeRightMarkClicked(item);
        return true;
      }
    }
  }
  return CModuleWindow::eventFilter(watched, event);
}

void CQueryTreeDlg::OnTreeMarkClicked(int item) {
  if (m_categories.ClickMark(item)) RefreshTree();
}

void CQueryTreeDlg::OnTreeRightMarkClicked(int item) {
  m_categories.RightClickMark(item);
  RefreshTree();
}

void CQueryTreeDlg::OnTreeSelChanged() {
  QTreeWidgetItem* selected = m_tree->currentItem();
  if (!selected) return;
  const int item = selected->data(0, Qt::UserRole).toInt();
  if (m_heads.chosenIds.empty()) {
    m_heads.chosenIds.push_back(0);
    m_heads.chosenDetail.push_back(item == query::CategoryTree::kRoot ? 1 : 0);
  }
  if (item == query::CategoryTree::kRoot) return;
  if (theApp.CurrentModuleKind != 9) return;
  if (m_heads.Count() > 0 && m_heads.sourceTables[0] != m_nTreeTableID) return;
  m_heads.chosenIds[0] = m_categories.Node(item).nodeId;
  m_heads.chosenDetail[0] = 1;
}

void CQueryTreeDlg::OnPickCategories() {
  if (m_nTreeDetailFlag == -2) return;
  const int32_t table = m_nTreeTableID + (theApp.CurrentModuleKind == 8 ? 1 : 0);
  auto picked = query::PickItems(this, table, m_nTableID);
  if (!picked) return;
  m_categories.MarkPicked(*picked, theApp.CurrentModuleKind == 9);
  RefreshTree();
  if (!treeItems_.empty()) m_tree->setCurrentItem(treeItems_.front());
}

query::PrintRequest CQueryTreeDlg::MakePrintRequest(int preview) const {
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  query::TreePrintInput input;
  input.settingsPath = files.PrintSettings(m_nTableID);
  input.title = m_strTitle;
  input.summaryShown = !m_gridSummary->isHidden();
  input.displayMode = m_nDisplayMode;
  input.twoHeaderRows = theApp.TwoHeaderRows != 0;
  input.start = DateOf(m_dtStart->date());
  input.end = DateOf(m_dtEnd->date());
  if (theApp.CurrentModuleKind == 8) {
    const std::string label = m_head.label ? m_head.label->text().toStdString() : std::string();
    if (m_head.edit) input.conditions.emplace_back(label, m_head.edit->text().toStdString());
    if (m_head.combo)
      input.conditions.emplace_back(label, m_head.combo->currentText().toStdString());
  }
  input.extern_ = query::SessionExtern();
  input.preview = preview;
  input.ztId = files.ztId();
  input.doublePrint = m_strDoublePrint;
  input.doublePrintData = m_strDoublePrintData;
  return query::MakeTreePrintRequest(input.summaryShown ? m_summary : m_detail, m_columns, input);
}

void CQueryTreeDlg::OnPrint(int preview) {
  if (const std::string refusal = query::EditStateRefusal(theApp.EditState, "打印");
      !refusal.empty()) {
    Prompt(refusal, ui::MessageIcon::Warning);
    return;
  }
  if (m_bPreview != 1) preview = 0;
  if (!query::CheckRight(m_nRightPrint)) {
    m_bPreview = 0;
    return;
  }
  PrintGrid(preview);
}

void CQueryTreeDlg::OnPreview(int) {
  if (const std::string refusal = query::EditStateRefusal(theApp.EditState, "预览");
      !refusal.empty()) {
    Prompt(refusal, ui::MessageIcon::Warning);
    return;
  }
  m_bPreview = 1;
  if (!query::CheckRight(m_nRightPrint)) return;
  OnPrint(1);
}

void CQueryTreeDlg::PrintGrid(int preview) {
  if (m_summary.Rows() == 0) {
    Prompt("没有打印数据!", ui::MessageIcon::Warning);
    m_bPreview = 0;
    return;
  }
  WaitingProgram waiting("装载数据");
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  query::EnsureFolder(files.Folder());
  const std::string settings = files.PrintSettings(m_nTableID);
  if (!query::WriteFile(settings, "")) {
    waiting.End();
    Prompt(settings + "\nopen file failed.", ui::MessageIcon::Warning);
    m_bPreview = 0;
    return;
  }
  const query::PrintRequest request = MakePrintRequest(preview);
  waiting.End();
  if (query::SendPrintRequest(request, std::string(kCreateServerFailed)))
    theApp.WriteOperationLog((preview ? "执行预览" : "执行打印") + m_strTitle + "操作", 1);
  m_bPreview = 0;
}

void CQueryTreeDlg::OnExport() {
  if (!query::CheckRight(m_nRightExport)) return;
  const std::string path = query::AskExportPath(this);
  if (path.empty()) return;
  const query::QueryGrid& grid = m_gridSummary->isHidden() ? m_detail : m_summary;
  query::WriteExport(path,
                     query::ExportText(m_strTitle, DateOf(m_dtStart->date()),
                                       DateOf(m_dtEnd->date()), grid.Lines(0, 1)),
                     m_strTitle, false);
}

void CQueryTreeDlg::SaveColumnWidths() {
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  if (files.ztId() <= 0) return;
  query::EnsureFolder(files.Folder());
  if (!query::WriteFile(files.WidthFile(files.Name(m_nTableID)),
                        query::WriteItems(query::ViewWidths(*m_gridSummary)))) {
    Prompt("创建文件失败!", ui::MessageIcon::Error);
    return;
  }
  SaveDetailColumnWidths();
}

void CQueryTreeDlg::SaveDetailColumnWidths() {
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  if (files.ztId() <= 0) return;
  query::EnsureFolder(files.Folder());
  if (!query::WriteFile(files.WidthFile(files.Name(m_nTableID, "-detail")),
                        query::WriteItems(query::ViewWidths(*m_gridDetail))))
    Prompt("创建文件失败!", ui::MessageIcon::Error);
}

void CQueryTreeDlg::ShowGridMenu(ui::FlexGrid* view, const QPoint& at) {
  QMenu menu(this);
  QAction* ascending = menu.addAction(QStringLiteral("升序排列(&S)"));
  QAction* descending = menu.addAction(QStringLiteral("降序排列(&J)"));
  QAction* chart =
      theApp.ChartCompareFlag != 0 ? menu.addAction(QStringLiteral("图表对比(&P)")) : nullptr;
  QAction* chosen = menu.exec(view->viewport()->mapToGlobal(at));
  if (chosen == ascending) OnSortAscending();
  if (chosen == descending) OnSortDescending();
  if (chosen && chosen == chart) OnChartDisplay();
}

int CQueryTreeDlg::OnSortAscending() {
  const bool summary = !m_gridSummary->isHidden();
  ui::FlexGrid& view = summary ? *m_gridSummary : *m_gridDetail;
  query::QueryGrid& grid = summary ? m_summary : m_detail;
  query::TakeWidths(grid, view);
  const int answer =
      query::SortTreeQueryGrid(grid, m_columns, view.Col(), true, theApp.TwoHeaderRows != 0);
  query::ShowGrid(grid, view);
  return answer;
}

int CQueryTreeDlg::OnSortDescending() {
  const bool summary = !m_gridSummary->isHidden();
  ui::FlexGrid& view = summary ? *m_gridSummary : *m_gridDetail;
  query::QueryGrid& grid = summary ? m_summary : m_detail;
  query::TakeWidths(grid, view);
  const int answer =
      query::SortTreeQueryGrid(grid, m_columns, view.Col(), false, theApp.TwoHeaderRows != 0);
  query::ShowGrid(grid, view);
  return answer;
}

int CQueryTreeDlg::OnChartDisplay() {
  const int c = m_gridSummary->Col();
  const query::ColumnEntry* column = m_columns.OfGridColumn(c);
  if (c <= 1 || !column || column->chartType == 0) return 1;
  if (!query::CheckRight(m_nRightQuery)) return 1;
  const bool two = theApp.TwoHeaderRows != 0;
  CMyPictureDlg chart(this);
  chart.m_nRightID = m_nRightPrint;
  chart.m_strTitle = m_strTitle + "－" + m_summary.Text(0, c);
  if (two) chart.m_strTitle += "·" + m_summary.Text(1, c);
  chart.m_strColumnCaption = m_summary.Text(two ? 1 : 0, c);
  chart.m_nTableID = m_nTableID;
  chart.m_strBTime = DateOf(m_dtStart->date());
  chart.m_strETime = DateOf(m_dtEnd->date());
  chart.m_nID1 = m_nFirstHeadId;
  chart.m_nDetailTreeID = DetailTreeID();
  RebuildTreeIds();
  if (m_strCheckedIds.empty() || m_strTreeIdList == ",") {
    Prompt("请在左侧树型列表中选择要显示的项!", ui::MessageIcon::Warning);
    return 1;
  }
  chart.m_strTreeID = m_strTreeIdList.substr(1, m_strTreeIdList.size() - 2);
  m_strCheckedIds = "," + m_strCheckedIds;
  chart.m_nType = column->chartType;
  theApp.WriteOperationLog("执行" + m_strTitle + "图表显示操作", 1);
  chart.exec();
  return 1;
}

void CQueryTreeDlg::OnStockDetail() {
  const bool detail = !m_gridDetail->isHidden();
  const ui::FlexGrid& view = detail ? *m_gridDetail : *m_gridSummary;
  const query::QueryGrid& grid = detail ? m_detail : m_summary;
  const int r = view.Row(), c = view.Col();
  if (r < 2 || grid.Text(r, 2).find('\\') == std::string::npos || c < 5 || c > 22) return;
  CKcMingXiDlg dialog(this);
  dialog.m_strCaption = grid.Text(0, c);
  dialog.m_nTag = c;
  dialog.m_nCPID = static_cast<int32_t>(grid.RowData(r));
  dialog.m_nCKID = m_heads.chosenIds.empty() ? 0 : m_heads.chosenIds[0];
  dialog.m_strBTime = DateOf(m_dtStart->date());
  dialog.m_strETime = DateOf(m_dtEnd->date());
  const auto [main, aux] = query::StockDetailDecimals(m_columns, c);
  dialog.m_nMainDecimals = main;
  dialog.m_nAuxDecimals = aux;
  dialog.exec();
}

void CQueryTreeDlg::OnSetFixCol() {
  CSetFixColDlg fixed;
  fixed.m_nTableID = m_nTableID;
  fixed.m_nFixCols = m_nFixedCols;
  fixed.m_nCols = m_summary.Cols();
  if (fixed.exec() != QDialog::Accepted) return;
  m_nFixedCols = fixed.m_nFixCols;
  for (auto [grid, view] : {std::pair{&m_summary, m_gridSummary}, {&m_detail, m_gridDetail}}) {
    query::TakeWidths(*grid, *view);
    grid->SetFixedCols(m_nFixedCols);
    query::ShowGrid(*grid, *view);
  }
}

void CQueryTreeDlg::Highlight(ui::FlexGrid& view, query::QueryGrid& grid, int32_t& marked) {
  const int row = view.Row(), col = view.Col();
  if (row < (theApp.TwoHeaderRows ? 2 : 1) || row == marked) return;
  if (marked > 0 && marked < grid.Rows()) grid.SetRowColour(marked, 1, kWhite);
  grid.SetRowColour(row, 1, kHighlight);
  marked = row;
  query::TakeWidths(grid, view);
  query::ShowGrid(grid, view);
  view.SetCurrent(row, col);
}

void CQueryTreeDlg::OnSummaryGridClick() {
  Highlight(*m_gridSummary, m_summary, m_nSummaryMarkedRow);
}

void CQueryTreeDlg::OnDetailGridClick() {
  Highlight(*m_gridDetail, m_detail, m_nDetailMarkedRow);
}

}  // namespace koval::client
