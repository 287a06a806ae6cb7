// The product window: opening, the category tree, the grid in its two modes, the keys and the
// layout.
#include "client/master/CCpDlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>

#include "client/master/MasterCommandIds.h"
#include "client/master/MasterGrid.h"
#include "client/master/MasterLook.h"
#include "client/master/MasterRights.h"
#include "client/master/MasterText.h"
#include "client/master/ProductTree.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/CommandIds.h"
#include "client/shell/DialogLook.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "platform/ui/qt/FlexGrid.h"
#include "server/base/IShowTable.h"
#include "server/base/IShowTitle.h"

namespace koval::client {
namespace {

using namespace master;

// Items sort by their labels, code first.
class LabelItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& other) const override {
    return text(0) < other.text(0);
  }
};

// Where the command column lies: its left edge, width and the slots from the top.
constexpr int kColumnLeft = 240;
constexpr int kColumnWidth = 70;
constexpr int kColumnTop = 74;
constexpr int kSlotHeight = 30;
constexpr int kButtonHeight = 24;
constexpr int kTreeLeft = 15;
constexpr int kTreeRight = 225;
constexpr int kGridLeft = 320;

QRect Slot(int slot, int height = kButtonHeight) {
  return QRect(kColumnLeft, kColumnTop + slot * kSlotHeight, kColumnWidth, height);
}

void Show(QWidget* widget, bool shown) {
  widget->setVisible(shown);
  widget->setEnabled(shown);
}

}  // namespace

CCpDlg::CCpDlg(QWidget* parent) : CModuleWindow(parent) {
  CreateControls();
  ConnectSignals();
}

CCpDlg::~CCpDlg() = default;

void CCpDlg::CreateControls() {
  SetDialogBackground(*this, kWindowBack);
  m_frameTree = new QGroupBox(QStringLiteral("全部(&T)"), this);
  m_frameGrid = new QGroupBox(QStringLiteral("本级列表(&G)"), this);
  m_tree = new QTreeWidget(this);
  m_tree->setHeaderHidden(true);
  m_tree->installEventFilter(this);
  m_grid = new CTamselGrid(this);
  m_grid->SetRows(1);
  m_grid->SetCols(1);
  m_edit = new CMyedit(this);
  m_edit->hide();
  m_edit->installEventFilter(this);
  m_combo = new CMycombobox(this);
  m_combo->setEditable(true);
  m_combo->setInsertPolicy(QComboBox::NoInsert);
  m_combo->hide();
  m_combo->installEventFilter(this);
  auto button = [this](const char* caption, QRect at) {
    auto* b = new CXPButton(QString::fromUtf8(caption), this);
    b->setGeometry(at);
    return b;
  };
  m_btnAddSibling = button("增加同级(&S)", Slot(0));
  m_btnAddDetail = button("增加明细(&A)", Slot(0));
  m_btnAddChild = button("增加下级(&F)", Slot(1));
  m_btnDeleteDetail = button("删除明细(&L)", Slot(1));
  m_btnDelete = button("删除(&D)", Slot(2));
  m_btnExitDetail = button("退出明细(&T)", Slot(2));
  m_btnRefresh = button("刷新(&X)", Slot(3));
  m_btnDetail = button("明细(&M)", Slot(4));
  m_btnNumberUp = button("编号递增(&C)", Slot(4));
  m_btnLocate = button("定位(&N)", Slot(5));
  m_btnNumberDown = button("编号递减(&E)", Slot(6));
  m_btnRenumber = button("编号连续(&K)", Slot(7));
  m_btnUpload = button("", Slot(8));
  m_btnUpload->setToolTip(QStringLiteral("文件位置"));
  m_btnUpload->hide();
  m_groupCategory = new QGroupBox(QStringLiteral("类别"), this);
  m_groupCategory->setGeometry(Slot(6, 100));
  m_radioFinished = new QRadioButton(QStringLiteral("产成品"), this);
  m_radioRaw = new QRadioButton(QStringLiteral("原材料"), this);
  m_radioOther = new QRadioButton(QStringLiteral("其  他"), this);
  const QRect group = m_groupCategory->geometry();
  int y = group.y() + 20;
  for (QRadioButton* radio : {m_radioFinished, m_radioRaw, m_radioOther}) {
    radio->setGeometry(group.x() + 5, y, group.width() - 10, 22);
    y += 25;
  }
  m_categories = new QButtonGroup(this);
  m_categories->addButton(m_radioFinished, kFinishedGoods);
  m_categories->addButton(m_radioRaw, kRawMaterials);
  m_categories->addButton(m_radioOther, kOtherGoods);
  m_tree->setGeometry(QRect(QPoint(kTreeLeft, kColumnTop), QPoint(kTreeRight - 1, 400)));
  m_grid->setGeometry(QRect(QPoint(kGridLeft, 72), QPoint(700, 400)));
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
        HideEditors();
        m_btnUpload->hide();
      });
}

void CCpDlg::ConnectSignals() {
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnTreeSelChanged(); });
  connect(m_tree, &QTreeWidget::itemClicked, this, [this] { OnTreeClick(); });
  connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { OnCellChanged(); });
  connect(m_grid, &QTableWidget::cellClicked, this, [this] { OnGridClick(); });
  connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnGridScroll(); });
  connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { OnGridScroll(); });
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
  connect(m_categories, &QButtonGroup::idClicked, this, [this] { OnCategoryChange(); });
}

void CCpDlg::ApplyModule(const ModuleRecord& record, Moment moment) {
  if (moment != Moment::EveryTime) {
    if (moment == Moment::AfterCreation) InitialiseOnce();
    return;
  }
  m_nTableID = record.TableId;
  m_nKind = record.Kind;
}

void CCpDlg::FirstShown() {
  InitialiseOnce();
}

void CCpDlg::InitialiseOnce() {
  if (initialised_) return;
  initialised_ = true;
  initialisedTableId_ = m_nTableID;
  initialisedKind_ = m_nKind;
  OnInitDialog();
}

void CCpDlg::Reused() {
  m_arrNewRowIds.clear();
  m_arrOwnRowIds.clear();
  if (initialised_ && (initialisedTableId_ != m_nTableID || initialisedKind_ != m_nKind)) {
    initialisedTableId_ = m_nTableID;
    initialisedKind_ = m_nKind;
    ReloadForTable();
  }
}

int CCpDlg::ContextPopup() const {
  return master::command::kPopupPrintOnly;
}

bool CCpDlg::HandleCommand(int commandId) {
  switch (commandId) {
    case client::command::kPrint:
    case master::command::kMenuPrint:
      OnPrint(0);
      return true;
    case client::command::kPreview:
    case master::command::kMenuPreview:
      OnPreview(1);
      return true;
    case client::command::kRefresh:
    case master::command::kMenuRefresh:
      OnRefresh();
      return true;
    case client::command::kExport:
      OnExport();
      return true;
    case master::command::kScaleExport:
      OnScaleExport();
      return true;
    case master::command::kScaleBasicData:
      OnScaleBasicData();
      return true;
    case master::command::kTerminalImport:
      OnTerminalImport();
      return true;
    case master::command::kCustomerScaleData:
      OnCustomerScaleData();
      return true;
    case master::command::kRetailScaleData:
      OnRetailScaleData();
      return true;
    default:
      return false;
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
  for (const auto& [button, tip] : tips)
    SetClientToolTip(button, QString::fromUtf8(tip.first), QString::fromUtf8(tip.second));
}

void CCpDlg::ReadRights() {
  auto titles = CreateServerObject<IShowTitle>("Billcore.ShowTitle");
  if (!titles) return;
  m_nRightModify = FineRight(*titles, m_nTableID, "修改");
  m_nRightPrint = FineRight(*titles, m_nTableID, "打印");
  m_nRightExport = FineRight(*titles, m_nTableID, "导出");
  m_nRightAdd = FineRight(*titles, m_nTableID, "新增");
  // A category right counts only when the operator holds it.
  auto held = [](int32_t id) { return id != 0 && HoldsRight(id) ? id : 0; };
  m_nRightFinished = held(FineRight(*titles, m_nTableID, "成品权限"));
  m_nRightRaw = held(FineRight(*titles, m_nTableID, "原料权限"));
  m_nRightOther = held(FineRight(*titles, m_nTableID, "其他权限"));
}

void CCpDlg::OnInitDialog() {
  SetTips();
  ReadRights();
  m_bEditorReady = 1;
  m_bDetailMode = 0;
  m_bLocated = 0;
  BuildGridHead();
  m_hSelItem = nullptr;
  m_nLastLevel = 0;
  m_hLastParent = nullptr;
  QPalette colours = m_tree->palette();
  colours.setColor(QPalette::Base, kTreeBack);
  m_tree->setPalette(colours);
  LoadTree();
  ShowTreeModeButtons();
  resizeEvent(nullptr);
}

void CCpDlg::ReloadForTable() {
  m_bDetailMode = 0;
  m_bLocated = 0;
  m_hSelItem = nullptr;
  m_nLastLevel = 0;
  m_hLastParent = nullptr;
  BuildGridHead();
  LoadTree();
  ShowTreeModeButtons();
}

void CCpDlg::ShowTreeModeButtons() {
  const bool plain = m_nKind == 7;
  for (QWidget* w : {static_cast<QWidget*>(m_btnAddSibling), static_cast<QWidget*>(m_btnAddChild),
                     static_cast<QWidget*>(m_btnDelete), static_cast<QWidget*>(m_btnRefresh)})
    Show(w, true);
  Show(m_btnDetail, !plain);
  m_btnDetail->setText(QStringLiteral("明细(&M)"));
  for (QWidget* w : {m_btnExitDetail, m_btnAddDetail, m_btnDeleteDetail, m_btnNumberUp,
                     m_btnNumberDown, m_btnRenumber})
    Show(w, false);
  Show(m_btnLocate, plain);
  const bool categories = m_nKind == 2;
  for (QWidget* w : {static_cast<QWidget*>(m_groupCategory), static_cast<QWidget*>(m_radioFinished),
                     static_cast<QWidget*>(m_radioRaw), static_cast<QWidget*>(m_radioOther)})
    w->setVisible(categories);
  m_radioFinished->setEnabled(categories && m_nRightFinished != 0);
  m_radioRaw->setEnabled(categories && m_nRightRaw != 0);
  m_radioOther->setEnabled(categories && m_nRightOther != 0);
  if (!m_hSelItem) {
    m_btnAddSibling->setEnabled(false);
    m_btnDelete->setEnabled(false);
  }
}

void CCpDlg::ShowDetailModeButtons() {
  for (QWidget* w : {m_btnExitDetail, m_btnAddDetail, m_btnDeleteDetail, m_btnRenumber,
                     m_btnLocate, m_btnNumberDown, m_btnNumberUp})
    Show(w, true);
  for (QWidget* w : {m_btnAddSibling, m_btnAddChild, m_btnDelete, m_btnDetail}) Show(w, false);
  for (QWidget* w : {static_cast<QWidget*>(m_groupCategory), static_cast<QWidget*>(m_radioFinished),
                     static_cast<QWidget*>(m_radioRaw), static_cast<QWidget*>(m_radioOther)})
    w->hide();
}

std::vector<FieldDef> CCpDlg::FieldDefs() const {
  std::vector<FieldDef> fields;
  for (size_t k = 0; k < m_arrColFieldId.size(); ++k) {
    FieldDef field;
    field.id = m_arrColFieldId[k];
    field.typeCode = m_arrColType[k];
    field.format = k < m_arrColFormatted.size() ? m_arrColFormatted[k] : 0;
    field.decimals = k < m_arrColDecimals.size() ? m_arrColDecimals[k] : 2;
    fields.push_back(field);
  }
  return fields;
}

void CCpDlg::ApplyFieldList(const FieldList& fields, bool withFormats) {
  m_arrColFieldId.clear();
  m_arrColType.clear();
  m_arrColWidth.clear();
  m_arrColAlign.clear();
  m_arrColCaption.clear();
  m_arrColSourceTable.clear();
  m_arrColSourceField.clear();
  if (withFormats) {
    m_arrColFormatted.clear();
    m_arrColDecimals.clear();
  }
  for (const FieldDef& field : fields.fields) {
    m_arrColFieldId.push_back(field.id);
    m_arrColType.push_back(field.typeCode);
    m_arrColWidth.push_back(field.width);
    m_arrColAlign.push_back(field.align);
    m_arrColCaption.push_back(field.caption);
    m_arrColSourceTable.push_back(field.sourceTable);
    m_arrColSourceField.push_back(field.sourceField);
    if (withFormats) {
      m_arrColFormatted.push_back(field.format);
      m_arrColDecimals.push_back(field.decimals);
    }
  }
  if (!fields.fields.empty()) m_strTitle = fields.title;
  m_nCols = fields.declaredCount;
}

void CCpDlg::BuildGridHead() {
  QSignalBlocker quiet(m_grid);
  m_grid->SetRows(1);
  m_grid->SetCols(1);
  auto show = CreateServerObject<IShowTable>("Billcore.ShowTable");
  if (!show) return;
  const int32_t table = m_bDetailMode ? m_nTableID + 1 : m_nTableID;
  const std::optional<PackedGrid> head = PackedGrid::FromVariant(show->GridHead(table, 1));
  const FieldList fields = head ? FieldList::FromGridHead(*head) : FieldList{};
  ApplyFieldList(fields, true);
  ShapeFieldGrid(*m_grid, fields);
  m_nRow = 0;
  update();
}

QTreeWidgetItem* CCpDlg::RootItem() const {
  return m_tree->topLevelItemCount() > 0 ? m_tree->topLevelItem(0) : nullptr;
}

bool CCpDlg::IsRoot(QTreeWidgetItem* item) const {
  return item && item == RootItem();
}

TreeNodeRecord* CCpDlg::RecordOf(QTreeWidgetItem* item) {
  auto it = records_.find(item);
  return it == records_.end() ? nullptr : &it->second;
}

qint64 CCpDlg::DatumOf(QTreeWidgetItem* item) {
  return static_cast<qint64>(reinterpret_cast<intptr_t>(item));
}

QTreeWidgetItem* CCpDlg::ItemOfDatum(qint64 datum) {
  auto* item = reinterpret_cast<QTreeWidgetItem*>(static_cast<intptr_t>(datum));
  return records_.count(item) ? item : nullptr;
}

TreeNodeRecord* CCpDlg::SelectedRecord() {
  return m_hSelItem ? RecordOf(m_hSelItem) : nullptr;
}

bool CCpDlg::HasNode() const {
  return m_hSelItem && !IsRoot(m_hSelItem);
}

QTreeWidgetItem* CCpDlg::AddNodeItem(QTreeWidgetItem* parent, TreeNodeRecord record) {
  auto* item = new LabelItem(parent);
  item->setText(0, QString::fromStdString(NodeLabel(record.code, record.name)));
  records_.emplace(item, std::move(record));
  return item;
}

void CCpDlg::ForgetSubtree(QTreeWidgetItem* item) {
  for (int i = 0; i < item->childCount(); ++i) ForgetSubtree(item->child(i));
  records_.erase(item);
}

void CCpDlg::FreeAllRecords() {
  records_.clear();
}

void CCpDlg::LoadTree() {
  auto show = CreateServerObject<IShowTable>("Billcore.ShowTable");
  if (!show) return;
  const std::optional<PackedGrid> nodes = PackedGrid::FromVariant(show->FillGrid(m_nTableID, 2, 0));
  show = {};
  {
    QSignalBlocker quiet(m_tree);
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    FreeAllRecords();
    auto* root = new LabelItem(m_tree);
    root->setText(0, QString::fromStdString(m_strTitle));
    // The last item inserted on each level; the root stands for level 0.
    std::vector<QTreeWidgetItem*> last(TreeNodeRecord::kLevels + 1, nullptr);
    last[0] = root;
    for (int r = 0; nodes && r < nodes->Rows(); ++r) {
      TreeNodeRecord record = NodeRecordOf(*nodes, r);
      const int grade = std::clamp<int>(record.grade, 1, TreeNodeRecord::kLevels);
      QTreeWidgetItem* parent = last[static_cast<size_t>(grade - 1)];
      QTreeWidgetItem* item = AddNodeItem(parent ? parent : root, std::move(record));
      last[static_cast<size_t>(grade)] = item;
    }
    root->setExpanded(true);
    m_tree->setCurrentItem(root);
    m_tree->setUpdatesEnabled(true);
  }
  OnTreeSelChanged();
}

void CCpDlg::SelectItem(QTreeWidgetItem* item) {
  {
    QSignalBlocker quiet(m_tree);
    m_tree->setCurrentItem(item);
  }
  OnTreeSelChanged();
}

void CCpDlg::SortChildren(QTreeWidgetItem* parent) {
  QSignalBlocker quiet(m_tree);
  parent->sortChildren(0, Qt::AscendingOrder);
}

void CCpDlg::ShowCategory() {
  QSignalBlocker quiet(m_categories);
  if (QAbstractButton* radio = m_categories->button(m_nCategory)) radio->setChecked(true);
}

void CCpDlg::ReadCategory() {
  if (m_categories->checkedId() >= 0) m_nCategory = m_categories->checkedId();
}

void CCpDlg::OnTreeSelChanged() {
  // An open editor is committed for the node it was opened on.
  HideEditors();
  m_hSelItem = m_tree->currentItem();
  if (!m_hSelItem) return;
  if (IsRoot(m_hSelItem)) {
    m_nLastLevel = 0;
    m_hLastParent = nullptr;
    m_hSelItem = nullptr;
    {
      QSignalBlocker quiet(m_grid);
      CutRows(*m_grid, 1);
    }
    m_nRow = 0;
    m_btnAddSibling->setEnabled(false);
    m_btnDelete->setEnabled(false);
    m_btnAddChild->setEnabled(true);
    return;
  }
  m_btnAddSibling->setEnabled(true);
  m_btnDelete->setEnabled(true);
  m_btnUpload->hide();
  const TreeNodeRecord* node = SelectedRecord();
  if (!node) return;
  m_nCategory = node->category.value_or(0);
  ShowCategory();
  m_btnAddChild->setEnabled(CanAddChild(*node));
  QTreeWidgetItem* parent = m_hSelItem->parent();
  if (!m_bDetailMode && node->grade == m_nLastLevel && parent == m_hLastParent) {
    for (int r = 1; r < m_grid->Rows(); ++r)
      if (m_grid->RowData(r) == DatumOf(m_hSelItem)) {
        MoveTo(r, std::max(m_nCol, 1));
        m_grid->scrollToItem(m_grid->item(r - 1, 0));
        break;
      }
  }
  m_nLastLevel = node->grade;
  m_hLastParent = parent;
  if (!m_bDetailMode) {
    if (!(m_nKind == 7 && m_bLocated)) {
      m_grid->SetRedraw(false);
      FillSiblingRows();
      m_grid->SetRedraw(true);
    }
  } else {
    FillDetailRows();
  }
  BeginEdit();
}

void CCpDlg::FillSiblingRows() {
  HideEditors();
  m_btnUpload->hide();
  m_arrSiblingIds.clear();
  if (!HasNode()) return;
  QTreeWidgetItem* parent = m_hSelItem->parent();
  int selectedRow = 0;
  {
    QSignalBlocker quiet(m_grid);
    CutRows(*m_grid, 1);
    for (int i = 0; parent && i < parent->childCount(); ++i) {
      QTreeWidgetItem* sibling = parent->child(i);
      const TreeNodeRecord* node = RecordOf(sibling);
      if (!node) continue;
      const int row = m_grid->Rows();
      m_grid->AddItem(QString::fromStdString(SiblingRowText(*node)), row);
      m_grid->SetRowData(row, DatumOf(sibling));
      m_arrSiblingIds.push_back(node->id);
      if (sibling == m_hSelItem) selectedRow = row;
    }
    SetRowHeights(*m_grid, kRowTwips);
  }
  m_nRow = 0;
  if (selectedRow > 0) MoveTo(selectedRow, std::max(1, std::min(m_nCol, m_grid->Cols() - 1)));
}

void CCpDlg::FillDetailRows() {
  {
    QSignalBlocker quiet(m_grid);
    CutRows(*m_grid, 1);
  }
  m_nRow = 0;
  const TreeNodeRecord* node = SelectedRecord();
  if (!node) return;
  auto show = CreateServerObject<IShowTable>("Billcore.ShowTable");
  if (!show) return;
  const std::optional<PackedGrid> rows =
      PackedGrid::FromVariant(show->FillGrid(m_nTableID + 1, 3, node->id));
  show = {};
  if (!rows) return;
  const std::vector<FieldDef> fields = FieldDefs();
  {
    QSignalBlocker quiet(m_grid);
    for (int r = 0; r < rows->Rows(); ++r) {
      const int row = m_grid->Rows();
      m_grid->AddItem(QString::fromStdString(DetailRowText(*rows, r, fields, true)), row);
      m_grid->SetRowData(row, text::LeadingInt(rows->Cell(r, 0)));
    }
    SetRowHeights(*m_grid, kRowTwips);
  }
  if (m_grid->Rows() > 1) MoveTo(1, 1);
}

void CCpDlg::OnDetail() {
  HideEditors();
  m_btnUpload->hide();
  if (m_bDetailMode) {
    OnExitDetail();
    m_btnDetail->setText(QStringLiteral("明细"));
    BeginEdit();
    return;
  }
  m_btnDetail->setText(QStringLiteral("明细"));
  m_bDetailMode = 1;
  BuildGridHead();
  ShowDetailModeButtons();
  if (HasNode() && m_hSelItem->childCount() == 0) FillDetailRows();
}

void CCpDlg::OnExitDetail() {
  m_bDetailMode = 0;
  HideEditors();
  m_btnUpload->hide();
  ShowTreeModeButtons();
  m_btnAddSibling->setEnabled(HasNode());
  m_btnDelete->setEnabled(HasNode());
  WaitCursor wait;
  BuildGridHead();
  m_grid->SetRedraw(false);
  FillSiblingRows();
  m_grid->SetRedraw(true);
  m_bLocated = 0;
}

void CCpDlg::EndLocatedList() {
  m_bLocated = 0;
}

void CCpDlg::OnRefresh() {
  HideEditors();
  if (m_bDetailMode) {
    if (!HasNode()) return;
    if (m_bLocated) {
      for (QWidget* w : {m_btnAddDetail, m_btnDeleteDetail, m_btnNumberDown, m_btnNumberUp,
                         m_btnRenumber})
        Show(w, true);
      EndLocatedList();
    }
    m_btnDetail->hide();
    WaitCursor wait;
    m_grid->SetRedraw(false);
    FillDetailRows();
    m_grid->SetRedraw(true);
    return;
  }
  if (m_nKind == 7 && m_bLocated) {
    for (QWidget* w : {m_btnAddSibling, m_btnAddChild, m_btnDelete}) w->show();
    EndLocatedList();
  }
  m_nLastLevel = 0;
  m_hLastParent = nullptr;
  LoadTree();
  QSignalBlocker quiet(m_grid);
  CutRows(*m_grid, 1);
  m_nRow = 0;
}

void CCpDlg::OnTreeClick() {
  if (!(m_nKind == 7 && m_bLocated)) return;
  for (QWidget* w : {m_btnAddSibling, m_btnAddChild, m_btnDelete}) w->show();
  EndLocatedList();
  m_nLastLevel = 0;
  m_hLastParent = nullptr;
  LoadTree();
  QSignalBlocker quiet(m_grid);
  CutRows(*m_grid, 1);
  m_nRow = 0;
}

void CCpDlg::OnTreeSetFocus() {
  HideEditors();
  m_btnUpload->hide();
  m_bEditArmed = 0;
}

void CCpDlg::OnTreeKillFocus() {
  m_bEditArmed = 1;
}

qint64 CCpDlg::RowDatum(int row) const {
  return m_grid->RowData(row);
}

void CCpDlg::MoveTo(int row, int col) {
  {
    QSignalBlocker quiet(m_grid);
    m_grid->SetCurrent(row, col);
  }
  OnCellChanged();
}

void CCpDlg::OnCellChanged() {
  // An editor still open belongs to the cell that was current until now.
  HideEditors();
  const int before = m_nRow;
  m_nRow = m_grid->Row();
  m_nCol = m_grid->Col();
  m_nRows = m_grid->Rows();
  MarkCurrentRow(*m_grid, m_nRow);
  m_btnUpload->hide();
  BeginEdit();
  if (!m_bDetailMode && m_nRow > 0 && m_nRow != before) {
    QTreeWidgetItem* item = ItemOfDatum(RowDatum(m_nRow));
    if (item && item != m_tree->currentItem()) SelectItem(item);
  }
}

void CCpDlg::OnGridClick() {
  m_bEditArmed = 1;
  OnCellChanged();
}

void CCpDlg::OnGridScroll() {
  HideEditors();
  m_btnUpload->hide();
}

void CCpDlg::HideEditors() {
  OnEditKillFocus();
  OnComboKillFocus();
}

bool CCpDlg::CurrentRowIsOwn() const {
  if (m_nRow < 1 || m_nRow >= m_grid->Rows()) return false;
  return std::find(m_arrOwnRowIds.begin(), m_arrOwnRowIds.end(), RowDatum(m_nRow)) !=
         m_arrOwnRowIds.end();
}

int32_t CCpDlg::CategoryRight(int32_t category) const {
  switch (category) {
    case kFinishedGoods:
      return m_nRightFinished;
    case kRawMaterials:
      return m_nRightRaw;
    default:
      return m_nRightOther;
  }
}

bool CCpDlg::BeginEdit() {
  if (!HoldsRight(m_nRightModify) && !CurrentRowIsOwn()) return false;
  ReadCategory();
  if (m_nKind == 2 && CategoryRight(m_nCategory) == 0) return false;
  if (m_grid->Rows() < 2 || m_nRow < 1 || !m_bEditArmed) return false;
  m_bEditorReady = 0;
  const QRect cell = EditorRect(*m_grid, m_nRow, m_nCol, *this);
  m_bEditorReady = 1;
  if (!m_hSelItem) return false;
  const QString text = m_grid->TextMatrix(m_nRow, m_nCol);
  const size_t k = static_cast<size_t>(std::max(0, m_nCol - 2));
  const bool lookup = m_nCol >= 2 && k < m_arrColSourceTable.size() && m_arrColSourceTable[k] != 0;
  if (m_nCol == 1 || (m_nCol >= 2 && !lookup)) {
    if (m_nCol == 1 && m_bLocated) return false;
    m_combo->hide();
    m_edit->setGeometry(cell);
    m_edit->setMaxLength(m_nCol == 1 ? 32767 : 200);
    m_edit->setText(text);
    m_edit->selectAll();
    m_edit->show();
    m_edit->raise();
    m_edit->setFocus();
    return true;
  }
  if (m_nCol < 2) return false;
  m_edit->hide();
  m_btnUpload->hide();
  FillCombo();
  m_combo->setGeometry(cell);
  m_combo->setCurrentIndex(m_combo->findText(text, Qt::MatchExactly));
  m_combo->setEditText(text);
  m_combo->setFocus();
  m_combo->raise();
  m_combo->show();
  return true;
}

void CCpDlg::FillCombo() {
  m_combo->clear();
  const size_t k = static_cast<size_t>(m_nCol - 2);
  if (m_nCol < 2 || k >= m_arrColSourceTable.size()) return;
  auto show = CreateServerObject<IShowTable>("Billcore.ShowTable");
  if (!show) return;
  const std::optional<PackedGrid> choices =
      PackedGrid::FromVariant(show->FillCombobox(m_arrColSourceTable[k], m_arrColSourceField[k]));
  for (int r = 0; choices && r < choices->Rows(); ++r)
    m_combo->addItem(QString::fromStdString(choices->CellString(r, 1)),
                     text::LeadingInt(choices->Cell(r, 0)));
}

void CCpDlg::OnOK() {
  m_nRow = m_grid->Row();
  m_nCol = m_grid->Col();
  m_nRows = m_grid->Rows();
  m_nCols = m_grid->Cols();
  OnKeyDown(Qt::Key_Return);
}

void CCpDlg::OnKeyDown(int key) {
  HideEditors();
  m_grid->setFocus();
  const int rows = m_grid->Rows();
  const int cols = m_grid->Cols();
  if (!m_bEditArmed) {
    m_bEditArmed = 1;
    BeginEdit();
    return;
  }
  const int r = m_nRow;
  const int c = m_nCol;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (c < cols - 1)
        MoveTo(r, c + 1);
      else if (r < rows - 1)
        MoveTo(r + 1, 1);
      else if (HoldsRight(m_nRightAdd))
        m_bDetailMode ? OnAddDetail() : OnAddSibling();
      return;
    case Qt::Key_Up:
      if (r == 1)
        BeginEdit();
      else
        MoveTo(r - 1, c);
      return;
    case Qt::Key_Down:
      if (r == rows - 1)
        BeginEdit();
      else
        MoveTo(r + 1, c);
      return;
    case Qt::Key_Left:
      if (c > 1)
        MoveTo(r, c - 1);
      else if (r == 1)
        BeginEdit();
      else
        MoveTo(r - 1, cols - 1);
      return;
    case Qt::Key_Right:
      if (c < cols - 1)
        MoveTo(r, c + 1);
      else if (r == rows - 1)
        BeginEdit();
      else
        MoveTo(r + 1, 1);
      return;
    case Qt::Key_Home:
      MoveTo(r, 1);
      return;
    case Qt::Key_End:
      MoveTo(r, cols - 1);
      return;
    default:
      return;
  }
}

void CCpDlg::keyPressEvent(QKeyEvent* event) {
  OnKeyDown(event->key());
  event->accept();
}

bool CCpDlg::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (watched == m_edit && type == QEvent::FocusOut) {
    OnEditKillFocus();
  } else if (watched == m_combo && type == QEvent::FocusOut &&
             static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    OnComboKillFocus();
  } else if (watched == m_tree && type == QEvent::FocusIn) {
    OnTreeSetFocus();
  } else if (watched == m_tree && type == QEvent::FocusOut) {
    OnTreeKillFocus();
  }
  return CModuleWindow::eventFilter(watched, event);
}

void CCpDlg::resizeEvent(QResizeEvent* event) {
  if (event) CModuleWindow::resizeEvent(event);
  const int w = width();
  const int h = height();
  const QRect tree = m_tree->geometry();
  m_tree->setGeometry(QRect(QPoint(tree.x(), 74), QPoint(tree.x() + tree.width() - 1, h - 10 - 1)));
  m_grid->setGeometry(QRect(QPoint(kGridLeft, 72), QPoint(w - 10 - 1, h - 10 - 1)));
  auto frame = [](const QRect& r) { return r.adjusted(-5, -15, 5, 5); };
  m_frameTree->setGeometry(frame(m_tree->geometry()));
  m_frameGrid->setGeometry(frame(m_grid->geometry()));
  if (splitter_->LastX() >= 0) splitter_->Apply(splitter_->Geometry().MovedTo(splitter_->LastX()));
}

void CCpDlg::paintEvent(QPaintEvent* event) {
  CModuleWindow::paintEvent(event);
  QPainter painter(this);
  PaintTitle(painter, width(), QString::fromStdString(m_strTitle));
}

}  // namespace koval::client
