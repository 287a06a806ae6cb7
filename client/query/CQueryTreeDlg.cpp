// The tree query window: construction, initialisation, the head condition, the grids and the
// runs. Print, export, the category tree's handlers and the grid commands are in
// CQueryTreeDlgCommands.cpp.
#include "client/query/CQueryTreeDlg.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "client/query/FocusWatch.h"
#include "client/query/GridDisplay.h"
#include "client/query/LayoutFiles.h"
#include "client/query/QueryCommands.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "client/shell/WaitingProgram.h"
#include "server/base/IShowTable.h"
#include "server/base/IShowTitle.h"
#include "server/bills/IBillTable.h"
#include "server/trees/ITree.h"
#include "server/trees/ITreeQuery.h"

namespace koval::client {
namespace {

const QColor kBackground(240, 236, 240);

std::string DateOf(const QDate& date) {
  return query::DateText(date.year(), date.month(), date.day());
}

}  // namespace

CQueryTreeDlg::CQueryTreeDlg(QWidget* parent)
    : CModuleWindow(parent),
      m_dtStart(new CFlatDatetime1(this)),
      m_dtEnd(new CFlatDatetime1(this)),
      m_tree(new QTreeWidget(this)),
      m_btnPick(new QPushButton(QStringLiteral("弹出查询窗口(&Z)"), this)),
      m_gridSummary(new ui::FlexGrid(this)),
      m_gridDetail(new ui::FlexGrid(this)),
      splitter_(new QSplitter(this)),
      conditions_(new QWidget(this)) {
  setAutoFillBackground(true);
  QPalette look = palette();
  look.setColor(QPalette::Window, kBackground);
  setPalette(look);
  m_dtStart->setDate(QDate::currentDate());
  m_dtEnd->setDate(QDate::currentDate());

  auto* modes = new QButtonGroup(this);
  const char* names[] = {"全部", "总账", "明细"};
  for (int i = 0; i < 3; ++i) {
    m_radioMode[i] = new QRadioButton(QString::fromUtf8(names[i]), conditions_);
    modes->addButton(m_radioMode[i], i);
  }
  m_radioMode[0]->setChecked(true);
  auto* line = new QHBoxLayout(conditions_);
  line->addWidget(new QLabel(QStringLiteral("显示期间段:"), conditions_));
  line->addWidget(m_dtStart);
  line->addWidget(new QLabel(QStringLiteral("至"), conditions_));
  line->addWidget(m_dtEnd);
  for (QRadioButton* radio : m_radioMode) line->addWidget(radio);
  m_head.label = new QLabel(conditions_);
  m_head.label->hide();
  line->addWidget(m_head.label);
  line->addStretch();
  m_btnPick->hide();

  m_tree->setHeaderHidden(true);
  m_tree->setAutoFillBackground(true);
  QPalette treeLook = m_tree->palette();
  treeLook.setColor(QPalette::Base, QColor(187, 187, 215));
  m_tree->setPalette(treeLook);
  m_tree->viewport()->installEventFilter(this);
  auto* grids = new QWidget(splitter_);
  auto* gridLayout = new QVBoxLayout(grids);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  gridLayout->addWidget(m_gridSummary);
  gridLayout->addWidget(m_gridDetail);
  m_gridDetail->hide();
  splitter_->addWidget(m_tree);
  splitter_->addWidget(grids);
  splitter_->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 50, 10, 10);
  layout->addWidget(conditions_);
  layout->addWidget(splitter_, 1);

  connect(modes, &QButtonGroup::idClicked, this, [this](int) { OnDisplayModeClicked(); });
  connect(m_btnPick, &QPushButton::clicked, this, &CQueryTreeDlg::OnPickCategories);
  connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CQueryTreeDlg::OnTreeSelChanged);
  connect(m_gridSummary, &QTableWidget::cellDoubleClicked, this,
          [this](int, int) { OnSummaryGridDblClick(); });
  connect(m_gridDetail, &QTableWidget::cellDoubleClicked, this,
          [this](int, int) { OnDetailGridDblClick(); });
  connect(m_gridSummary, &QTableWidget::cellClicked, this,
          [this](int, int) { OnSummaryGridClick(); });
  connect(m_gridDetail, &QTableWidget::cellClicked, this,
          [this](int, int) { OnDetailGridClick(); });
  for (ui::FlexGrid* grid : {m_gridSummary, m_gridDetail}) {
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& at) { ShowGridMenu(grid, at); });
    connect(grid, &QTableWidget::currentCellChanged, this, [this, grid](int, int, int, int) {
      query::QueryGrid& model = grid == m_gridSummary ? m_summary : m_detail;
      SetCurrentRow(*grid, model, grid->Row());
    });
  }
}

void CQueryTreeDlg::ApplyModule(const ModuleRecord& record, Moment moment) {
  switch (moment) {
    case Moment::EveryTime: {
      const bool otherTable = initialised_ && record.TableId != m_nTableID;
      if (initialised_) {
        m_strDoublePrint = record.DoublePrint;
        m_strDoublePrintData = record.DoublePrintData;
      }
      m_nTableID = record.TableId;
      if (!m_bShowingDetail) m_strTitle = record.Name;
      if (otherTable) ReloadForTable();
      update();
      break;
    }
    case Moment::BeforeCreation:
      break;
    case Moment::AfterCreation:
      m_strDoublePrint = record.DoublePrint;
      m_strDoublePrintData = record.DoublePrintData;
      OnInitDialog();
      break;
  }
}

void CQueryTreeDlg::FirstShown() {
  OnInitDialog();
}

bool CQueryTreeDlg::HandleCommand(int commandId) {
  using query::command::Shared;
  switch (query::command::SharedCommand(commandId)) {
    case Shared::Print:
      OnPrint(0);
      return true;
    case Shared::Preview:
      OnPreview(1);
      return true;
    case Shared::Refresh:
      OnRefresh();
      return true;
    case Shared::Export:
      OnExport();
      return true;
    case Shared::Query:
      OnQuery();
      return true;
    case Shared::None:
      break;
  }
  if (commandId == query::command::kSetFixedColumns) {
    OnSetFixCol();
    return true;
  }
  if (commandId == query::command::kStockDetail) {
    OnStockDetail();
    return true;
  }
  return false;
}

bool CQueryTreeDlg::twoHeaderRows() const {
  return theApp.TwoHeaderRows != 0;
}

void CQueryTreeDlg::OnInitDialog() {
  if (initialised_) return;
  initialised_ = true;
  const QDate today = QDate::currentDate();
  m_dtStart->setDate(QDate(today.year(), today.month(), 1));
  m_dtEnd->setDate(today);
  m_nTreeDetailFlag = m_nFirstHeadId = m_nTreeTableID = 0;
  BuildGrids();
  if (m_nTreeTableID != 0) LoadCategoryTree();
  LoadHeadFields();
  CreateHeadControls();
  auto titles = CreateServerObject<IShowTitle>("Billcore.ShowTitle");
  if (!titles) return;
  m_nRightQuery = titles->SingleSmallPurview(m_nTableID, "查询").asInt();
  m_nRightPrint = titles->SingleSmallPurview(m_nTableID, "打印").asInt();
  m_nRightExport = titles->SingleSmallPurview(m_nTableID, "导出").asInt();
}

void CQueryTreeDlg::BuildGrids() {
  auto tables = CreateServerObject<IShowTable>("Billcore.ShowTable");
  if (!tables) return;
  m_columns = query::ReadTreeQueryColumns(tables->GridHead(m_nTableID, 1));
  m_nTreeTableID = m_columns.treeTableId;
  query::LayOutTreeQueryGrids(m_summary, m_detail, m_columns, twoHeaderRows());
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  if (files.ztId() > 0) {
    query::EnsureFolder(files.Folder());
    query::ApplyWidths(m_summary, query::ReadWidths(files.WidthFile(files.Name(m_nTableID))));
    query::ApplyWidths(m_detail,
                       query::ReadWidths(files.WidthFile(files.Name(m_nTableID, "-detail"))));
    query::EnsureFolder(files.FixFolder());
    if (auto fixed = query::ReadFixedColumns(files.FixColFile(m_nTableID))) {
      if (m_summary.Cols() > *fixed) {
        m_summary.SetFixedCols(*fixed);
        m_detail.SetFixedCols(*fixed);
      }
      m_nFixedCols = *fixed;
    }
  }
  query::ShowGrid(m_summary, *m_gridSummary);
  query::ShowGrid(m_detail, *m_gridDetail);
}

void CQueryTreeDlg::LoadHeadFields() {
  auto bills = CreateServerObject<IBillTable>("Billcore.BillTable");
  if (!bills) return;
  m_heads.Load(bills->BillHead(m_nTableID));
  // Entry 0 exists, with the value 0, also for a definition without head fields.
  for (int i = 0; i < 4; ++i) m_heads.states.push_back(0);
  m_heads.chosenIds.push_back(0);
  m_heads.chosenDetail.push_back(0);
  m_heads.texts.resize(std::max<size_t>(m_heads.texts.size(), 4));
}

void CQueryTreeDlg::CreateHeadControls() {
  if (m_heads.states.empty() || m_heads.states[0] == 0 || m_heads.Count() == 0) return;
  const bool visible = (theApp.CurrentModuleKind == 8 || m_heads.sourceTables[0] != m_nTreeTableID);
  query::CreateConditionControls(m_head, m_heads, 0, conditions_);
  auto* line = static_cast<QHBoxLayout*>(conditions_->layout());
  for (QWidget* w : {static_cast<QWidget*>(m_head.edit), static_cast<QWidget*>(m_head.combo),
                     static_cast<QWidget*>(m_head.button)})
    if (w) line->insertWidget(line->count() - 1, w);
  const bool show = m_head.combo ? m_nTreeDetailFlag != -2 : visible;
  m_head.label->setVisible(visible && m_nTreeDetailFlag != -2);
  if (m_head.combo) m_head.label->setVisible(show);
  for (QWidget* w : {static_cast<QWidget*>(m_head.edit), static_cast<QWidget*>(m_head.combo),
                     static_cast<QWidget*>(m_head.button)})
    if (w) w->setVisible(show);
  if (m_head.edit) query::OnFocusLost(m_head.edit, [this] { OnFirstHeadEditKillFocus(); });
  if (m_head.button)
    connect(m_head.button, &QPushButton::clicked, this, &CQueryTreeDlg::OnHeadLookup);
  if (m_head.combo) {
    query::OnFocusLost(m_head.combo, [this] { OnHeadComboKillFocus(); });
    FillHeadCombo();
  }
}

void CQueryTreeDlg::ReloadForTable() {
  BuildGrids();
}

int CQueryTreeDlg::DetailTreeID() const {
  return theApp.CurrentModuleKind == 8 && m_nTreeDetailFlag != -2 ? m_nTreeTableID + 1
                                                                  : m_nTreeTableID;
}

query::TreeRunOptions CQueryTreeDlg::RunOptions() const {
  query::TreeRunOptions options;
  options.displayMode = m_nDisplayMode;
  options.flatList = m_nTreeDetailFlag == -2;
  options.checkedIds = m_strCheckedIds;
  options.moduleKind = theApp.CurrentModuleKind == 9 ? 9 : 8;
  options.twoHeaderRows = twoHeaderRows();
  return options;
}

void CQueryTreeDlg::RebuildTreeIds() {
  m_strCheckedIds = m_categories.CollectCheckedIds();
  m_strTreeIdList = m_categories.BuildTreeIdList();
}

void CQueryTreeDlg::ReadFirstHeadId(bool clearDetailOfCombo) {
  if (m_heads.Count() == 0) {
    m_nFirstHeadId = 0;
    return;
  }
  if (m_heads.kinds[0] == query::kEditKind && (!m_head.edit || m_head.edit->text().isEmpty()))
    m_heads.chosenIds[0] = m_heads.chosenDetail[0] = 0;
  if (m_heads.kinds[0] == query::kComboKind &&
      (!m_head.combo || m_head.combo->currentText().isEmpty())) {
    m_heads.chosenIds[0] = 0;
    if (clearDetailOfCombo) m_heads.chosenDetail[0] = 0;
  }
  m_nFirstHeadId = m_heads.chosenIds[0];
}

void CQueryTreeDlg::OnQuery() {
  if (!query::CheckRight(m_nRightQuery)) return;
  setFocus();
  m_nDisplayMode = std::max(0, m_radioMode[0]->group()->checkedId());
  if (m_dtStart->date() > m_dtEnd->date()) {
    Prompt(std::string(query::kDatesReversed), ui::MessageIcon::Warning);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ReadFirstHeadId(false);
  RunQuery();
  ShowSummaryView();
  QApplication::restoreOverrideCursor();
  theApp.WriteOperationLog("执行查询" + m_strTitle + "操作", 1);
}

void CQueryTreeDlg::ShowSummaryView() {
  m_gridSummary->show();
  m_gridSummary->raise();
  for (QRadioButton* radio : m_radioMode) radio->show();
  m_gridDetail->hide();
  if (m_bShowingDetail) {
    m_strTitle = m_strSummaryTitle;
    m_bShowingDetail = 0;
    update();
  }
}

void CQueryTreeDlg::OnDisplayModeClicked() {
  if (!query::CheckRight(m_nRightQuery)) return;
  ReadFirstHeadId(true);
  m_nDisplayMode = m_radioMode[0]->group()->checkedId();
  RunQuery();
  theApp.WriteOperationLog("执行查询" + m_strTitle + "操作", 1);
}

void CQueryTreeDlg::RunQuery() {
  WaitingProgram waiting("装载数据");
  const std::string start = DateOf(m_dtStart->date()), end = DateOf(m_dtEnd->date());
  query::TakeWidths(m_summary, *m_gridSummary);
  m_summary.SetRows(m_summary.FixedRows());
  query::ShowGrid(m_summary, *m_gridSummary);
  auto queries = CreateServerObject<ITreeQuery>("Billcore.TreeQuery");
  if (!queries) return;
  RebuildTreeIds();
  if (m_strCheckedIds.empty() || m_strTreeIdList == ",") return;
  const std::string treeIds = m_strTreeIdList.substr(1, m_strTreeIdList.size() - 2);
  const Variant answer = queries->FillDataNew(m_nTableID, m_summary.Cols() + 1, start, end,
                                              m_nFirstHeadId, treeIds, DetailTreeID(), "");
  m_strCheckedIds = "," + m_strCheckedIds;
  if (!answer.isString()) return;
  const int current = query::FillTreeQuerySummary(m_summary, m_columns, answer.str(), RunOptions());
  query::ShowGrid(m_summary, *m_gridSummary);
  if (current > 0) SetCurrentRow(*m_gridSummary, m_summary, current);
  waiting.End();
  activateWindow();
}

int CQueryTreeDlg::RunDetailQuery() {
  WaitingProgram waiting("装载数据");
  const std::string start = DateOf(m_dtStart->date()), end = DateOf(m_dtEnd->date());
  query::TakeWidths(m_detail, *m_gridDetail);
  m_detail.SetRows(m_detail.FixedRows());
  query::ShowGrid(m_detail, *m_gridDetail);
  RebuildTreeIds();
  if (m_strCheckedIds.empty() || m_strTreeIdList == ",") return 0;
  auto queries = CreateServerObject<ITreeQuery>("Billcore.TreeQuery");
  if (!queries) return 0;
  const std::string treeIds = m_strTreeIdList.substr(1, m_strTreeIdList.size() - 2);
  const int32_t id = static_cast<int32_t>(m_summary.RowData(m_gridSummary->Row()));
  const Variant answer =
      queries->FillDetailDataNew(m_nTableID, m_summary.Cols() + 1, start, end, id, m_nFirstHeadId,
                                 treeIds, DetailTreeID(), "");
  m_strCheckedIds = "," + m_strCheckedIds;
  if (!answer.isString()) return 0;
  const int totals = query::FillTreeQueryDetail(m_detail, m_columns, answer.str(), RunOptions());
  query::ShowGrid(m_detail, *m_gridDetail);
  if (totals > 0) SetCurrentRow(*m_gridDetail, m_detail, totals);
  return 1;
}

void CQueryTreeDlg::OnRefresh() {
  if (!query::CheckRight(m_nRightQuery)) return;
  if (!m_heads.states.empty() && m_heads.states[0] != 0 && m_heads.Count() > 0 &&
      m_heads.kinds[0] == query::kComboKind) {
    if (!m_head.combo) return;
    const int selected = m_head.combo->currentIndex();
    FillHeadCombo();
    if (selected >= 0) m_head.combo->setCurrentIndex(selected);
  }
  OnQuery();
}

void CQueryTreeDlg::SetCurrentRow(ui::FlexGrid& view, query::QueryGrid& grid, int row) {
  for (int r = 0; r < grid.Rows(); ++r) {
    grid.SetText(r, 0, "");
    view.SetTextMatrix(r, 0, QString());
  }
  if (row <= 0 || row >= grid.Rows()) return;
  grid.SetText(row, 0, "★");
  view.SetTextMatrix(row, 0, QStringLiteral("★"));
  if (view.Row() != row) view.SetCurrent(row, std::max(1, view.Col()));
}

void CQueryTreeDlg::OnSummaryGridDblClick() {
  if (theApp.CurrentModuleKind == 9 || m_summary.Rows() <= 2) return;
  const int row = m_gridSummary->Row();
  if (row < m_summary.FixedRows() || row == m_summary.Rows() - 1) return;
  m_nDetailMarkedRow = 0;
  const std::string name = m_summary.Text(row, 2);
  if (RunDetailQuery() == 0) return;
  m_strSummaryTitle = m_strTitle;
  m_strTitle += " ─" + name;
  m_bShowingDetail = 1;
  update();
  m_gridDetail->show();
  m_gridDetail->raise();
  m_gridSummary->hide();
  for (QRadioButton* radio : m_radioMode) radio->hide();
}

void CQueryTreeDlg::OnDetailGridDblClick() {
  RebuildTreeIds();
  if (m_strCheckedIds.empty() || m_strTreeIdList == ",") return;
  if (m_summary.Rows() <= (twoHeaderRows() ? 3 : 2)) return;
  m_gridSummary->show();
  m_gridSummary->raise();
  m_strTitle = m_strSummaryTitle;
  m_bShowingDetail = 0;
  update();
  m_gridDetail->hide();
  for (QRadioButton* radio : m_radioMode) radio->show();
}

void CQueryTreeDlg::FillHeadCombo() {
  if (m_head.combo)
    query::FillConditionCombo(*m_head.combo, m_heads.sourceTables[0], m_heads.sourceFields[0],
                              "创建中间层组件失败!");
}

void CQueryTreeDlg::OnHeadLookup() {
  if (query::PickCondition(this, m_head.edit, m_heads, 0, m_nTableID)) OnRefresh();
}

void CQueryTreeDlg::OnHeadComboKillFocus() {
  if (m_head.combo && query::ResolveConditionCombo(*m_head.combo, m_heads, 0)) OnRefresh();
}

void CQueryTreeDlg::OnFirstHeadEditKillFocus() {
  if (m_head.edit) query::ResolveConditionEdit(*m_head.edit, m_heads, 0);
}

void CQueryTreeDlg::paintEvent(QPaintEvent* event) {
  CModuleWindow::paintEvent(event);
  QPainter painter(this);
  painter.fillRect(0, 0, width(), 45, Qt::white);
  QFont title(QStringLiteral("楷体_GB2312"));
  title.setPixelSize(30);
  title.setWeight(QFont::DemiBold);
  title.setItalic(true);
  painter.setFont(title);
  painter.drawText(QRect(0, 5, width(), 30), Qt::AlignCenter, QString::fromStdString(m_strTitle));
}

void CQueryTreeDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  if (event->key() == Qt::Key_Escape) return;
  CModuleWindow::keyPressEvent(event);
}

}  // namespace koval::client
