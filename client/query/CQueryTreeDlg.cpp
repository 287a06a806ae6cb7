// The tree query window: construction, the module's values, the head condition's controls,
// painting, and showing the model. The command handlers are in CQueryTreeDlgCommands.cpp.
#include "client/query/CQueryTreeDlg.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "client/query/FocusWatch.h"
#include "client/query/GridDisplay.h"
#include "client/query/QueryViewCommands.h"
#include "client/shell/CTradedeskApp.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/TitleBand.h"

namespace koval::client {
namespace {

const QColor kBackground(240, 236, 240);
// The mark image is the 16 pixels left of an item's text.
constexpr int kMarkWidth = 16;

}  // namespace

// Builds the controls and their connections without loading the model, which waits for
// OnInitDialog. The pick button is made without a parent and gets one when the layout of
// conditions_ takes it in.
CQueryTreeDlg::CQueryTreeDlg(QWidget* parent)
    : QueryWindow(parent),
      m_dtStart(new CFlatDatetime1(this)),
      m_dtEnd(new CFlatDatetime1(this)),
      m_tree(new QTreeWidget(this)),
      m_btnPick(new QPushButton(QStringLiteral("弹出查询窗口(&Z)"))),
      m_gridSummary(new ui::FlexGrid(this)),
      m_gridDetail(new ui::FlexGrid(this)),
      splitter_(new QSplitter(this)),
      conditions_(new QWidget(this)),
      sortAscending_(new QAction(QStringLiteral("升序排列(&S)"), this)),
      sortDescending_(new QAction(QStringLiteral("降序排列(&J)"), this)),
      chart_(new QAction(QStringLiteral("图表对比(&B)"), this)) {
  // Without automatic filling, Qt would not paint the window colour set in the palette below.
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
    // The ids 0, 1 and 2 are what checkedId returns later, and ReadControls stores that number as
    // the display mode.
    modes->addButton(m_radioMode[i], i);
  }
  m_radioMode[0]->setChecked(true);
  auto* line = new QHBoxLayout(conditions_);
  auto* period = new QLabel(QStringLiteral("显示期间段:"), conditions_);
  NameRange(*m_dtStart, *m_dtEnd, CaptionName(period->text()));
  line->addWidget(period);
  line->addWidget(m_dtStart);
  line->addWidget(new QLabel(QStringLiteral("至"), conditions_));
  line->addWidget(m_dtEnd);
  for (QRadioButton* radio : m_radioMode) line->addWidget(radio);
  line->addWidget(m_btnPick);
  // This stretch must stay the last item of the line, because CreateHeadControls inserts the head
  // condition's controls just before it.
  line->addStretch();
  // Hidden until ShowModel has a category table and more than one category to offer.
  m_btnPick->hide();

  m_tree->setHeaderHidden(true);
  m_tree->setAutoFillBackground(true);
  QPalette treeLook = m_tree->palette();
  treeLook.setColor(QPalette::Base, QColor(187, 187, 215));
  m_tree->setPalette(treeLook);
  // Qt delivers the tree's mouse events to its viewport, so a filter on the tree widget itself
  // would miss the clicks on the marks.
  m_tree->viewport()->installEventFilter(this);
  auto* grids = new QWidget(splitter_);
  auto* gridLayout = new QVBoxLayout(grids);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  gridLayout->addWidget(m_gridSummary);
  // Both grids share one pane of the splitter. ShowGrids keeps one visible and hides the other.
  gridLayout->addWidget(m_gridDetail);
  m_gridDetail->hide();
  splitter_->addWidget(m_tree);
  splitter_->addWidget(grids);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({200, 800});
  auto* layout = new QVBoxLayout(this);
  // The top margin of 50 keeps the controls below the title band, which paintEvent draws 45 pixels
  // high.
  layout->setContentsMargins(10, 50, 10, 10);
  layout->addWidget(conditions_);
  layout->addWidget(splitter_, 1);

  // idClicked comes from the operator's clicks and not from setChecked. The id is dropped here
  // because the handler asks the button group for it.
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
  // Each action carries its command number as data, besides being connected to its handler.
  sortAscending_->setData(query::command::kSortAscending);
  sortDescending_->setData(query::command::kSortDescending);
  chart_->setData(query::command::kChartCompare);
  connect(sortAscending_, &QAction::triggered, this, [this] { OnSortAscending(); });
  connect(sortDescending_, &QAction::triggered, this, [this] { OnSortDescending(); });
  connect(chart_, &QAction::triggered, this, [this] { OnChartDisplay(); });
  for (ui::FlexGrid* grid : {m_gridSummary, m_gridDetail}) {
    OfferMenuOn(*grid, [this] { return GridMenuItems(); });
    // The object PinTotals returns is offered the same menu as the grid, so a right click there
    // gives the same choices.
    OfferMenuOn(query::PinTotals(*grid), [this] { return GridMenuItems(); });
    connect(grid, &QTableWidget::currentCellChanged, this, [this, grid](int, int, int, int) {
      query::QueryGrid& model = grid == m_gridSummary ? model_.SummaryGrid() : model_.DetailGrid();
      // The model is told the new row first, and then column 0 is copied back for the rows both
      // sides have. With 12 model rows and 10 on screen, rows 0 to 9 are copied.
      query::QueryTreeModel::SetCurrentRow(model, grid->Row());
      for (int r = 0; r < model.Rows() && r < grid->Rows(); ++r)
        grid->SetTextMatrix(r, 0, QString::fromStdString(model.Text(r, 0)));
    });
  }
}

void CQueryTreeDlg::ApplyModule(const ModuleRecord& record, Moment moment) {
  switch (moment) {
    case Moment::EveryTime: {
      // Compared before m_nTableID is overwritten below. With table 5 loaded, a record for table 7
      // gives true. Before OnInitDialog has run it is false, as there is nothing to reload.
      const bool otherTable = initialised_ && record.TableId != model_.m_nTableID;
      // Before initialisation the print settings are left alone here; the AfterCreation case sets
      // them.
      if (initialised_) {
        model_.m_strDoublePrint = record.DoublePrint;
        model_.m_strDoublePrintData = record.DoublePrintData;
      }
      model_.m_nTableID = record.TableId;
      // While the detail grid is showing, the model keeps the title it has.
      if (!model_.m_bShowingDetail) model_.m_strTitle = record.Name;
      const QString title = QString::fromStdString(record.Name);
      NameList(*m_tree, title, QStringLiteral("类别"));
      NameList(*m_gridSummary, title, QStringLiteral("汇总"));
      NameList(*m_gridDetail, title, QStringLiteral("明细"));
      for (ui::FlexGrid* grid : {m_gridSummary, m_gridDetail}) PinnedTotals::Of(*grid)->NameFor(title);
      // ReloadForTable takes no table number, so the new one has to be in the model by now.
      if (otherTable) ReloadForTable();
      update();
      break;
    }
    case Moment::BeforeCreation:
      break;
    case Moment::AfterCreation:
      model_.m_strDoublePrint = record.DoublePrint;
      model_.m_strDoublePrintData = record.DoublePrintData;
      OnInitDialog();
      break;
  }
}

// AfterCreation also calls OnInitDialog. Whichever comes first does the work, and the flag in
// OnInitDialog makes the other return at once.
void CQueryTreeDlg::FirstShown() {
  OnInitDialog();
}

std::optional<bool> CQueryTreeDlg::CommandAvailable(int commandId) const {
  return query::SharedCommandAvailable(commandId);
}

// Shared commands are tried first, and an answer from them is final, even false. Without an
// answer, the two commands of this window are tried; false at the end means the command was not
// handled here.
bool CQueryTreeDlg::HandleCommand(int commandId) {
  if (const std::optional<bool> shared = query::RouteSharedCommand(*this, model_, commandId))
    return *shared;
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

void CQueryTreeDlg::OnInitDialog() {
  if (initialised_) return;
  // Set before the work starts, so a call that arrives during the loading returns at once.
  initialised_ = true;
  model_.OnInitDialog(QDate::currentDate());
  // The model settles the period, which replaces the current date the constructor put in both date
  // controls.
  m_dtStart->setDate(model_.m_dtStart);
  m_dtEnd->setDate(model_.m_dtEnd);
  // The head controls are built from the model's conditions and the tree from its categories, so
  // both must follow the model's own OnInitDialog.
  CreateHeadControls();
  ShowTree();
  if (!treeItems_.empty()) {
    m_tree->expandItem(treeItems_.front());
    m_tree->setCurrentItem(treeItems_.front());
  }
  ShowModel();
}

void CQueryTreeDlg::ReloadForTable() {
  // The widths on screen belong to the old table's grids, so they are handed over before the model
  // reloads.
  TakeWidths();
  model_.ReloadForTable();
  m_head.Destroy();
  CreateHeadControls();
  // Emptying the list makes ShowTree rebuild the tree. Otherwise two tables with 12 categories
  // each would look unchanged, and the old items would only get new texts.
  treeItems_.clear();
  ShowTree();
  ShowModel();
}

// Handles condition 0 only, the one head condition this window shows. When no controls are created
// for it, the line stays as the constructor laid it out.
void CQueryTreeDlg::CreateHeadControls() {
  const query::HeadConditions& conditions = model_.Conditions();
  if (!query::CreateConditionControls(m_head, conditions, 0, conditions_)) return;
  // The cast holds because the constructor gives conditions_ a QHBoxLayout.
  auto* line = static_cast<QHBoxLayout*>(conditions_->layout());
  for (QWidget* w : {static_cast<QWidget*>(m_head.label), static_cast<QWidget*>(m_head.edit),
                     static_cast<QWidget*>(m_head.combo), static_cast<QWidget*>(m_head.button)})
    if (w) line->insertWidget(line->count() - 1, w);
  // Leaving the control is what hands its value to the model, so the watch runs the matching
  // handler.
  if (m_head.edit)
    m_head.watch = query::FocusWatch(m_head.edit, [this] { OnFirstHeadEditKillFocus(); });
  if (m_head.button)
    connect(m_head.button, &QPushButton::clicked, this, &CQueryTreeDlg::OnHeadLookup);
  if (m_head.combo)
    m_head.watch = query::FocusWatch(m_head.combo, [this] { OnHeadComboKillFocus(); });
}

// Gathers everything the operator can set here, so it has to run before a model command that
// depends on those values.
void CQueryTreeDlg::ReadControls() {
  model_.m_dtStart = m_dtStart->date();
  model_.m_dtEnd = m_dtEnd->date();
  // checkedId is -1 when no button is checked. The maximum turns that into 0, the 全部 mode.
  model_.m_nDisplayMode = std::max(0, m_radioMode[0]->group()->checkedId());
  query::TakeConditionText(m_head, model_.Conditions(), 0);
  query::TakeComboChoice(m_head, model_.Conditions(), 0);
  // Widths the operator has dragged go to the model too, so that a later ShowGrids does not work
  // from older ones.
  TakeWidths();
}

void CQueryTreeDlg::TakeWidths() {
  query::TakeWidths(model_.SummaryGrid(), *m_gridSummary);
  query::TakeWidths(model_.DetailGrid(), *m_gridDetail);
}

// Shows the head condition, the pick button and the grids, but not the tree. A caller that has
// changed categories or marks must call ShowTree as well.
void CQueryTreeDlg::ShowModel() {
  const bool shown = model_.HeadConditionShown();
  for (QWidget* w : {static_cast<QWidget*>(m_head.label), static_cast<QWidget*>(m_head.edit),
                     static_cast<QWidget*>(m_head.combo), static_cast<QWidget*>(m_head.button)})
    if (w) w->setVisible(shown);
  if (m_head.HasControl()) query::ShowConditionRow(m_head, model_.Conditions(), 0);
  // The picker needs a table to pick from and at least two categories; with one category the
  // button stays hidden.
  m_btnPick->setVisible(model_.CategoryPickerTable() != 0 && model_.Categories().Count() > 1);
  ShowGrids();
  // The title is painted and not held in a control, so a repaint is needed to show a changed one.
  update();
}

void CQueryTreeDlg::ShowGrids() {
  // Both grids are filled, the hidden one too, and m_bShowingDetail then decides which is visible.
  query::ShowGrid(model_.SummaryGrid(), *m_gridSummary);
  query::ShowGrid(model_.DetailGrid(), *m_gridDetail);
  const bool detail = model_.m_bShowingDetail != 0;
  m_gridDetail->setVisible(detail);
  m_gridSummary->setVisible(!detail);
  for (QRadioButton* radio : m_radioMode) radio->setVisible(!detail);
}

void CQueryTreeDlg::ShowTree() {
  const query::CategoryTree& categories = model_.Categories();
  // Items are rebuilt only when their number differs. Otherwise just texts and marks are
  // refreshed, which keeps the expanded branches and the selection.
  if (static_cast<int>(treeItems_.size()) != categories.Count()) {
    m_tree->clear();
    treeItems_.assign(categories.Count(), nullptr);
    // A parent must come before its children in this order, because a child is created under
    // treeItems_[parent].
    for (int item : categories.DisplayOrder()) {
      const int parent = categories.Parent(item);
      treeItems_[item] =
          parent < 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(treeItems_[parent]);
      // The category index travels with the item. The selection handler and the mouse filter read
      // it back from here.
      treeItems_[item]->setData(0, Qt::UserRole, item);
    }
  }
  for (int item = 0; item < categories.Count(); ++item) {
    treeItems_[item]->setText(0, QString::fromStdString(categories.Text(item)));
    treeItems_[item]->setCheckState(0, categories.IsMarked(item) ? Qt::Checked : Qt::Unchecked);
  }
}

bool CQueryTreeDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_tree->viewport() &&
      (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QTreeWidgetItem* hit = m_tree->itemAt(mouse->position().toPoint());
    if (hit) {
      // The mark zone runs from the left edge to 24 pixels beyond it, both ends included. For an
      // item starting at x = 40, that is 40 to 64.
      const QRect rect = m_tree->visualItemRect(hit);
      const int x = mouse->position().toPoint().x();
      // The check indicator stands where the original drew its mark image.
      const bool onMark = x >= rect.left() && x <= rect.left() + kMarkWidth + 8;
      const int item = hit->data(0, Qt::UserRole).toInt();
      if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
          onMark) {
        OnTreeMarkClicked(item);
        // Returning true keeps the release from the tree, so Qt does not toggle the check box
        // itself. The model decides the mark, and ShowTree draws it.
        return true;
      }
      if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton &&
          onMark) {
        // The item is made current before its mark is handled, as the press is then swallowed and
        // the tree never gets to select it.
        m_tree->setCurrentItem(hit);
        OnTreeRightMarkClicked(item);
        return true;
      }
    }
  }
  return CModuleWindow::eventFilter(watched, event);
}

void CQueryTreeDlg::paintEvent(QPaintEvent* event) {
  CModuleWindow::paintEvent(event);
  QPainter painter(this);
  PaintTitleBand(painter, width(), 45, QString::fromStdString(model_.m_strTitle));
}

}  // namespace koval::client
