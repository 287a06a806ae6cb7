#include "client/master/CPmcTreeDlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "client/shell/CFlatEdit.h"
#include "client/shell/CMyListCtrl.h"
#include "client/shell/CMytree.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/DialogLook.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/bills/ICreateBOM.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

using namespace master;

const QColor kPickerBack(212, 208, 220);
constexpr int kItemRole = Qt::UserRole;
// The filter kinds of the show columns, in column order (first to fifth).
constexpr int kColumnKinds[5] = {1, 2, 3, 5, 6};

// Picture 0 an empty box, picture 1 a ticked box.
QIcon CheckPicture(bool ticked) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRect(2, 2, 11, 11);
  if (ticked) {
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(4, 8, 7, 11);
    painter.drawLine(7, 11, 12, 4);
  }
  return QIcon(picture);
}

bool PicturesInTree(int32_t moduleKind) {
  switch (moduleKind) {
    case 4:
    case 6:
    case 8:
    case 9:
    case 11:
    case 13:
      return true;
    default:
      return false;
  }
}

}  // namespace

CPmcTreeDlg::CPmcTreeDlg(QWidget* parent) : QDialog(parent) {
  CreateControls();
  ConnectSignals();
}

CPmcTreeDlg::~CPmcTreeDlg() = default;

void CPmcTreeDlg::CreateControls() {
  setWindowTitle(QStringLiteral("产品名称及型号"));
  SetDialogBackground(*this, kPickerBack);
  static constexpr const char* kLabels[kFilterKinds] = {"编码：", "名称：", "规格：", "型号：",
                                                        "助记符：", "规格：", "型号："};
  for (int k = 0; k < kFilterKinds; ++k) {
    FilterLabels[k] = new QLabel(QString::fromUtf8(kLabels[k]), this);
    FilterEdits[k] = new CFlatEdit(this);
  }
  CompoundCheck = new QCheckBox(QStringLiteral("复合查询"), this);
  m_tree = new CMytree(this);
  m_tree->setHeaderHidden(true);
  m_list = new CMyListCtrl(this);
  auto button = [this](const char* caption) {
    auto* b = new CXPButton(QString::fromUtf8(caption), this);
    // Enter chooses nothing: no button takes it.
    b->setAutoDefault(false);
    return b;
  };
  CollapseButton = button("收    缩(&R)");
  ExpandButton = button("展   开(&T)");
  ChooseTreeButton = button("选择树(&O)");
  CompositionButton = button("产品组成(&P)");
  SelectAllButton = button("全部选择(&A)");
  ClearAllButton = button("全部清空(&E)");
  InvertButton = button("反向选择(&F)");
  ChooseListButton = button("选择列表(&L)");
  ExitButton = button("退出(&C)");

  // The filters in three rows: code, name, mnemonic; second and third column; fourth and fifth.
  auto* filters = new QGridLayout;
  const int places[kFilterKinds][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {2, 0}, {2, 1}};
  for (int k = 0; k < kFilterKinds; ++k) {
    filters->addWidget(FilterLabels[k], places[k][0], places[k][1] * 2);
    filters->addWidget(FilterEdits[k], places[k][0], places[k][1] * 2 + 1);
  }
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  auto* left = new QVBoxLayout;
  left->addLayout(filters);
  left->addWidget(m_tree, 1);
  left->addWidget(rule);
  left->addWidget(m_list, 1);
  auto* right = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{
           CompoundCheck, CollapseButton, ExpandButton, ChooseTreeButton, CompositionButton,
           SelectAllButton, ClearAllButton, InvertButton, ChooseListButton, ExitButton})
    right->addWidget(w);
  right->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);
  resize(680, 615);

  pictures_ = {CheckPicture(false), CheckPicture(true)};
  SetClientToolTip(ChooseTreeButton, QStringLiteral("确认"), QString());
  SetClientToolTip(ExitButton, QStringLiteral("取消"), QString());
  SetClientToolTip(CompositionButton, QStringLiteral("产品组成"), QString());
  SetClientToolTip(CollapseButton, QStringLiteral("收缩"), QString());
  SetClientToolTip(ExpandButton, QStringLiteral("展开"), QString());
}

void CPmcTreeDlg::ConnectSignals() {
  connect(ChooseTreeButton, &QPushButton::clicked, this, &CPmcTreeDlg::OnChooseTree);
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { OnChooseTree(); });
  connect(ChooseListButton, &QPushButton::clicked, this, &CPmcTreeDlg::OnChooseList);
  connect(CompositionButton, &QPushButton::clicked, this, &CPmcTreeDlg::OnComposition);
  connect(CollapseButton, &QPushButton::clicked, this, &CPmcTreeDlg::OnCollapse);
  connect(ExpandButton, &QPushButton::clicked, this, &CPmcTreeDlg::OnExpand);
  connect(SelectAllButton, &QPushButton::clicked, this, &CPmcTreeDlg::OnSelectAll);
  connect(ClearAllButton, &QPushButton::clicked, this, &CPmcTreeDlg::OnClearAll);
  connect(InvertButton, &QPushButton::clicked, this, &CPmcTreeDlg::OnInvert);
  connect(ExitButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnTreeSelChanged(); });
  connect(m_tree, &CMytree::TreeLButtonUp, this, &CPmcTreeDlg::OnTreeLButtonUp);
  connect(m_tree, &CMytree::TreeRButtonDown, this, &CPmcTreeDlg::OnTreeRButtonDown);
  connect(m_list, &QTreeWidget::itemClicked, this, [this] { OnListClick(); });
  for (int k = 0; k < kFilterKinds; ++k)
    connect(FilterEdits[k], &QLineEdit::textChanged, this, [this, k] { OnFilterChange(k); });
}

int CPmcTreeDlg::exec() {
  if (!initialised_) OnInitDialog();
  return QDialog::exec();
}

void CPmcTreeDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OnOK();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool CPmcTreeDlg::TreeShowsPictures() const {
  return PicturesInTree(theApp.CurrentModuleKind);
}

void CPmcTreeDlg::OnInitDialog() {
  initialised_ = true;
  m_arrIDs.clear();
  m_arrNames.clear();
  QPalette colours = m_tree->palette();
  colours.setColor(QPalette::Base, kPickerBack);
  m_tree->setPalette(colours);
  LoadTree();
  if (model_.PlainTree()) {
    for (int k = 2; k < kFilterKinds; ++k) {
      FilterLabels[k]->hide();
      FilterEdits[k]->hide();
    }
    CompoundCheck->hide();
  } else {
    CompoundCheck->setChecked(true);
    SetFilterLabels();
  }
  CompositionButton->setVisible(m_bMulti == 1 && m_nBomTableID != 0);
  m_list->SetSmallImages(pictures_);
  m_list->InitStyle();
  m_list->setPalette(colours);
  InitListColumns();
}

void CPmcTreeDlg::LoadTree() {
  auto tree = CreateServerObject<ITree>("Billcore.Tree");
  if (!tree) return;
  const Variant answer = tree->ShowTreeDlg(m_nTableID, 2, m_nShowTableID, 0);
  tree = {};
  const std::optional<PackedGrid> rows = PackedGrid::FromVariant(answer);
  if (!rows) return;
  model_.Load(*rows, m_bMulti == 1);
  QSignalBlocker quiet(m_tree);
  m_tree->setUpdatesEnabled(false);
  m_tree->clear();
  treeItems_.clear();
  for (size_t i = 0; i < model_.Items().size(); ++i) {
    const PickerModel::Item& item = model_.Items()[i];
    QTreeWidgetItem* widget =
        item.parent < 0 ? new QTreeWidgetItem(m_tree)
                        : new QTreeWidgetItem(treeItems_[static_cast<size_t>(item.parent)]);
    widget->setText(0, QString::fromStdString(item.text));
    widget->setData(0, kItemRole, static_cast<int>(i));
    treeItems_.push_back(widget);
    ShowTreePicture(static_cast<int>(i));
  }
  if (model_.PlainTree()) m_tree->expandAll();
  treeItems_.front()->setExpanded(true);
  m_tree->setCurrentItem(treeItems_.front());
  m_hSelItem = -1;
  setWindowTitle(QString::fromStdString(model_.TreeName()));
  m_tree->setUpdatesEnabled(true);
}

void CPmcTreeDlg::SetFilterLabels() {
  auto tree = CreateServerObject<ITree>("Billcore.Tree");
  if (!tree) return;
  const std::optional<PackedGrid> columns = PackedGrid::FromVariant(tree->TreeShowCol(m_nTableID));
  tree = {};
  std::vector<std::string> names;
  for (int r = 0; columns && r < columns->Rows() && r < 5; ++r) {
    names.push_back(columns->CellString(r, 0));
    FilterLabels[kColumnKinds[r]]->setText(QString::fromStdString(names.back() + "："));
  }
  for (size_t c = 0; c < 5; ++c) {
    FilterLabels[kColumnKinds[c]]->setVisible(c < names.size());
    FilterEdits[kColumnKinds[c]]->setVisible(c < names.size());
  }
  model_.SetShowColumnNames(std::move(names));
}

void CPmcTreeDlg::InitListColumns() {
  if (model_.PlainTree()) {
    m_list->InsertColumn(0, QStringLiteral("编码"), 250);
    m_list->InsertColumn(1, QStringLiteral("名称"), 250);
    return;
  }
  m_list->InsertColumn(0, QStringLiteral("编码"), 100);
  const std::vector<std::string>& names = model_.ShowColumnNames();
  for (size_t c = 0; c < names.size(); ++c)
    m_list->InsertColumn(static_cast<int>(c) + 1, QString::fromStdString(names[c]),
                         c == 0 ? 80 : 50);
  m_list->InsertColumn(static_cast<int>(names.size()) + 1, QStringLiteral("库    存"), 200);
}

QTreeWidgetItem* CPmcTreeDlg::TreeItem(int item) const {
  return item >= 0 && item < static_cast<int>(treeItems_.size())
             ? treeItems_[static_cast<size_t>(item)]
             : nullptr;
}

int CPmcTreeDlg::ItemIndex(const QTreeWidgetItem* item) const {
  return item ? item->data(0, kItemRole).toInt() : -1;
}

void CPmcTreeDlg::ShowTreePicture(int item) {
  QTreeWidgetItem* widget = TreeItem(item);
  if (!widget) return;
  const int picture = model_.Items()[static_cast<size_t>(item)].picture;
  widget->setIcon(0, TreeShowsPictures() && picture >= 0 && picture < pictures_.size()
                         ? pictures_[picture]
                         : QIcon());
}

void CPmcTreeDlg::SelectTreeItem(int item) {
  if (QTreeWidgetItem* widget = TreeItem(item)) m_tree->setCurrentItem(widget);
}

void CPmcTreeDlg::ExpandItems(const std::vector<int>& items) {
  for (int item : items)
    if (QTreeWidgetItem* widget = TreeItem(item)) widget->setExpanded(true);
}

void CPmcTreeDlg::OnTreeSelChanged() {
  const int item = ItemIndex(m_tree->currentItem());
  m_hSelItem = item > PickerModel::kRoot ? item : -1;
}

void CPmcTreeDlg::Tell(PickOutcome outcome) const {
  Prompt(PickOutcomeText(outcome), ui::MessageIcon::Warning);
}

void CPmcTreeDlg::TakeResult(const PickResult& result) {
  if (m_bMulti == 1) {
    m_arrIDs = result.ids;
    m_arrNames = result.names;
    m_bBom = 0;
  } else {
    m_strName = result.name;
    m_nID = result.id;
    m_bDetail = result.detail;
  }
}

void CPmcTreeDlg::OnChooseTree() {
  PickResult result;
  const PickOutcome outcome =
      model_.ChooseFromTree(m_hSelItem, m_bMulti == 1, theApp.CurrentModuleKind, result);
  if (m_bMulti == 1) {
    m_arrIDs.clear();
    m_arrNames.clear();
  }
  if (outcome != PickOutcome::Accepted) {
    Tell(outcome);
    return;
  }
  TakeResult(result);
  accept();
}

std::vector<ListRow> CPmcTreeDlg::ListRows() const {
  std::vector<ListRow> rows;
  for (int r = 0; r < m_list->GetItemCount(); ++r) {
    ListRow row;
    for (int c = 0; c < m_list->columnCount(); ++c)
      row.cells.push_back(m_list->GetItemText(r, c).toStdString());
    row.id = static_cast<int32_t>(m_list->GetItemData(r));
    row.picture = m_list->GetItemImage(r);
    rows.push_back(std::move(row));
  }
  return rows;
}

void CPmcTreeDlg::OnChooseList() {
  PickResult result;
  int chosen = m_hSelItem;
  std::vector<int> expanded;
  const PickOutcome outcome = model_.ChooseFromList(ListRows(), m_hSelItem, m_bMulti == 1,
                                                    theApp.CurrentModuleKind, result, &chosen,
                                                    &expanded);
  ExpandItems(expanded);
  if (m_bMulti == 1) {
    m_arrIDs.clear();
    m_arrNames.clear();
  } else if (chosen > PickerModel::kRoot) {
    m_hSelItem = chosen;
  }
  if (outcome != PickOutcome::Accepted) {
    Tell(outcome);
    return;
  }
  TakeResult(result);
  accept();
}

void CPmcTreeDlg::OnComposition() {
  m_arrIDs.clear();
  m_arrNames.clear();
  std::vector<int32_t> ids;
  std::vector<std::string> names;
  model_.CollectChecked(ids, names);
  if (ids.empty()) {
    Tell(PickOutcome::NothingTicked);
    return;
  }
  if (ids.size() > 1) {
    Tell(PickOutcome::MoreThanOne);
    return;
  }
  m_bBom = 1;
  auto bom = CreateServerObject<ICreateBOM>("Billcore.CreateBOM",
                                            CreationFailure::Text("创建中间层组件失败"));
  if (!bom) return;
  const Variant answer = bom->FillBillBom(m_nBomTableID, ids.front());
  bom = {};
  m_arrIDs.clear();
  m_arrNames.clear();
  m_arrQuantities.clear();
  const std::optional<PackedGrid> components = PackedGrid::FromVariant(answer);
  if (!components) return;
  for (int r = 0; r < components->Rows(); ++r) {
    m_arrNames.push_back(components->CellString(r, 0));
    m_arrIDs.push_back(text::LeadingInt(components->Cell(r, 1)));
    m_arrQuantities.push_back(components->CellString(r, 2));
  }
  accept();
}

bool CPmcTreeDlg::OnPicture(QTreeWidgetItem* item, QPoint point) const {
  const QRect line = m_tree->visualItemRect(item);
  const int picture = m_tree->iconSize().width() > 0 ? m_tree->iconSize().width() : 16;
  return point.y() >= line.top() && point.y() <= line.bottom() && point.x() >= line.left() &&
         point.x() <= line.left() + picture;
}

void CPmcTreeDlg::OnTreeLButtonUp(QPoint point) {
  if (m_bMulti != 1) return;
  const int item = ItemIndex(m_tree->currentItem());
  if (item <= PickerModel::kRoot || !model_.IsDetailItem(item)) return;
  if (!OnPicture(TreeItem(item), point)) return;
  model_.TogglePicture(item);
  ShowTreePicture(item);
}

void CPmcTreeDlg::OnTreeRButtonDown(QPoint point) {
  if (m_bMulti != 1) return;
  QTreeWidgetItem* widget = m_tree->itemAt(point);
  const int item = ItemIndex(widget);
  if (item <= PickerModel::kRoot || !model_.IsDetailItem(item) || !OnPicture(widget, point))
    return;
  m_tree->setCurrentItem(widget);
  model_.TogglePicture(item);
  ShowTreePicture(item);
}

void CPmcTreeDlg::OnListClick() {
  QTreeWidgetItem* current = m_list->currentItem();
  if (!current) return;
  const int row = m_list->indexOfTopLevelItem(current);
  if (model_.PlainTree() && m_bMulti != 1)
    for (int r = 0; r < m_list->GetItemCount(); ++r) m_list->SetItemImage(r, 0);
  m_list->SetItemImage(row, PickerModel::Toggled(m_list->GetItemImage(row)));
  std::vector<int> expanded;
  model_.FindInTree(0, m_list->GetItemText(row, 0).toStdString(), &expanded);
  ExpandItems(expanded);
  const int found = model_.FoundItem();
  SelectTreeItem(found);
  const int32_t kind = theApp.CurrentModuleKind;
  const bool refused = kind == 4 || kind == 9 || kind == 10 || kind == 11;
  if (model_.PlainTree() && model_.HasChildren(found) && refused) m_list->SetItemImage(row, 0);
}

void CPmcTreeDlg::OnSelectAll() {
  for (int r = 0; r < m_list->GetItemCount(); ++r) m_list->SetItemImage(r, 1);
}

void CPmcTreeDlg::OnClearAll() {
  for (int r = 0; r < m_list->GetItemCount(); ++r) m_list->SetItemImage(r, 0);
}

void CPmcTreeDlg::OnInvert() {
  for (int r = 0; r < m_list->GetItemCount(); ++r)
    m_list->SetItemImage(r, m_list->GetItemImage(r) == 1 ? 0 : 1);
}

void CPmcTreeDlg::OnCollapse() {
  QTreeWidgetItem* start = m_tree->currentItem();
  if (!start) return;
  if (start != TreeItem(PickerModel::kRoot)) start->setExpanded(false);
  std::vector<QTreeWidgetItem*> pending;
  for (int i = 0; i < start->childCount(); ++i) pending.push_back(start->child(i));
  while (!pending.empty()) {
    QTreeWidgetItem* item = pending.back();
    pending.pop_back();
    if (item->childCount() > 0) item->setExpanded(false);
    for (int i = 0; i < item->childCount(); ++i) pending.push_back(item->child(i));
  }
}

void CPmcTreeDlg::OnExpand() {
  QTreeWidgetItem* start = m_tree->currentItem();
  if (!start) return;
  std::vector<QTreeWidgetItem*> pending{start};
  while (!pending.empty()) {
    QTreeWidgetItem* item = pending.back();
    pending.pop_back();
    if (item->childCount() > 0) item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i) pending.push_back(item->child(i));
  }
}

void CPmcTreeDlg::OnFilterChange(int kind) {
  const std::string text = FilterEdits[kind]->text().toStdString();
  std::vector<int> expanded;
  model_.FindInTree(kind, text, &expanded);
  ExpandItems(expanded);
  if (model_.FoundItem() >= 0) SelectTreeItem(model_.FoundItem());
  m_strFilter = text;
  m_nFilterKind = kind;
  m_nFilterRows = static_cast<int>(model_.Rows().size());
  FillList();
  FilterEdits[kind]->setFocus();
}

void CPmcTreeDlg::FillList() {
  m_list->DeleteAllItems();
  if (m_nFilterRows == 0 || m_strFilter.empty()) return;
  std::array<std::string, kFilterKinds> edits;
  for (int k = 0; k < kFilterKinds; ++k) edits[k] = FilterEdits[k]->text().toStdString();
  const std::vector<ListRow> rows =
      model_.FillList(m_nFilterKind, m_strFilter, CompoundCheck->isChecked(), edits);
  for (const ListRow& row : rows) {
    const int r = m_list->InsertItem(m_list->GetItemCount(), QString::fromStdString(row.cells[0]));
    for (size_t c = 1; c < row.cells.size(); ++c)
      m_list->SetItemText(r, static_cast<int>(c), QString::fromStdString(row.cells[c]));
    m_list->SetItemData(r, row.id);
    m_list->SetItemImage(r, 0);
  }
  if (m_list->GetItemCount() > 0) m_list->setCurrentItem(m_list->topLevelItem(0));
}

}  // namespace koval::client
