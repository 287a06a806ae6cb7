// The product window: its controls, their binding to the model, the filter and file dialogs the
// model's commands need, the keys and the layout.
#include "client/master/CCpDlg.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <QTreeWidget>

#include "client/master/CCpOptionDlg.h"
#include "client/master/MasterGrid.h"
#include "client/master/ProductTree.h"
#include "client/query/CKeHuOptionDlg.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DialogLook.h"

namespace koval::client {
namespace {

using namespace master;
using Control = ProductModel::Control;

// Where the command column lies: its left edge, width and the slots from the top.
constexpr int kColumnLeft = 240;
constexpr int kColumnWidth = 70;
// Slot 0 starts at 74 and slot 3 at 74 + 3 * 30 = 164. A button is 24 high, which leaves a gap of
// 6 to the next slot.
constexpr int kColumnTop = 74;
constexpr int kSlotHeight = 30;
constexpr int kButtonHeight = 24;
constexpr int kTreeLeft = 15;
constexpr int kTreeRight = 225;
constexpr int kGridLeft = 320;

QRect Slot(int slot, int height = kButtonHeight) {
  return QRect(kColumnLeft, kColumnTop + slot * kSlotHeight, kColumnWidth, height);
}

// Visibility and enabling both come from the model's state, so a handler that wants a button
// hidden or greyed must change the model, not the widget.
void Apply(QWidget* widget, ProductModel::ControlState state) {
  widget->setVisible(state.shown);
  widget->setEnabled(state.enabled);
}

}  // namespace

// The controls have to exist before their signals are connected.
CCpDlg::CCpDlg(QWidget* parent) : MasterTreeWindow(parent) {
  CreateControls();
  ConnectSignals();
}

CCpDlg::~CCpDlg() = default;

void CCpDlg::CreateControls() {
  SetDialogBackground(*this, kWindowBack);
  MakeTree(QStringLiteral("本级列表(&G)"));
  m_grid = new CTamselGrid(this);
  // One empty cell for now; ShowModel shapes the grid once the model has fields.
  m_grid->SetRows(1);
  m_grid->SetCols(1);
  // The editor hands what was typed or chosen to this callback, which passes it to the model. The
  // edit and the list belong to editor_, so m_edit and m_combo can be taken only after this call.
  MakeEditor([this](const InPlaceEditor::Typed& typed) { CommitTextOrChoice(model_, typed); });
  m_edit = editor_->Edit();
  m_combo = editor_->List();
  auto button = [this](const char* caption, QRect at) {
    auto* b = new CXPButton(QString::fromUtf8(caption), this);
    b->setGeometry(at);
    return b;
  };
  // Some buttons share a slot, such as this one and the next in slot 0. ShowModel shows or hides
  // each according to the model's state for it, so two sharing a slot must not be shown together.
  m_btnAddSibling = button("增加同级(&J)", Slot(0));
  m_btnAddDetail = button("增加明细(&B)", Slot(0));
  m_btnAddChild = button("增加下级(&Y)", Slot(1));
  m_btnDeleteDetail = button("删除明细(&L)", Slot(1));
  m_btnDelete = button("删除(&D)", Slot(2));
  m_btnExitDetail = button("退出明细(&Q)", Slot(2));
  m_btnRefresh = button("刷新(&X)", Slot(3));
  m_btnDetail = button("明细(&M)", Slot(4));
  m_btnNumberUp = button("编号递增(&U)", Slot(4));
  m_btnLocate = button("定位(&N)", Slot(5));
  m_btnNumberDown = button("编号递减(&W)", Slot(6));
  m_btnRenumber = button("编号连续(&O)", Slot(7));
  m_btnUpload = button("", Slot(8));
  m_btnUpload->setToolTip(QStringLiteral("文件位置"));
  // A button with a picture and no caption is heard by what it is for.
  m_btnUpload->setAccessibleName(QStringLiteral("文件位置"));
  m_btnUpload->hide();
  m_groupCategory = new QGroupBox(QStringLiteral("类别"), this);
  // The box starts at 74 + 6 * 30 = 254 and is 100 high, so it covers the places of slots 6 to 8
  // and reaches into slot 9.
  m_groupCategory->setGeometry(Slot(6, 100));
  // The radio buttons are children of the window and not of the group box. They are therefore
  // placed in window coordinates, and hiding the box does not hide them; ShowModel sets their
  // state one by one.
  m_radioFinished = new QRadioButton(QStringLiteral("产成品"), this);
  m_radioRaw = new QRadioButton(QStringLiteral("原材料"), this);
  m_radioOther = new QRadioButton(QStringLiteral("其  他"), this);
  const QRect group = m_groupCategory->geometry();
  // With the box at 254 the buttons lie at 274, 299 and 324. The last one ends at 346, inside the
  // box's lower edge at 354.
  int y = group.y() + 20;
  for (QRadioButton* radio : {m_radioFinished, m_radioRaw, m_radioOther}) {
    radio->setGeometry(group.x() + 5, y, group.width() - 10, 22);
    y += 25;
  }
  // The ids are the model's category values: a click sends the id to ChangeCategory, and ShowModel
  // finds the button to check by the same id. A new category needs a button with its id here.
  m_categories = new QButtonGroup(this);
  m_categories->addButton(m_radioFinished, kFinishedGoods);
  m_categories->addButton(m_radioRaw, kRawMaterials);
  m_categories->addButton(m_radioOther, kOtherGoods);
  // A QRect made from two points includes both corners, hence the - 1: the tree covers 15 to 224,
  // a width of 210.
  m_tree->setGeometry(QRect(QPoint(kTreeLeft, kColumnTop), QPoint(kTreeRight - 1, 400)));
  m_grid->setGeometry(QRect(QPoint(kGridLeft, 72), QPoint(700, 400)));
  // Built last, because it takes the pointers of the controls it arranges. The editors and the
  // upload button are not in its lists; the callback closes the former and hides the latter.
  splitter_ = new PaneSplitter(
      *this,
      {.tree = m_tree,
       .buttons = {m_btnAddSibling, m_btnAddChild, m_btnDelete, m_btnRefresh, m_btnDetail,
                   m_btnAddDetail, m_btnDeleteDetail, m_btnExitDetail, m_btnNumberUp,
                   m_btnNumberDown, m_groupCategory, m_btnRenumber, m_btnLocate},
       .grid = m_grid,
       .radios = {m_radioFinished, m_radioRaw, m_radioOther},
       .treeFrame = m_frameTree,
       .gridFrame = m_frameGrid},
      [this] {
        CloseEditors();
        m_btnUpload->hide();
      });
}

void CCpDlg::ConnectSignals() {
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnTreeSelChanged(); });
  connect(m_tree, &QTreeWidget::itemClicked, this, [this] { OnTreeClick(); });
  // Both signals lead to one handler, told apart by the flag. Clicking another cell raises the
  // change first and the click after it; clicking the current cell raises just the click.
  connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { OnCellChanged(false); });
  connect(m_grid, &QTableWidget::cellClicked, this, [this] { OnCellChanged(true); });
  connect(m_btnAddSibling, &QPushButton::clicked, this, [this] { OnAddSibling(); });
  connect(m_btnAddChild, &QPushButton::clicked, this, [this] { OnAddChild(); });
  connect(m_btnDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(m_btnDetail, &QPushButton::clicked, this, [this] { OnDetail(); });
  connect(m_btnAddDetail, &QPushButton::clicked, this, [this] { OnAddDetail(); });
  connect(m_btnDeleteDetail, &QPushButton::clicked, this, [this] { OnDeleteDetail(); });
  connect(m_btnExitDetail, &QPushButton::clicked, this, [this] { OnExitDetail(); });
  connect(m_btnRefresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
  connect(m_btnNumberUp, &QPushButton::clicked, this, [this] { OnNumberUp(); });
  connect(m_btnNumberDown, &QPushButton::clicked, this, [this] { OnNumberDown(); });
  connect(m_btnRenumber, &QPushButton::clicked, this, [this] { OnRenumberDetails(); });
  connect(m_btnLocate, &QPushButton::clicked, this, [this] { OnLocate(); });
  connect(m_btnUpload, &QPushButton::clicked, this, [this] { OnUploadDrawing(); });
  // idClicked comes from the user's clicks and not from setChecked(), so showing the model's
  // category does not change it again.
  connect(m_categories, &QButtonGroup::idClicked, this, [this](int id) { OnCategoryChange(id); });
}

// Taking over the record just stores the ids; OnInitDialog and ReloadForTable pass them to the
// model later. The one-time set-up runs after creation, and other moments are ignored.
void CCpDlg::ApplyModule(const ModuleRecord& record, Moment moment) {
  if (moment != Moment::EveryTime) {
    if (moment == Moment::AfterCreation) InitialiseOnce();
    return;
  }
  m_nTableID = record.TableId;
  m_nKind = record.Kind;
}

// The model drops its record of added rows before the base class does its part of the reuse.
void CCpDlg::Reused() {
  model_.ForgetAddedRows();
  MasterWindow::Reused();
}

int CCpDlg::ContextPopup() const {
  return master::command::kPopupPrintOnly;
}

// Returns true for the commands handled here; an id not listed goes to the base class, whose
// answer is returned.
bool CCpDlg::HandleCommand(int commandId) {
  switch (commandId) {
    case master::command::kScaleExport:
      Run([this] { model_.ScaleExport(); });
      return true;
    case master::command::kScaleBasicData:
      Run([this] { model_.ScaleBasicData(); });
      return true;
    case master::command::kTerminalImport:
      Run([this] { model_.TerminalImport(); });
      return true;
    case master::command::kCustomerScaleData:
      Run([this] { model_.CustomerScaleData(); });
      return true;
    case master::command::kRetailScaleData:
      Run([this] { model_.RetailScaleData(); });
      return true;
    default:
      return MasterWindow::HandleCommand(commandId);
  }
}

void CCpDlg::SetTips() {
  const std::pair<CXPButton*, std::pair<const char*, const char*>> tips[] = {
      {m_btnAddSibling, {"增加同级", "增加一个同级的项目"}},
      {m_btnAddChild, {"增加下级", "增加一个下级的项目"}},
      {m_btnDelete, {"删除", "删除一个项目"}},
      {m_btnRefresh, {"刷新", "刷新树列表和表格列表"}},
      {m_btnDetail, {"明细(&M)", "显示项目明细"}},
      {m_btnNumberUp, {"编号递增", "从选定项目开始编号递增1"}},
      {m_btnNumberDown, {"编号递减", "从选定项目开始编号递减1"}},
      {m_btnAddDetail, {"增加明细", "增加一个明细项目"}},
      {m_btnDeleteDetail, {"删除明细", "删除一个明细项目"}},
      {m_btnExitDetail, {"退出明细", "退出明细列表"}},
      {m_btnRenumber, {"编号连续", "使产品编号连续"}},
      {m_btnLocate, {"定位产品明细", "定位产品明细"}},
  };
  // The upload button is not in the table because CreateControls has already given it a tooltip.
  for (const auto& [button, tip] : tips)
    SetClientToolTip(button, QString::fromUtf8(tip.first), QString::fromUtf8(tip.second));
}

// Copies the model's state into the controls and takes nothing back. While showing_ is set,
// OnTreeSelChanged and OnCellChanged ignore the signals that filling the tree and the grid raises;
// without it they would feed the half-shown state back into the model.
void CCpDlg::ShowModel() {
  showing_ = true;
  mirror_->Show(model_.Tree(), model_.CurrentNode());
  // The columns are rebuilt when the model's head generation differs from the one last shown, for
  // instance after a change of table. Otherwise the cells alone are refreshed. The old rows are
  // dropped before the new shape is applied.
  if (shownHead_ != model_.HeadGeneration()) {
    shownHead_ = model_.HeadGeneration();
    const QSignalBlocker quiet(m_grid);
    m_grid->SetRows(1);
    ShapeFieldGrid(*m_grid, model_.Fields());
  }
  m_grid->SetRedraw(false);
  ShowCells(model_.Grid(), *m_grid, model_.Row(), model_.Col());
  m_grid->SetRedraw(true);
  const std::pair<CXPButton*, Control> buttons[] = {{m_btnAddSibling, Control::AddSibling},
                                                    {m_btnAddChild, Control::AddChild},
                                                    {m_btnDelete, Control::Delete},
                                                    {m_btnRefresh, Control::Refresh},
                                                    {m_btnDetail, Control::Detail},
                                                    {m_btnAddDetail, Control::AddDetail},
                                                    {m_btnDeleteDetail, Control::DeleteDetail},
                                                    {m_btnExitDetail, Control::ExitDetail},
                                                    {m_btnNumberUp, Control::NumberUp},
                                                    {m_btnNumberDown, Control::NumberDown},
                                                    {m_btnRenumber, Control::Renumber},
                                                    {m_btnLocate, Control::Locate}};
  for (const auto& [button, control] : buttons) Apply(button, model_.State(control));
  m_btnDetail->setText(QString::fromStdString(model_.DetailCaption()));
  Apply(m_groupCategory, model_.State(Control::Categories));
  Apply(m_radioFinished, model_.State(Control::Finished));
  Apply(m_radioRaw, model_.State(Control::Raw));
  Apply(m_radioOther, model_.State(Control::Other));
  {
    const QSignalBlocker quiet(m_categories);
    // button() returns null for a category without a radio button, and the checked one then stays
    // as it is.
    if (QAbstractButton* radio = m_categories->button(model_.Category())) radio->setChecked(true);
  }
  editor_->Show(model_.Editor());
  update();
  // Has to be reached on every path: a return added above would leave the flag set, and the window
  // would stop reacting to the tree and the grid.
  showing_ = false;
}

void CCpDlg::OnInitDialog() {
  SetTips();
  // Needs the ids stored by ApplyModule. The model is opened before the first ShowModel, which
  // reads its tree, fields and states.
  model_.Open(m_nTableID, m_nKind);
  ShowModel();
  // Called without an event just to lay the panes out once; resizeEvent skips the base class when
  // it gets null.
  resizeEvent(nullptr);
}

void CCpDlg::ReloadForTable() {
  model_.ReloadForTable(m_nTableID, m_nKind);
  ShowModel();
}

void CCpDlg::OnTreeSelChanged() {
  if (showing_) return;
  // Read before the editors are closed, since a commit may show the model again and set the tree's
  // selection back to the model's node.
  const int node = mirror_->NodeOf(m_tree->currentItem());
  // An open editor is committed for the node it was opened on; a refused one keeps its node.
  if (!CloseEditors()) {
    // The model's node has not changed, so showing it again moves the selection back to where the
    // refused editor belongs.
    ShowModel();
    return;
  }
  // The current item matches no node of the model, so the model keeps the node it had.
  if (node < 0) return;
  model_.SelectNode(node);
  ShowModel();
}

// Tells the model without showing it again, in contrast to the other tree handlers.
void CCpDlg::OnTreeKillFocus() {
  model_.TreeLeft();
}

void CCpDlg::OnTreeClick() {
  Run([this] { model_.TreeClicked(); });
}

void CCpDlg::OnCellChanged(bool click) {
  if (showing_) return;
  // The target cell is read first, because closing the editors may move the grid's current cell.
  const int row = m_grid->Row();
  const int col = m_grid->Col();
  // An editor still open belongs to the cell that was current until now.
  if (CloseEditors()) model_.SetCurrentCell(row, col, click);
  ShowModel();
}

void CCpDlg::OnDetail() {
  Run([this] { model_.Detail(); });
}

void CCpDlg::OnExitDetail() {
  // Holds the wait cursor until the handler returns, so it covers the model's work and the display
  // after it.
  WaitCursor wait;
  Run([this] { model_.ExitDetail(); });
}

// The argument is the button group's id, which is the category value itself.
void CCpDlg::OnCategoryChange(int clicked) {
  Run([this, clicked] { model_.ChangeCategory(clicked); });
}

void CCpDlg::OnAddSibling() {
  Run([this] { model_.AddSibling(); });
}

void CCpDlg::OnAddChild() {
  WaitCursor wait;
  Run([this] { model_.AddChild(); });
}

void CCpDlg::OnAddDetail() {
  WaitCursor wait;
  Run([this] { model_.AddDetail(); });
}

void CCpDlg::OnDelete() {
  Run([this] { model_.Delete(); });
}

void CCpDlg::OnDeleteDetail() {
  Run([this] { model_.DeleteDetail(); });
}

void CCpDlg::OnNumberUp() {
  Run([this] { model_.NumberUp(); });
}

void CCpDlg::OnNumberDown() {
  Run([this] { model_.NumberDown(); });
}

void CCpDlg::OnRenumberDetails() {
  Run([this] { model_.RenumberDetails(); });
}

void CCpDlg::OnLocate() {
  // The open cell is committed before a dialog appears, and a refused one cancels the command.
  if (!CloseEditors()) return;
  std::vector<std::string> names, texts;
  // The model decides which dialog fits. Both return field names and search texts as two lists,
  // which Locate takes together, so names and texts must stay in the same order. Cancelling leaves
  // the model untouched.
  if (model_.LocateWith() == ProductModel::LocateDialog::Names) {
    CKeHuOptionDlg filter(this);
    filter.m_strNameCaption = model_.LocateCaption();
    if (filter.exec() != QDialog::Accepted) return;
    names = filter.m_arrFieldNames;
    texts = filter.m_arrValues;
  } else {
    CCpOptionDlg filter(this);
    filter.m_nTableID = model_.LocateTable();
    if (filter.exec() != QDialog::Accepted) return;
    names = filter.m_arrNames;
    texts = filter.m_arrValues;
  }
  // The lists are captured by reference and live in this function, so Run has to call the model
  // before it returns.
  Run([&] { model_.Locate(names, texts); });
}

void CCpDlg::OnUploadDrawing() {
  if (!CloseEditors()) return;
  QFileDialog open(this, QStringLiteral("上传AutoCAD文件"), QString(),
                   QStringLiteral("AutoCAD文件(*.dwg);;所有文件(*.*)"));
  // Limits the choice to one file that exists, so the path handed to the model names a real file
  // at that moment. The model gets the path and not the content.
  open.setFileMode(QFileDialog::ExistingFile);
  open.setDefaultSuffix(QStringLiteral("dwg"));
  open.setOption(QFileDialog::DontUseNativeDialog);
  if (open.exec() != QDialog::Accepted || open.selectedFiles().isEmpty()) return;
  const std::string path = open.selectedFiles().front().toStdString();
  Run([&] { model_.UploadDrawing(path); });
}

// Watches the tree's focus and consumes nothing: the event goes on to the base class, whose result
// is returned.
bool CCpDlg::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (watched == m_tree && type == QEvent::FocusIn) {
    OnTreeSetFocus();
  } else if (watched == m_tree && type == QEvent::FocusOut) {
    OnTreeKillFocus();
  }
  return CModuleWindow::eventFilter(watched, event);
}

void CCpDlg::resizeEvent(QResizeEvent* event) {
  // OnInitDialog passes null, and then just the layout runs. splitter_ is used without a test
  // because the constructor has set it by way of CreateControls.
  if (event) CModuleWindow::resizeEvent(event);
  splitter_->LayOut(kColumnTop, QPoint(kGridLeft, 72));
}

}  // namespace koval::client
