// The bill-of-materials editor's window: its controls, their binding to the model, the product
// picker and file dialog the model's commands need, the keys and the layout.
#include "client/master/CBomDlg.h"

#include <QGroupBox>
#include <QStyle>
#include <QTreeWidget>

#include "client/master/CPmcTreeDlg.h"
#include "client/master/MasterGrid.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/PinnedTotals.h"

namespace koval::client {
namespace {

using namespace master;
using Command = BomModel::Command;

// Pixels from the left: the tree runs from 15 to 225, the buttons from 240 to 240 + 75 = 315 and
// the grid from 330, so neighbours stand 15 apart. Change one value and the others must follow.
constexpr int kColumnLeft = 240;
constexpr int kColumnWidth = 75;
constexpr int kColumnTop = 74;
constexpr int kSlotHeight = 30;
constexpr int kTreeLeft = 15;
constexpr int kTreeRight = 225;
constexpr int kGridLeft = 330;

}  // namespace

CBomDlg::CBomDlg(QWidget* parent) : MasterTreeWindow(parent) {
  CreateControls();
  ConnectSignals();
}

CBomDlg::~CBomDlg() = default;

// Builds the controls in the order they need each other: the product button before the editor that
// is handed it, and tree, buttons and grid before the splitter that takes their pointers.
void CBomDlg::CreateControls() {
  SetDialogBackground(*this, kWindowBack);
  MakeTree(QStringLiteral("产品组成(&G)"));
  QPalette colours = m_tree->palette();
  colours.setColor(QPalette::Text, Qt::black);
  m_tree->setPalette(colours);
  mirror_->SetPictures(
      {style()->standardIcon(QStyle::SP_DirIcon), style()->standardIcon(QStyle::SP_FileIcon)});
  m_grid = new CTamselGrid(this);
  new PinnedTotals(*m_grid);
  m_btnProduct =
      new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), this);
  m_btnProduct->setToolTip(QStringLiteral("产品"));
  MakeEditor([this](const InPlaceEditor::Typed& typed) { CommitTextOrChoice(model_, typed); },
             m_btnProduct);
  m_edit = editor_->Edit();
  m_combo = editor_->List();
  int slot = 0;
  // Each call takes the next slot down: the first button stands at 74, the second at 104, the
  // eighth at 74 + 7 * 30 = 284. A height of 24 in a slot of 30 leaves 6 pixels between buttons.
  auto button = [this, &slot](const char* caption) {
    auto* b = new CXPButton(QString::fromUtf8(caption), this);
    b->setGeometry(kColumnLeft, kColumnTop + slot++ * kSlotHeight, kColumnWidth, 24);
    return b;
  };
  m_btnAdd = button("增加(&N)");
  m_btnDelete = button("删除(&D)");
  m_btnSave = button("保存(&S)");
  m_btnDeleteBom = button("删除组成(&Q)");
  m_btnCopy = button("复制(&Y)");
  m_btnPaste = button("粘贴(&B)");
  m_btnNumberUp = button("编号递增(&F)");
  m_btnNumberDown = button("编号递减(&L)");
  m_btnRefresh = button("刷新(&X)");
  // Hidden and left out of the splitter's buttons; being created last, it leaves no gap in the
  // column.
  m_btnRefresh->hide();
  m_tree->setGeometry(QRect(QPoint(kTreeLeft, kColumnTop), QPoint(kTreeRight - 1, 400)));
  m_grid->setGeometry(QRect(QPoint(kGridLeft, 70), QPoint(700, 400)));
  splitter_ = new PaneSplitter(*this,
                               {.tree = m_tree,
                                .buttons = {m_btnAdd, m_btnDelete, m_btnSave, m_btnDeleteBom,
                                            m_btnCopy, m_btnPaste, m_btnNumberUp, m_btnNumberDown},
                                .grid = m_grid,
                                .treeFrame = m_frameTree,
                                .gridFrame = m_frameGrid},
                               [this] { CloseEditors(); });
}

void CBomDlg::ConnectSignals() {
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnTreeSelChanged(); });
  connect(m_tree, &QTreeWidget::itemClicked, this, [this] { OnTreeClick(); });
  connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { OnCellChanged(); });
  connect(m_grid, &QTableWidget::cellClicked, this, [this] { OnGridClick(); });
  connect(m_btnAdd, &QPushButton::clicked, this, [this] { OnAddRow(); });
  connect(m_btnDelete, &QPushButton::clicked, this, [this] { OnDeleteRow(); });
  connect(m_btnSave, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(m_btnDeleteBom, &QPushButton::clicked, this, [this] { OnDeleteBom(); });
  connect(m_btnCopy, &QPushButton::clicked, this, [this] { OnCopy(); });
  connect(m_btnPaste, &QPushButton::clicked, this, [this] { OnPaste(); });
  connect(m_btnNumberUp, &QPushButton::clicked, this, [this] { OnNumberUp(); });
  connect(m_btnNumberDown, &QPushButton::clicked, this, [this] { OnNumberDown(); });
  connect(m_btnRefresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
  connect(m_btnProduct, &QPushButton::clicked, this, [this] { OnProducts(); });
}

// Takes the ids at EveryTime alone and initialises at AfterCreation alone. OnInitDialog opens the
// model with these ids, so they must be set before it runs.
void CBomDlg::ApplyModule(const ModuleRecord& record, Moment moment) {
  if (moment != Moment::EveryTime) {
    if (moment == Moment::AfterCreation) InitialiseOnce();
    return;
  }
  m_nTableID = record.TableId;
  m_nModuleKind = record.Kind;
  m_nTreeTableID = record.SourceTableId;
}

int CBomDlg::ContextPopup() const {
  return master::command::kPopupPrintOnly;
}

// Only a composition that was really stored counts as saved. A refused edit, a missing right or a
// row without its component makes OnSave return 0, and so gives false here.
bool CBomDlg::SaveForQuestion() {
  return OnSave() == 1;
}

void CBomDlg::SetTips() {
  const std::pair<CXPButton*, std::pair<const char*, const char*>> tips[] = {
      {m_btnAdd, {"增加同级", "增加一个同级的项目"}},
      {m_btnDelete, {"删除", "删除一个项目"}},
      {m_btnSave, {"保存", "保存这个物料组成"}},
      {m_btnDeleteBom, {"删除组成", "删除这个物料组成"}},
      {m_btnCopy, {"引用", "复制一个物料组成"}},
      {m_btnPaste, {"粘贴", "粘贴一个物料组成"}},
      {m_btnRefresh, {"刷新", "刷新树列表和表格列表"}},
      {m_btnNumberUp, {"编号递增", "从选定项目开始编号递增1"}},
      {m_btnNumberDown, {"编号递减", "从选定项目开始编号递减1"}},
  };
  for (const auto& [button, tip] : tips)
    SetClientToolTip(button, QString::fromUtf8(tip.first), QString::fromUtf8(tip.second));
}

// Rebuilds the columns from the field definitions. Signals stay blocked, because changing rows and
// columns can move the current cell and would lead back into OnCellChanged.
void CBomDlg::ShowHead() {
  const QSignalBlocker quiet(m_grid);
  const int headRows = model_.HeadRows();
  const FieldList& fields = model_.Fields();
  // The one row beyond the head is the totals row; the two extra columns are marker and serial.
  // Five fields thus give 7 columns, with the fields in 2 to 6.
  m_grid->SetRows(headRows + 1);
  m_grid->SetCols(fields.Count() + 2);
  m_grid->SetFixedRows(headRows);
  SetColWidth(*m_grid, 0, kMarkerTwips);
  SetColWidth(*m_grid, 1, kNumberTwips);
  for (int k = 0; k < fields.Count(); ++k) {
    const FieldDef& field = fields.fields[static_cast<size_t>(k)];
    SetColWidth(*m_grid, k + 2, field.width * kTwipsPerWidthUnit);
    m_grid->SetColAlignment(k + 2, ShownAlignOf(field));
  }
  if (headRows == 1) m_grid->SetColAlignment(1, ui::FlexGrid::Align::Center);
  // Applied after the definitions so that these widths win; a negative entry leaves the defined
  // width in place.
  const std::vector<int>& widths = model_.FileWidths();
  for (size_t c = 0; c < widths.size(); ++c)
    if (widths[c] >= 0) SetColWidth(*m_grid, static_cast<int>(c), widths[c]);
  SetRowHeights(*m_grid, kRowTwips);
  // The widths start again from the definitions: the texts already shown widen them anew.
  m_grid->FitColumnsToTexts();
}

// Brings all controls in line with the model. Setting the tree and the grid raises the same
// signals as the operator does; showing_ makes the selection handlers ignore them, or each redraw
// would act as a new choice.
void CBomDlg::ShowModel() {
  showing_ = true;
  mirror_->Show(model_.Tree(), model_.CurrentNode());
  // ShowHead sets every column width anew, so it runs only for a new head generation and not at
  // each redraw.
  if (shownHead_ != model_.HeadGeneration()) {
    shownHead_ = model_.HeadGeneration();
    ShowHead();
  }
  m_grid->SetRedraw(false);
  // The model sets its column to 0 after a row is deleted or products are added; the grid then
  // shows column 1, so the marker column never becomes current.
  ShowCells(model_.Grid(), *m_grid, model_.Row(), std::max(model_.Col(), 1));
  m_grid->SetRedraw(true);
  const std::pair<CXPButton*, Command> buttons[] = {
      {m_btnAdd, Command::Add},           {m_btnDelete, Command::Delete},
      {m_btnSave, Command::Save},         {m_btnDeleteBom, Command::DeleteBom},
      {m_btnCopy, Command::Copy},         {m_btnPaste, Command::Paste},
      {m_btnNumberUp, Command::NumberUp}, {m_btnNumberDown, Command::NumberDown}};
  for (const auto& [button, command] : buttons) button->setEnabled(model_.Enabled(command));
  // Comes after the cells, since the overlay lies on one of them and must find it in its final
  // place.
  editor_->Show(model_.Editor());
  update();
  showing_ = false;
}

void CBomDlg::OnInitDialog() {
  SetTips();
  WaitCursor wait;
  model_.Open(m_nTableID, m_nTreeTableID);
  ShowModel();
  // Lays the panes out once without a real resize; the null event tells resizeEvent to leave out
  // the base class.
  resizeEvent(nullptr);
}

void CBomDlg::ReloadForTable() {
  model_.ReloadForTable(m_nTableID, m_nTreeTableID);
  ShowModel();
}

void CBomDlg::OnTreeSelChanged() {
  if (showing_) return;
  const int node = mirror_->NodeOf(m_tree->currentItem());
  // The order matters: SelectNode is asked only once the open edit is closed, so a refused edit
  // keeps the old node. No current item (node below 0) asks nothing of the model and needs no
  // setting back.
  const bool moved = node < 0 || (CloseEditors() && model_.SelectNode(node));
  ShowModel();
  // A kept selection (the operator cancelled the save question) shows the old node again; the
  // click that asked goes on to select the item it was on, so the tree is set back after it.
  if (!moved)
    QMetaObject::invokeMethod(
        this, [this] { ShowModel(); }, Qt::QueuedConnection);
}

// A click on the item that is already current raises no selection change, so the open edit is
// closed from here.
void CBomDlg::OnTreeClick() {
  CloseEditors();
}

void CBomDlg::OnCellChanged() {
  if (showing_) return;
  // The target is read before CloseEditors, so that nothing the closing does to the grid's current
  // cell can change it. If the edit refuses to close, the model keeps its cell and ShowModel moves
  // the grid back there.
  const int row = m_grid->Row();
  const int col = m_grid->Col();
  if (CloseEditors()) model_.SetCurrentCell(row, col);
  ShowModel();
}

void CBomDlg::OnAddRow() {
  Run([this] { model_.AddRow(); });
}

void CBomDlg::OnDeleteRow() {
  Run([this] { model_.DeleteRow(); });
}

void CBomDlg::OnNumberUp() {
  Run([this] { model_.NumberUp(); });
}

void CBomDlg::OnNumberDown() {
  Run([this] { model_.NumberDown(); });
}

// Lets the operator pick several products from the current column's source table. The picker's ids
// and names run in parallel, and AddProducts gives each product after the first a new row above
// the totals.
void CBomDlg::OnProducts() {
  // The first picked product goes into the open cell, as if chosen in its list.
  const std::optional<int32_t> source = model_.ProductSource();
  // The marker and serial columns have no field and so no source table; the button then does
  // nothing.
  if (!source) return;
  CPmcTreeDlg picker(this);
  picker.m_bMulti = 1;
  picker.m_nTableID = *source;
  picker.m_nShowTableID = model_.TableId();
  if (picker.exec() != QDialog::Accepted) return;
  m_grid->SetRedraw(false);
  model_.AddProducts(picker.m_arrIDs, picker.m_arrNames);
  ShowModel();
  m_grid->SetRedraw(true);
}

// Returns 1 when the composition was stored, otherwise 0. The open edit must be committed first,
// because Save clears the editor and what was typed would be missing from the stored data.
int CBomDlg::OnSave() {
  if (!CloseEditors()) return 0;
  const int saved = model_.Save();
  // Redraws after a failed save too: Save drops untouched rows before its checks, so the grid may
  // have changed even when nothing was stored.
  ShowModel();
  return saved;
}

void CBomDlg::OnDeleteBom() {
  Run([this] { model_.DeleteBom(); });
}

void CBomDlg::OnCopy() {
  Run([this] { model_.Copy(); });
}

void CBomDlg::OnPaste() {
  Run([this] { model_.Paste(); });
}

// Only takes note of the tree gaining focus; the event still goes on to the base class, so the
// tree handles it as usual.
bool CBomDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_tree && event->type() == QEvent::FocusIn) OnTreeSetFocus();
  return CModuleWindow::eventFilter(watched, event);
}

void CBomDlg::resizeEvent(QResizeEvent* event) {
  // OnInitDialog calls this with a null event, which must not reach the base class.
  if (event) CModuleWindow::resizeEvent(event);
  splitter_->LayOut(kColumnTop, QPoint(kGridLeft, 70));
}

}  // namespace koval::client
