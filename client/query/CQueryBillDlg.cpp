// The bill query window: construction, the module's values, layout and painting, and showing the
// model. The command handlers are in CQueryBillDlgCommands.cpp.
#include "client/query/CQueryBillDlg.h"

#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include "client/query/FocusWatch.h"
#include "client/query/QueryViewCommands.h"
#include "client/shell/CommandIds.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/TitleBand.h"

namespace koval::client {
namespace {

const QColor kBackground(240, 236, 240);

// The order states' legend along the bottom of an order query.
struct LegendItem {
  int left, right;
  // Null marks a colour swatch painted with fill; otherwise the text is drawn and fill is not
  // used.
  const char* text;
  QColor fill;
};
// After the heading come pairs, each swatch to the left of the state it explains. The positions
// are fixed pixels and do not follow the window width.
const LegendItem kLegend[] = {
    {20, 80, "颜色说明:", QColor()}, {90, 140, nullptr, QColor(255, 255, 255)},
    {145, 185, "未结转", QColor()},  {195, 245, nullptr, QColor(180, 255, 218)},
    {250, 290, "已结转", QColor()},  {300, 350, nullptr, QColor(147, 205, 249)},
    {355, 395, "已转完", QColor()},  {405, 455, nullptr, QColor(255, 243, 198)},
    {460, 500, "已停用", QColor()},
};

}  // namespace

// Builds the fixed controls only. The condition rows depend on the model's table and wait for
// OnInitDialog; the product controls stay hidden until ShowProductControls finds a product column.
CQueryBillDlg::CQueryBillDlg(QWidget* parent)
    : QueryWindow(parent),
      m_dtStart(new CFlatDatetime1(this)),
      m_dtEnd(new CFlatDatetime1(this)),
      m_edtRecorder(new CFlatEdit(this)),
      m_edtFrom(new CFlatEdit(this)),
      m_edtTo(new CFlatEdit(this)),
      m_edtProduct(new CFlatEdit(this)),
      m_btnProduct(new QPushButton(QStringLiteral("..."), this)),
      m_lblProduct(new QLabel(QStringLiteral("产品名称:"), this)),
      m_grid(new query::QueryTable(this)),
      m_gridDetail(new query::QueryTable(this)) {
  setAutoFillBackground(true);
  QPalette look = palette();
  look.setColor(QPalette::Window, kBackground);
  setPalette(look);
  // The order is relied on by index: 0, 2 and 4 name the fields beside them below, and OnSize
  // places all five by the same numbers.
  const char* labels[] = {"显示期间:", "至", "单据号:", "至", "录入人:"};
  for (size_t i = 0; i < periodLabels_.size(); ++i)
    periodLabels_[i] = new QLabel(QString::fromUtf8(labels[i]), this);
  NameRange(*m_dtStart, *m_dtEnd, CaptionName(periodLabels_[0]->text()));
  NameRange(*m_edtFrom, *m_edtTo, CaptionName(periodLabels_[2]->text()));
  NameByCaption(*m_edtRecorder, *periodLabels_[4]);
  NameByCaption(*m_edtProduct, *m_lblProduct, m_btnProduct);
  m_dtEnd->setDate(QDate::currentDate());
  m_dtStart->setDate(QDate::currentDate());
  m_gridDetail->hide();
  for (QWidget* w : {static_cast<QWidget*>(m_edtProduct), static_cast<QWidget*>(m_btnProduct),
                     static_cast<QWidget*>(m_lblProduct)})
    w->hide();

  connect(m_btnProduct, &QPushButton::clicked, this, &CQueryBillDlg::OnProductLookup);
  productWatch_ = query::FocusWatch(m_edtProduct, [this] { OnProductEditKillFocus(); });
  // The totals row is a widget of its own, so it needs the menu offered separately from its grid.
  for (query::QueryTable* grid : {m_grid, m_gridDetail}) {
    OfferMenuOn(*grid);
    OfferMenuOn(grid->TotalsRow());
  }
  connect(m_grid, &query::QueryTable::CellDoubleClicked, this, &CQueryBillDlg::OnGridDblClick);
  connect(m_gridDetail, &query::QueryTable::CellDoubleClicked, this,
          &CQueryBillDlg::OnSummaryGridDblClick);
}

// This body is the last chance to detach: members are destroyed right after it, while Qt deletes
// the child grids later, in the QWidget destructor.
CQueryBillDlg::~CQueryBillDlg() {
  // The grids read the model's rows: they let go before the model goes.
  m_grid->Show(nullptr);
  m_gridDetail->Show(nullptr);
}

void CQueryBillDlg::ApplyModule(const ModuleRecord& record, Moment moment) {
  switch (moment) {
    case Moment::EveryTime: {
      // Compared before the table number is overwritten a few lines down, or the change would
      // never be seen. If table 5 is on display and the record says 7, the window reloads; a
      // second record for 7 only refreshes the names. Before initialisation nothing is reloaded,
      // as OnInitDialog will do the first load.
      const bool otherTable = initialised_ && record.TableId != model_.m_nQueryTableID;
      model_.m_strDoublePrint = record.DoublePrint;
      model_.m_strDoublePrintData = record.DoublePrintData;
      model_.m_nQueryTableID = record.TableId;
      model_.m_strTitle = record.Name;
      NameList(*m_grid, QString::fromStdString(record.Name), QStringLiteral("明细"));
      NameList(*m_gridDetail, QString::fromStdString(record.Name), QStringLiteral("汇总"));
      for (query::QueryTable* grid : {m_grid, m_gridDetail})
        grid->TotalsRow().NameFor(QString::fromStdString(record.Name));
      if (otherTable) {
        model_.m_nSourceTableID = record.SourceTableId;
        ReloadForTable();
      }
      update();
      break;
    }
    case Moment::BeforeCreation:
      // The source table is stored before the model is asked whether this is an order query.
      model_.m_nSourceTableID = record.SourceTableId;
      model_.IsOrderQuery();
      break;
    case Moment::AfterCreation:
      OnInitDialog();
      break;
  }
}

// Leads to the same call as Moment::AfterCreation; whichever comes first does the work, and the
// flag in OnInitDialog turns the other away.
void CQueryBillDlg::FirstShown() {
  OnInitDialog();
}

std::optional<bool> CQueryBillDlg::CommandAvailable(int commandId) const {
  return query::SharedCommandAvailable(commandId);
}

bool CQueryBillDlg::HandleCommand(int commandId) {
  // An empty result means the command is not a shared one and goes on to the switch. A result that
  // is present is final, even when it is false.
  if (const std::optional<bool> shared = query::RouteSharedCommand(*this, model_, commandId))
    return *shared;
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

// Runs once. The model goes first because it supplies the dates and the conditions the rows are
// made from; OnSize comes last because it can only place rows that exist.
void CQueryBillDlg::OnInitDialog() {
  if (initialised_) return;
  initialised_ = true;
  model_.OnInitDialog(QDate::currentDate());
  m_dtStart->setDate(model_.m_dtStart);
  m_dtEnd->setDate(model_.m_dtEnd);
  CreateConditionRows();
  ShowModel();
  OnSize();
}

void CQueryBillDlg::ReloadForTable() {
  model_.ReloadForTable();
  // The old rows belong to the previous table's conditions and must go before new ones are made in
  // the same slots. The date fields are left alone here.
  for (query::ConditionRow& row : m_rows) row.Destroy();
  CreateConditionRows();
  ShowModel();
  OnSize();
}

void CQueryBillDlg::CreateConditionRows() {
  const query::HeadConditions& conditions = model_.Conditions();
  const bool late = model_.LateConditions() != 0;
  for (int k = 0; k < static_cast<int>(m_rows.size()); ++k) {
    // Rows from index 4 up form the second line and are made only when the model has late
    // conditions. A skipped row has no control, which ShowModel and OnSize test with HasControl.
    if (!conditions.Shown(k) || (k >= 4 && !late)) continue;
    query::ConditionRow& row = m_rows[k];
    if (!query::CreateConditionControls(row, conditions, k, this)) continue;
    // The window places its condition fields itself: a list that sized itself to its entries
    // after each fill would leave the place it is given (78 pixels where 161 were laid out).
    if (row.combo) row.combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (QWidget* w : {static_cast<QWidget*>(row.label), static_cast<QWidget*>(row.edit),
                       static_cast<QWidget*>(row.combo), static_cast<QWidget*>(row.button)})
      if (w) w->show();
    // The watch is kept in the row, and k is captured by value so that each handler still knows
    // its row after the loop ends.
    if (row.edit) row.watch = query::FocusWatch(row.edit, [this, k] { OnHeadEditKillFocus(k); });
    if (row.combo) row.watch = query::FocusWatch(row.combo, [this, k] { OnHeadComboKillFocus(k); });
    if (row.button)
      connect(row.button, &QPushButton::clicked, this, [this, k] { OnHeadLookup(k); });
  }
}

// Carries the window's entries into the model, the opposite way to ShowModel. The dates are read
// here but not written by ShowModel; OnInitDialog sets them.
void CQueryBillDlg::ReadControls() {
  model_.m_dtStart = m_dtStart->date();
  model_.m_dtEnd = m_dtEnd->date();
  model_.m_strRecorder = m_edtRecorder->text().toStdString();
  model_.m_strNumberFrom = m_edtFrom->text().toStdString();
  model_.m_strNumberTo = m_edtTo->text().toStdString();
  model_.m_strProductText = m_edtProduct->text().toStdString();
  for (size_t k = 0; k < m_rows.size(); ++k) {
    query::TakeConditionText(m_rows[k], model_.Conditions(), k);
    query::TakeComboChoice(m_rows[k], model_.Conditions(), k);
  }
}

void CQueryBillDlg::ShowModel() {
  m_edtRecorder->setText(QString::fromStdString(model_.m_strRecorder));
  m_edtFrom->setText(QString::fromStdString(model_.m_strNumberFrom));
  m_edtTo->setText(QString::fromStdString(model_.m_strNumberTo));
  for (size_t k = 0; k < m_rows.size(); ++k)
    if (m_rows[k].HasControl()) query::ShowConditionRow(m_rows[k], model_.Conditions(), k);
  ShowProductControls();
  ShowGrids();
}

void CQueryBillDlg::ShowProductControls() {
  const bool product = model_.HasProductColumn();
  for (QWidget* w : {static_cast<QWidget*>(m_edtProduct), static_cast<QWidget*>(m_btnProduct),
                     static_cast<QWidget*>(m_lblProduct)})
    w->setVisible(product);
  // The caption takes the table's own field name, replacing the one set in the constructor.
  if (product) m_lblProduct->setText(QString::fromStdString(model_.Columns().treeFieldName + ":"));
  m_edtProduct->setText(QString::fromStdString(model_.m_strProductText));
}

void CQueryBillDlg::ShowGrids() {
  m_grid->Show(&model_.List());
  // The first screen shows before the run's totals are read; they follow at once.
  if (model_.List().TotalsPending())
    QTimer::singleShot(0, this, [this] {
      // Runs from the event loop after the current work returns. Having the window as the timer's
      // context drops the call if the window is destroyed first.
      model_.FetchRunTotals();
      m_grid->Refresh();
    });
  // Both grids share one rectangle, so just one is visible at a time. The list stays attached to
  // m_grid while the summary covers it.
  if (model_.SummaryShown()) {
    m_gridDetail->Show(&model_.SummaryRows());
    m_gridDetail->show();
    m_gridDetail->raise();
    m_grid->hide();
  } else {
    m_grid->show();
    m_grid->raise();
    m_gridDetail->hide();
  }
}

void CQueryBillDlg::resizeEvent(QResizeEvent* event) {
  CModuleWindow::resizeEvent(event);
  OnSize();
}

void CQueryBillDlg::OnSize() {
  const int W = width();
  // Positions are counted in hundredths and quarters of the width, rounded down: 1000 pixels give
  // u = 10 and q = 250.
  const int u = W / 100, q = W / 4;
  const query::HeadFieldList& heads = model_.Conditions().Fields();
  int all = 0;
  for (size_t k = 0; k < heads.Count(); ++k) all += heads.states[k];
  const int late = model_.LateConditions();
  // The grid starts below the last line of conditions: 180 with a second line, which ends at 152,
  // 117 when the states add up to zero, and 145 for a single line.
  int gridTop = 145;
  if (heads.Count() > 4 && late != 0)
    gridTop = 180;
  else if (all == 0)
    gridTop = 117;
  // An order query keeps 40 pixels free at the bottom, where paintEvent draws the legend.
  const int bottom = height() - (model_.m_bOrderQuery ? 40 : 10);
  for (query::QueryTable* grid : {m_grid, m_gridDetail})
    grid->setGeometry(QRect(20, gridTop, std::max(0, W - 40), std::max(0, bottom - gridTop)));

  struct Place {
    QWidget* widget;
    int left, right, top, bottom;
  };
  // At a width of 1000 the start date runs from 105 to 235 and the end date from 265 to 395. The
  // product button hangs on the right edge, from 965 to 983.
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
      {m_btnProduct, W - 35, W - 17, 67, 88},
  };
  // In a window too narrow for those shares (the designer's preview) a date field takes the room
  // a whole date needs; what follows on the line moves along, the product field giving it up.
  int shift = 0;
  // At a width of 400 each date field gets 52 pixels. If it needs 90, it grows by 38, and what
  // follows moves by 38 after the first and 76 after the second. The product field's right edge
  // stays put, so its left edge moves in and it shrinks, down to zero at the least.
  for (const Place& p : period) {
    const bool anchored = p.widget == m_edtProduct || p.widget == m_btnProduct;
    const int left = p.left + (p.widget == m_btnProduct ? 0 : shift);
    int right = p.right + (anchored ? 0 : shift);
    if (p.widget == m_dtStart || p.widget == m_dtEnd) {
      const int short_ = std::max(0, p.widget->minimumSizeHint().width() - (right - left));
      right += short_;
      shift += short_;
    }
    p.widget->setGeometry(left, p.top, std::max(0, right - left), p.bottom - p.top);
  }

  // Two fifths of each quarter go to the label. At a width of 1000 p2 is 100: the first label
  // starts at 15 and is 95 wide, and its control starts at 103.
  const int p2 = 2 * (q / 5);
  for (int k = 0; k < static_cast<int>(m_rows.size()); ++k) {
    query::ConditionRow& row = m_rows[k];
    if (!row.HasControl()) continue;
    // Four rows to a line: k = 5 is the second column of the second line, at top 132.
    const int column = k % 4;
    const int top = k < 4 ? 100 : 132;
    const int lefts[] = {p2 + 3, q + p2 + 3, 2 * q + p2 + 3, 3 * q + p2 + 3};
    const int rights[] = {q + 10, 2 * q + 10, 3 * q, 4 * q - 15};
    const int pickRights[] = {q - 10, 2 * q - 10, 3 * q - 20, 4 * q - 35};
    const int labelLefts[] = {15, q + 15, 2 * q + 15, 3 * q + 11};
    row.label->setGeometry(labelLefts[column], top + 5, std::max(0, p2 - 5), 15);
    // A lookup button takes its room from the control: at a width of 1000 the first control ends
    // at 240 instead of 260, and the button fills 240 to 258.
    const int right = row.button ? pickRights[column] : rights[column];
    QWidget* control = row.edit ? static_cast<QWidget*>(row.edit) : row.combo;
    control->setGeometry(lefts[column], top, std::max(0, right - lefts[column]), 20);
    if (row.button) row.button->setGeometry(right, top - 1, 18, 22);
  }
}

void CQueryBillDlg::paintEvent(QPaintEvent* event) {
  CModuleWindow::paintEvent(event);
  QPainter painter(this);
  PaintTitleBand(painter, width(), 50, QString::fromStdString(model_.m_strTitle));
  // The legend belongs to order queries alone; the same flag reserves its strip in OnSize.
  if (!model_.m_bOrderQuery) return;
  QFont legend(QStringLiteral("宋体"));
  // Sized in pixels because the legend's rectangles are fixed in pixels too.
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
