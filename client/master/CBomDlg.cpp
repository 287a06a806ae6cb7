// The bill-of-materials editor: opening, layout, the grid head, the product tree, loading a
// composition, and the grid routines the editing calls.
#include "client/master/CBomDlg.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/master/GridCells.h"
#include "client/master/MasterCommandIds.h"
#include "client/master/MasterGrid.h"
#include "client/master/MasterLook.h"
#include "client/master/MasterPrint.h"
#include "client/master/MasterRights.h"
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
#include "server/base/IShowTable.h"
#include "server/base/IShowTitle.h"
#include "server/bills/ICreateBOM.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

using namespace master;

const CreationFailure kCreateFailed = CreationFailure::Text("创建中间层组件失败");

constexpr int kColumnLeft = 240;
constexpr int kColumnWidth = 75;
constexpr int kColumnTop = 74;
constexpr int kSlotHeight = 30;
constexpr int kTreeLeft = 15;
constexpr int kTreeRight = 225;
constexpr int kGridLeft = 330;
// The root, six levels of nodes and the products below the last.
constexpr size_t kTreeDepths = 9;

}  // namespace

CBomDlg::CBomDlg(QWidget* parent) : CModuleWindow(parent) {
  CreateControls();
  ConnectSignals();
}

CBomDlg::~CBomDlg() = default;

void CBomDlg::CreateControls() {
  SetDialogBackground(*this, kWindowBack);
  m_frameTree = new QGroupBox(QStringLiteral("全部(&T)"), this);
  m_frameGrid = new QGroupBox(QStringLiteral("产品组成(&G)"), this);
  m_tree = new QTreeWidget(this);
  m_tree->setHeaderHidden(true);
  m_tree->installEventFilter(this);
  m_grid = new CTamselGrid(this);
  m_edit = new CMyedit(this);
  m_edit->hide();
  m_edit->installEventFilter(this);
  m_combo = new CMycombobox(this);
  m_combo->setEditable(true);
  m_combo->setInsertPolicy(QComboBox::NoInsert);
  m_combo->hide();
  m_combo->installEventFilter(this);
  m_btnProduct = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                 QString(), this);
  m_btnProduct->setToolTip(QStringLiteral("产品"));
  m_btnProduct->hide();
  int slot = 0;
  auto button = [this, &slot](const char* caption) {
    auto* b = new CXPButton(QString::fromUtf8(caption), this);
    b->setGeometry(kColumnLeft, kColumnTop + slot++ * kSlotHeight, kColumnWidth, 24);
    return b;
  };
  m_btnAdd = button("增加(&A)");
  m_btnDelete = button("删除(&D)");
  m_btnSave = button("保存(&S)");
  m_btnDeleteBom = button("删除组成(&Q)");
  m_btnCopy = button("复制(&C)");
  m_btnPaste = button("粘贴(&P)");
  m_btnNumberUp = button("编号递增(&F)");
  m_btnNumberDown = button("编号递减(&L)");
  m_btnRefresh = button("刷新(&X)");
  m_btnRefresh->hide();
  m_tree->setGeometry(QRect(QPoint(kTreeLeft, kColumnTop), QPoint(kTreeRight - 1, 400)));
  m_grid->setGeometry(QRect(QPoint(kGridLeft, 70), QPoint(700, 400)));
  splitter_ = new PaneSplitter(
      *this,
      {.tree = m_tree,
       .buttons = {m_btnAdd, m_btnDelete, m_btnSave, m_btnDeleteBom, m_btnCopy, m_btnPaste,
                   m_btnNumberUp, m_btnNumberDown},
       .grid = m_grid,
       .treeFrame = m_frameTree,
       .gridFrame = m_frameGrid},
      [this] {
        m_edit->hide();
        m_combo->hide();
      },
      [this] { m_btnProduct->hide(); });
}

void CBomDlg::ConnectSignals() {
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnTreeSelChanged(); });
  connect(m_tree, &QTreeWidget::itemClicked, this, [this] { OnTreeClick(); });
  connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { OnCellChanged(); });
  connect(m_grid, &QTableWidget::cellClicked, this, [this] { OnGridClick(); });
  connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnGridScroll(); });
  connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { OnGridScroll(); });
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

void CBomDlg::ApplyModule(const ModuleRecord& record, Moment moment) {
  if (moment != Moment::EveryTime) {
    if (moment == Moment::AfterCreation) InitialiseOnce();
    return;
  }
  m_nTableID = record.TableId;
  m_nModuleKind = record.Kind;
  m_nTreeTableID = record.SourceTableId;
}

void CBomDlg::FirstShown() {
  InitialiseOnce();
}

void CBomDlg::InitialiseOnce() {
  if (initialised_) return;
  initialised_ = true;
  initialisedTableId_ = m_nTableID;
  OnInitDialog();
}

void CBomDlg::Reused() {
  if (initialised_ && initialisedTableId_ != m_nTableID) {
    initialisedTableId_ = m_nTableID;
    ReloadForTable();
  }
}

int CBomDlg::ContextPopup() const {
  return master::command::kPopupPrintOnly;
}

bool CBomDlg::SaveForQuestion() {
  return OnSave() == 1;
}

bool CBomDlg::HandleCommand(int commandId) {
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
    default:
      return false;
  }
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

void CBomDlg::OnInitDialog() {
  m_nCopyItemID = 0;
  m_nItemID = 0;
  SetTips();
  BuildGridHead();
  QPalette colours = m_tree->palette();
  colours.setColor(QPalette::Base, kTreeBack);
  colours.setColor(QPalette::Text, Qt::black);
  m_tree->setPalette(colours);
  FillTree();
  m_btnNumberUp->show();
  m_btnNumberDown->show();
  resizeEvent(nullptr);
  auto titles = CreateServerObject<IShowTitle>("Billcore.ShowTitle");
  if (!titles) return;
  m_nRightModify = FineRight(*titles, m_nTableID, "修改");
  m_nRightPrint = FineRight(*titles, m_nTableID, "打印");
  m_nRightExport = FineRight(*titles, m_nTableID, "导出");
}

void CBomDlg::ReloadForTable() {
  BuildGridHead();
  FillTree();
}

void CBomDlg::OnRefresh() {
  HideEditors();
  FillTree();
  QSignalBlocker quiet(m_grid);
  CutRows(*m_grid, 1);
  m_nRow = 0;
}

int CBomDlg::FirstDataRow() const {
  return m_nHeadRows;
}

int CBomDlg::TotalsRow() const {
  return m_grid->Rows() - 1;
}

void CBomDlg::BuildGridHead() {
  QSignalBlocker quiet(m_grid);
  m_grid->SetFixedRows(1);
  m_grid->SetRows(1);
  m_grid->SetCols(1);
  auto show = CreateServerObject<IShowTable>("Billcore.ShowTable", kCreateFailed);
  if (!show) return;
  m_fields = {};
  m_arrFormulaOperand.clear();
  const std::optional<PackedGrid> head = PackedGrid::FromVariant(show->GridHead(m_nTableID, 1));
  show = {};
  if (head) m_fields = FieldList::FromGridHead(*head);
  m_strTitle = m_fields.title;
  m_strTableName = m_fields.tableName;
  m_nCols = m_fields.declaredCount;
  for (const FieldDef& field : m_fields.fields)
    if (!field.formula.empty()) CollectFormulaOperands(field.formula);
  m_lookupIds.AssignSlots(m_fields);
  ShapeGrid();
  ApplyWidthFile();
  m_nRow = 0;
  update();
}

void CBomDlg::ShapeGrid() {
  const bool twoRows = theApp.TwoHeaderRows != 0;
  m_nHeadRows = twoRows ? 2 : 1;
  const int fields = m_fields.Count();
  m_grid->SetFixedRows(m_nHeadRows);
  m_grid->SetRows(m_nHeadRows + 1);
  m_grid->SetCols(fields + 2);
  SetColWidth(*m_grid, 0, kMarkerTwips);
  SetColWidth(*m_grid, 1, kNumberTwips);
  for (int r = 0; r < m_nHeadRows; ++r) m_grid->SetTextMatrix(r, 1, QStringLiteral("序号"));
  for (int k = 0; k < fields; ++k) {
    const FieldDef& field = m_fields.fields[static_cast<size_t>(k)];
    const int column = k + 2;
    m_grid->SetTextMatrix(m_nHeadRows - 1, column, QString::fromStdString(field.caption));
    if (twoRows) m_grid->SetTextMatrix(0, column, QString::fromStdString(field.group));
    SetColWidth(*m_grid, column, field.width * kTwipsPerWidthUnit);
    m_grid->SetColAlignment(column, AlignOf(field.align));
  }
  if (!twoRows) m_grid->SetColAlignment(1, ui::FlexGrid::Align::Center);
  SetRowHeights(*m_grid, kRowTwips);
  FlexGridCells cells(*m_grid);
  BomGrid(cells, m_fields, m_nHeadRows).LabelTotals();
}

void CBomDlg::ApplyWidthFile() {
  const int32_t zt = theApp.SessionHostInfo ? theApp.SessionHostInfo->ztId : 0;
  if (zt <= 0) return;
  const std::string folder = LayoutFolder(theApp.SoftPath, zt);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::ifstream file(folder + "/" + std::to_string(zt) + "_" + std::to_string(m_nTableID) + ".z",
                     std::ios::binary);
  if (!file) return;
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::vector<int> widths = ReadGridWidths(bytes);
  for (size_t c = 0; c < widths.size() && static_cast<int>(c) < m_grid->Cols(); ++c)
    if (widths[c] >= 0) SetColWidth(*m_grid, static_cast<int>(c), widths[c]);
}

BomTreeRecord* CBomDlg::RecordOf(QTreeWidgetItem* item) {
  auto it = records_.find(item);
  return it == records_.end() ? nullptr : &it->second;
}

void CBomDlg::FillTree() {
  WaitCursor wait;
  auto tree = CreateServerObject<ITree>("Billcore.Tree");
  if (!tree) return;
  const std::optional<PackedGrid> rows = PackedGrid::FromVariant(tree->ShowTreeBom(m_nTreeTableID, 1));
  tree = {};
  if (!rows) return;
  {
    QSignalBlocker quiet(m_tree);
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    records_.clear();
    const QIcon node = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon product = style()->standardIcon(QStyle::SP_FileIcon);
    auto* root = new QTreeWidgetItem(m_tree);
    root->setText(0, QStringLiteral("产品及原材料"));
    root->setIcon(0, node);
    // The last item inserted at each depth; the root is depth 1.
    std::vector<QTreeWidgetItem*> last(kTreeDepths, nullptr);
    last[1] = root;
    for (int r = 0; r < rows->Rows(); ++r) {
      BomTreeRecord record;
      record.l_ID = text::LeadingInt(rows->Cell(r, 0));
      record.l_Grade = text::LeadingInt(rows->Cell(r, 1));
      for (int k = 0; k < 6; ++k)
        record.levels[static_cast<size_t>(k)] = text::LeadingInt(rows->Cell(r, 2 + k));
      record.l_Struct = rows->CellString(r, 8);
      record.name = rows->CellString(r, 9);
      record.detailId = text::LeadingInt(rows->Cell(r, 10));
      for (int k = 0; k < 4; ++k) record.showTexts[static_cast<size_t>(k)] = rows->CellString(r, 11 + k);
      record.l_number = text::LeadingInt(rows->Cell(r, 15));
      record.l_code = rows->CellString(r, 17);
      const int grade = std::clamp<int>(record.l_Grade, 1, 6);
      const bool isProduct = record.detailId != 0;
      QTreeWidgetItem* parent = last[static_cast<size_t>(isProduct ? grade + 1 : grade)];
      auto* item = new QTreeWidgetItem(parent ? parent : root);
      item->setText(0, QString::fromStdString(BomTreeLabel(*rows, r)));
      item->setIcon(0, isProduct ? product : node);
      if (!isProduct) last[static_cast<size_t>(grade + 1)] = item;
      records_.emplace(item, std::move(record));
      (parent ? parent : root)->setExpanded(true);
    }
    root->setExpanded(true);
    m_tree->setCurrentItem(root);
    m_tree->setUpdatesEnabled(true);
  }
  OnTreeSelChanged();
}

void CBomDlg::EnableCommands(bool on) {
  for (QWidget* w : {m_btnAdd, m_btnDelete, m_btnSave, m_btnDeleteBom, m_btnCopy, m_btnPaste,
                     m_btnNumberUp, m_btnNumberDown})
    w->setEnabled(on);
}

void CBomDlg::OnTreeSelChanged() {
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!item) return;
  const BomTreeRecord* record = RecordOf(item);
  if (!record || item->childCount() > 0 || record->detailId == 0) {
    m_nItemID = 0;
    {
      QSignalBlocker quiet(m_grid);
      CutRows(*m_grid, 1);
    }
    m_nRow = 0;
    EnableCommands(false);
    return;
  }
  EnableCommands(true);
  m_edit->hide();
  m_combo->hide();
  m_grid->SetRedraw(false);
  m_nItemID = record->detailId;
  FillComponentGrid(m_nItemID);
  m_grid->SetRedraw(true);
}

void CBomDlg::AppendRow() {
  const int row = m_grid->Rows();
  m_grid->AddItem(QString(), row);
  SetRowHeight(*m_grid, row, kRowTwips);
}

void CBomDlg::Reformat() {
  FlexGridCells cells(*m_grid);
  BomGrid grid(cells, m_fields, m_nHeadRows);
  for (int c = 2; c < m_grid->Cols(); ++c) {
    const FieldDef* field = m_fields.ForColumn(c);
    if (!field) continue;
    if (field->total == 1) grid.SumColumn(c);
    if (field->format == 1) grid.ReformatColumn(c);
  }
}

void CBomDlg::FillComponentGrid(int32_t itemID) {
  m_combo->hide();
  m_edit->hide();
  m_btnProduct->hide();
  QSignalBlocker quiet(m_grid);
  m_grid->SetRedraw(false);
  CutRows(*m_grid, m_nHeadRows);
  m_nRow = 0;
  ClearLookupIds();
  auto bom = CreateServerObject<ICreateBOM>("Billcore.CreateBOM", kCreateFailed);
  if (!bom) {
    m_grid->SetRedraw(true);
    return;
  }
  const std::optional<PackedGrid> lines =
      PackedGrid::FromVariant(bom->FillBillGrid(m_nTableID, itemID));
  bom = {};
  if (!lines) {
    m_grid->SetRedraw(true);
    return;
  }
  const int cols = m_grid->Cols();
  for (int r = 0; r < lines->Rows(); ++r) {
    std::string item = " \t" + lines->CellString(r, 0);
    for (int c = 2; c < cols; ++c) item += "\t" + lines->CellString(r, c);
    const int row = m_grid->Rows();
    m_grid->AddItem(QString::fromStdString(item), row);
    for (int j = 0; cols + j < lines->Columns(); ++j)
      m_lookupIds.Set(0, j + 2, text::LeadingInt(lines->Cell(r, cols + j)), 0, row);
  }
  AppendRow();
  FlexGridCells cells(*m_grid);
  BomGrid(cells, m_fields, m_nHeadRows).LabelTotals();
  Reformat();
  SetRowHeights(*m_grid, kRowTwips);
  if (m_nHeadRows == 2) PadOddRows();
  m_grid->SetRedraw(true);
}

void CBomDlg::SetLookupId(int row, int key, int32_t id, int mode) {
  m_lookupIds.Set(row, key, id, mode, m_grid->Rows() - 1);
}

std::string CBomDlg::GetLookupText(int column, int row) {
  return m_lookupIds.Text(column, row, FlexGridCells(*m_grid), m_fields);
}

void CBomDlg::RemoveRowLookupIds(int row) {
  m_lookupIds.RemoveRow(row, m_grid->Row());
}

void CBomDlg::ClearLookupIds() {
  m_lookupIds.Clear();
}

int CBomDlg::ColumnHasFormula() const {
  const FieldDef* field = m_fields.ForColumn(m_grid->Col());
  return field && !field->formula.empty() ? 1 : 0;
}

void CBomDlg::CollectFormulaOperands(const std::string& formula) {
  for (int operand : FormulaOperands(formula)) m_arrFormulaOperand.push_back(operand);
}

int CBomDlg::IsFormulaOperand(int column) const {
  return std::find(m_arrFormulaOperand.begin(), m_arrFormulaOperand.end(), column - 1) !=
                 m_arrFormulaOperand.end()
             ? 1
             : 0;
}

void CBomDlg::EvaluateRowFormulas(int row) {
  FlexGridCells cells(*m_grid);
  BomGrid(cells, m_fields, m_nHeadRows).EvaluateRowFormulas(row, m_grid->Col());
}

void CBomDlg::SumColumn(int column) {
  FlexGridCells cells(*m_grid);
  BomGrid(cells, m_fields, m_nHeadRows).SumColumn(column);
}

void CBomDlg::PadOddRows() {
  FlexGridCells cells(*m_grid);
  BomGrid(cells, m_fields, m_nHeadRows).PadOddRows();
}

void CBomDlg::resizeEvent(QResizeEvent* event) {
  if (event) CModuleWindow::resizeEvent(event);
  const int w = width();
  const int h = height();
  const QRect tree = m_tree->geometry();
  m_tree->setGeometry(QRect(tree.topLeft(), QPoint(tree.x() + tree.width() - 1, h - 10 - 1)));
  m_grid->setGeometry(QRect(QPoint(kGridLeft, 70), QPoint(w - 10 - 1, h - 10 - 1)));
  auto frame = [](const QRect& r) { return r.adjusted(-5, -15, 5, 5); };
  m_frameTree->setGeometry(frame(m_tree->geometry()));
  m_frameGrid->setGeometry(frame(m_grid->geometry()));
  if (splitter_->LastX() >= 0) splitter_->Apply(splitter_->Geometry().MovedTo(splitter_->LastX()));
}

void CBomDlg::paintEvent(QPaintEvent* event) {
  CModuleWindow::paintEvent(event);
  QPainter painter(this);
  PaintTitle(painter, width(), QString::fromStdString(m_strTitle));
}

bool CBomDlg::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (watched == m_edit && type == QEvent::FocusOut) {
    OnEditKillFocus();
  } else if (watched == m_combo && type == QEvent::FocusOut &&
             static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    OnComboKillFocus();
  } else if (watched == m_tree && type == QEvent::FocusIn) {
    OnTreeSetFocus();
  }
  return CModuleWindow::eventFilter(watched, event);
}

void CBomDlg::keyPressEvent(QKeyEvent* event) {
  OnKeyDown(event->key());
  event->accept();
}

}  // namespace koval::client
