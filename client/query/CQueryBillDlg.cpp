// The bill query window: construction, initialisation, layout and painting, the grid build and
// the query run. Commands, conditions and printing are in CQueryBillDlgCommands.cpp.
#include "client/query/CQueryBillDlg.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

#include "client/query/FocusWatch.h"
#include "client/query/GridDisplay.h"
#include "client/query/HeadFilter.h"
#include "client/query/LayoutFiles.h"
#include "client/query/OtherWindows.h"
#include "client/query/QueryCommands.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CommandIds.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "client/shell/WaitingProgram.h"
#include "platform/text/Trim.h"
#include "server/base/IShowTable.h"
#include "server/base/IShowTitle.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"
#include "server/trees/IQueryBill.h"

namespace koval::client {
namespace {

const QColor kBackground(240, 236, 240);
constexpr int kRows = 8;

// The order states' legend along the bottom of an order query.
struct LegendItem {
  int left, right;
  const char* text;
  QColor fill;
};
const LegendItem kLegend[] = {
    {20, 80, "颜色说明:", QColor()}, {90, 140, nullptr, QColor(255, 255, 255)},
    {145, 185, "未结转", QColor()},  {195, 245, nullptr, QColor(180, 255, 218)},
    {250, 290, "已结转", QColor()},  {300, 350, nullptr, QColor(147, 205, 249)},
    {355, 395, "已转完", QColor()},  {405, 455, nullptr, QColor(255, 243, 198)},
    {460, 500, "已停用", QColor()},
};

std::string DateOf(const QDate& date) {
  return query::DateText(date.year(), date.month(), date.day());
}

}  // namespace

CQueryBillDlg::CQueryBillDlg(QWidget* parent)
    : CModuleWindow(parent),
      m_dtStart(new CFlatDatetime1(this)),
      m_dtEnd(new CFlatDatetime1(this)),
      m_edtRecorder(new CFlatEdit(this)),
      m_edtFrom(new CFlatEdit(this)),
      m_edtTo(new CFlatEdit(this)),
      m_edtProduct(new CFlatEdit(this)),
      m_btnProduct(new QPushButton(QStringLiteral("..."), this)),
      m_lblProduct(new QLabel(QStringLiteral("产品名称:"), this)),
      m_grid(new ui::FlexGrid(this)),
      m_gridDetail(new ui::FlexGrid(this)) {
  setAutoFillBackground(true);
  QPalette look = palette();
  look.setColor(QPalette::Window, kBackground);
  setPalette(look);
  const char* labels[] = {"显示期间:", "至", "单据号:", "至", "录入人:"};
  for (size_t i = 0; i < periodLabels_.size(); ++i)
    periodLabels_[i] = new QLabel(QString::fromUtf8(labels[i]), this);
  m_dtEnd->setDate(QDate::currentDate());
  m_dtStart->setDate(QDate::currentDate());
  m_gridDetail->hide();
  for (QWidget* w : {static_cast<QWidget*>(m_edtProduct), static_cast<QWidget*>(m_btnProduct),
                     static_cast<QWidget*>(m_lblProduct)})
    w->hide();

  connect(m_btnProduct, &QPushButton::clicked, this, &CQueryBillDlg::OnProductLookup);
  query::OnFocusLost(m_edtProduct, [this] { OnProductEditKillFocus(); });
  connect(m_grid, &QTableWidget::cellDoubleClicked, this,
          [this](int, int) { OnGridDblClick(m_grid->Row(), m_grid->Col()); });
  connect(m_grid->verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this](int row) { OnGridDblClick(row + m_grid->FixedRows(), 0); });
  connect(m_gridDetail, &QTableWidget::cellDoubleClicked, this,
          [this](int, int) { OnSummaryGridDblClick(m_gridDetail->Row(), m_gridDetail->Col()); });
  connect(m_gridDetail->verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this](int row) { OnSummaryGridDblClick(row + m_gridDetail->FixedRows(), 0); });
}

void CQueryBillDlg::ApplyModule(const ModuleRecord& record, Moment moment) {
  switch (moment) {
    case Moment::EveryTime: {
      const bool otherTable = initialised_ && record.TableId != m_nQueryTableID;
      m_strDoublePrint = record.DoublePrint;
      m_strDoublePrintData = record.DoublePrintData;
      m_nQueryTableID = record.TableId;
      m_strTitle = record.Name;
      if (otherTable) {
        m_nSourceTableID = record.SourceTableId;
        ReloadForTable();
      }
      update();
      break;
    }
    case Moment::BeforeCreation:
      m_nSourceTableID = record.SourceTableId;
      IsOrderQuery();
      break;
    case Moment::AfterCreation:
      OnInitDialog();
      break;
  }
}

void CQueryBillDlg::FirstShown() {
  OnInitDialog();
}

bool CQueryBillDlg::HandleCommand(int commandId) {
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
  switch (commandId) {
    case command::kFilterColumns:
      OnColumnFilter();
      return true;
    case query::command::kSetFixedColumns:
      OnSetFixCol();
      return true;
    case query::command::kCopyData:
      OnCopyData();
      return true;
    case query::command::kExtraFilter:
      OnExtraFilter();
      return true;
    default:
      return false;
  }
}

bool CQueryBillDlg::twoHeaderRows() const {
  return theApp.TwoHeaderRows != 0;
}

void CQueryBillDlg::OnInitDialog() {
  if (initialised_) return;
  initialised_ = true;
  const QDate today = QDate::currentDate();
  m_dtStart->setDate(QDate(today.year(), today.month(), 1));
  m_dtEnd->setDate(today);
  m_nProductID = m_nProductFieldID = m_nProductTableID = 0;
  m_strProductName.clear();
  LoadHeadFields();
  BuildGrid();
  m_bProductDetail = 1;
  auto titles = CreateServerObject<IShowTitle>("Billcore.ShowTitle");
  if (!titles) return;
  m_nQueryRightID = titles->SingleSmallPurview(m_nQueryTableID, "查询").asInt();
  m_nPrintRightID = titles->SingleSmallPurview(m_nQueryTableID, "打印").asInt();
  m_nExportRightID = titles->SingleSmallPurview(m_nQueryTableID, "导出").asInt();
  OnSize();
}

void CQueryBillDlg::LoadHeadFields() {
  auto bills = CreateServerObject<IBillTable>("Billcore.BillTable");
  if (!bills) return;
  m_heads.Load(bills->BillHead(m_nSourceTableID - 1));
}

void CQueryBillDlg::BuildGrid() {
  m_list = query::QueryGrid();
  m_columns = query::BillQueryColumns();
  auto tables = CreateServerObject<IShowTable>("Billcore.ShowTable");
  if (!tables) {
    query::ShowGrid(m_list, *m_grid);
    return;
  }
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  query::EnsureFolder(files.FilterFolder());
  m_columns = query::BuildBillQueryColumns(
      query::ReadGridHead(tables->GridHead(m_nSourceTableID, 1)), m_heads,
      query::ReadShownColumns(files.SetColFile(m_nQueryTableID)));
  if (m_columns.treeFieldId != 0) {
    m_nProductFieldID = m_columns.treeFieldId;
    m_nProductTableID = m_columns.treeTableId;
    m_lblProduct->setText(QString::fromStdString(m_columns.treeFieldName + ":"));
    m_lblProduct->show();
    m_edtProduct->show();
    m_btnProduct->show();
    m_edtProduct->clear();
  }
  query::LayOutBillQueryGrid(m_list, m_columns, twoHeaderRows());
  if (files.ztId() > 0) {
    query::ApplyWidths(m_list,
                       query::ReadWidths(files.WidthFile(files.Name(m_nQueryTableID, "_Query"))));
    query::EnsureFolder(files.FixFolder());
    if (auto fixed = query::ReadFixedColumns(files.FixColFile(m_nQueryTableID))) {
      m_nFixedCols = *fixed;
      if (*fixed < m_list.Cols()) m_list.SetFixedCols(*fixed);
    }
  }
  query::ShowGrid(m_list, *m_grid);
}

void CQueryBillDlg::ReloadForTable() {
  BuildGrid();
  m_edtRecorder->clear();
  m_edtFrom->clear();
  m_edtTo->clear();
}

int CQueryBillDlg::IsOrderQuery() {
  m_bOrderQuery = 0;
  auto orders =
      CreateServerObject<ICreateDD>("Billcore.CreateDD", CreationFailure::Text("创建中间层失败!"));
  if (!orders) return 0;
  const Variant answer = orders->ISDDQuery(m_nSourceTableID);
  m_bOrderQuery = answer.isInt() ? answer.asInt() : 0;
  return m_bOrderQuery;
}

void CQueryBillDlg::OnQuery() {
  if (!query::CheckRight(m_nQueryRightID)) return;
  if (m_dtStart->date() > m_dtEnd->date()) {
    Prompt(std::string(query::kDatesReversed), ui::MessageIcon::Warning);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RunQuery();
  ShowList();
  QApplication::restoreOverrideCursor();
  theApp.WriteOperationLog("执行查询" + m_strTitle + "操作", 1);
}

void CQueryBillDlg::RunQuery() {
  WaitingProgram waiting("装载数据");
  std::string filter = BuildHeadFilter();
  if (m_nProductID != 0 && m_nProductFieldID != 0)
    filter += query::TreeNodeFilter(m_nProductFieldID, m_nProductID, m_bProductDetail == 1,
                                    m_nProductTableID);
  m_run.twoHeaderRows = twoHeaderRows();
  Variant answer;
  if (auto bills = CreateServerObject<IQueryBill>("Billcore.QueryBill"))
    answer = bills->FillData(DateOf(m_dtStart->date()), DateOf(m_dtEnd->date()),
                             m_edtRecorder->text().toStdString(),
                             text::LeadingInt(m_edtFrom->text().toStdString()),
                             text::LeadingInt(m_edtTo->text().toStdString()), m_nSourceTableID,
                             filter, m_columns.headIds, m_columns.gridIds);
  if (answer.isString()) {
    query::TakeWidths(m_list, *m_grid);
    query::FillBillQueryGrid(m_list, m_columns, answer, m_run);
  } else {
    m_list.SetRows(m_list.FixedRows());
  }
  query::ShowGrid(m_list, *m_grid);
  waiting.End();
  activateWindow();
}

void CQueryBillDlg::OnRefresh() {
  if (!query::CheckRight(m_nQueryRightID)) return;
  for (int k = 0; k < 4; ++k) {
    if (!m_heads.Shown(k) || m_heads.kinds[k] != query::kComboKind) continue;
    QComboBox* combo = m_rows[k].combo;
    if (!combo) return;
    const int selected = combo->currentIndex();
    FillHeadCombo(k);
    if (selected >= 0) combo->setCurrentIndex(selected);
  }
  OnQuery();
}

void CQueryBillDlg::ShowList() {
  summaryShown_ = false;
  m_grid->show();
  m_grid->raise();
  m_gridDetail->hide();
}

void CQueryBillDlg::ShowSummary() {
  summaryShown_ = true;
  m_gridDetail->show();
  m_gridDetail->raise();
  m_grid->hide();
}

const query::QueryGrid& CQueryBillDlg::ShownGrid() const {
  return summaryShown_ ? m_summary : m_list;
}

void CQueryBillDlg::OnGridDblClick(int row, int col) {
  if (m_list.Rows() <= (twoHeaderRows() ? 3 : 2)) return;
  if (col == 0 || col == 1) {
    FillBillSummary();
    ShowSummary();
    return;
  }
  if (row > 0 && row < m_list.Rows() - 1) OpenBillCard(text::LeadingInt(m_list.Text(row, 1)));
}

void CQueryBillDlg::OnSummaryGridDblClick(int row, int col) {
  if (col == 0 || col == 1) {
    ShowList();
    return;
  }
  if (row > 0 && row < m_summary.Rows() - 1) OpenBillCard(text::LeadingInt(m_summary.Text(row, 1)));
}

void CQueryBillDlg::OpenBillCard(int billId) {
  auto bills = CreateServerObject<IBillTable>("Billcore.BillTable",
                                              CreationFailure::Text("创建中间层失败!"));
  if (!bills) return;
  const Variant name = bills->BillName(m_nSourceTableID);
  if (!name.isString()) return;
  query::ShowBillCard(this, m_nSourceTableID - 1, billId, name.str());
}

void CQueryBillDlg::FillBillSummary() {
  WaitingProgram waiting("装载数据");
  m_summary = query::BuildBillSummary(m_list, m_columns, twoHeaderRows());
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  if (files.ztId() > 0)
    query::ApplyWidths(
        m_summary,
        query::ReadWidths(files.WidthFile(files.Name(m_nQueryTableID, "_Query-detail"))));
  query::ShowGrid(m_summary, *m_gridDetail);
}

void CQueryBillDlg::resizeEvent(QResizeEvent* event) {
  CModuleWindow::resizeEvent(event);
  OnSize();
}

void CQueryBillDlg::keyPressEvent(QKeyEvent* event) {
  // Enter moves on to the next control; the window never closes itself (Escape does nothing).
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  if (event->key() == Qt::Key_Escape) return;
  CModuleWindow::keyPressEvent(event);
}

void CQueryBillDlg::OnSize() {
  const int W = width();
  const int u = W / 100, q = W / 4;
  int all = 0, late = 0;
  for (size_t k = 0; k < m_heads.Count(); ++k) {
    all += m_heads.states[k];
    if (k >= 4) late += m_heads.states[k];
  }
  m_nLateConditions = late;
  int gridTop = 145;
  if (m_heads.Count() > 4 && late != 0)
    gridTop = 180;
  else if (all == 0)
    gridTop = 117;
  const int bottom = height() - (m_bOrderQuery ? 40 : 10);
  for (ui::FlexGrid* grid : {m_grid, m_gridDetail})
    grid->setGeometry(20, gridTop, std::max(0, W - 40), std::max(0, bottom - gridTop));

  struct Place {
    QWidget* widget;
    int left, right, top, bottom;
  };
  const Place period[] = {
      {periodLabels_[0], 15, 10 * u, 72, 87},
      {m_dtStart, 10 * u + 5, 23 * u + 5, 67, 92},
      {periodLabels_[1], 23 * u + 10, 25 * u + 10, 72, 87},
      {m_dtEnd, 25 * u + 15, 38 * u + 15, 67, 92},
      {periodLabels_[2], 38 * u + 25, 44 * u + 25, 72, 87},
      {m_edtFrom, 44 * u + 30, 50 * u + 30, 67, 90},
      {periodLabels_[3], 50 * u + 35, 52 * u + 35, 72, 87},
      {m_edtTo, 52 * u + 40, 58 * u + 40, 67, 90},
      {periodLabels_[4], 58 * u + 50, 64 * u + 50, 72, 87},
      {m_edtRecorder, 64 * u + 55, 71 * u + 55, 67, 90},
      {m_lblProduct, 71 * u + 65, 80 * u + 65, 72, 87},
      {m_edtProduct, 80 * u + 70, W - 35, 67, 90},
      {m_btnProduct, W - 37, W - 17, 67, 88},
  };
  for (const Place& p : period)
    p.widget->setGeometry(p.left, p.top, std::max(0, p.right - p.left), p.bottom - p.top);

  const int p2 = 2 * (q / 5);
  for (int k = 0; k < kRows; ++k) {
    if (k >= 4 && late == 0) break;
    if (!m_heads.Shown(k)) continue;
    CreateConditionRow(k);
    const int column = k % 4;
    const int top = k < 4 ? 100 : 132;
    const int lefts[] = {p2 + 3, q + p2 + 3, 2 * q + p2 + 3, 3 * q + p2 + 3};
    const int rights[] = {q + 10, 2 * q + 10, 3 * q, 4 * q - 15};
    const int pickRights[] = {q - 10, 2 * q - 10, 3 * q - 20, 4 * q - 35};
    const int labelLefts[] = {15, q + 15, 2 * q + 15, 3 * q + 11};
    query::ConditionRow& row = m_rows[k];
    row.label->setGeometry(labelLefts[column], top + 5, p2 - 5, 15);
    row.label->show();
    const int right = row.button ? pickRights[column] : rights[column];
    if (row.edit) row.edit->setGeometry(lefts[column], top, right - lefts[column], 20);
    if (row.combo) row.combo->setGeometry(lefts[column], top, right - lefts[column], 20);
    if (row.button) row.button->setGeometry(right, top - 1, 18, 22);
  }
}

void CQueryBillDlg::CreateConditionRow(int k) {
  query::ConditionRow& row = m_rows[k];
  if (row.HasControl()) return;
  query::CreateConditionControls(row, m_heads, k, this);
  for (QWidget* w : {static_cast<QWidget*>(row.edit), static_cast<QWidget*>(row.combo),
                     static_cast<QWidget*>(row.button)})
    if (w) w->show();
  if (row.edit) query::OnFocusLost(row.edit, [this, k] { OnHeadEditKillFocus(k); });
  if (row.combo) {
    query::OnFocusLost(row.combo, [this, k] { OnHeadComboKillFocus(k); });
    FillHeadCombo(k);
  }
  if (row.button) connect(row.button, &QPushButton::clicked, this, [this, k] { OnHeadLookup(k); });
}

void CQueryBillDlg::paintEvent(QPaintEvent* event) {
  CModuleWindow::paintEvent(event);
  QPainter painter(this);
  const int W = width();
  painter.fillRect(0, 0, W, 50, Qt::white);
  QFont title(QStringLiteral("楷体_GB2312"));
  title.setPixelSize(30);
  title.setWeight(QFont::DemiBold);
  title.setItalic(true);
  painter.setFont(title);
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 5, W, 30), Qt::AlignCenter, QString::fromStdString(m_strTitle));
  if (!m_bOrderQuery) return;
  QFont legend(QStringLiteral("宋体"));
  legend.setPixelSize(12);
  painter.setFont(legend);
  const int H = height();
  for (const LegendItem& item : kLegend) {
    const QRect rect(item.left, H - 25, item.right - item.left, 20);
    if (item.text)
      painter.drawText(rect, Qt::AlignCenter, QString::fromUtf8(item.text));
    else
      painter.fillRect(rect, item.fill);
  }
}

}  // namespace koval::client
