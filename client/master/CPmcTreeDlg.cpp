/*
 * Runs a picker with a tree above and a paged, sortable list below, and leaves the choice in
 * members such as m_nID or m_arrIDs. The model owns the items, ticks and list rows; the widgets
 * only mirror it. Each tree widget carries its model index under kItemRole, and treeItems_ leads
 * from that index back to the widget, or to null while none is made. Only the first level is
 * loaded at the start; WholeTree() brings the rest when a branch is opened, a filter is typed or a
 * choice is made.
 */
#include "client/master/CPmcTreeDlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QVBoxLayout>

#include "client/master/MasterLook.h"
#include "client/shell/CTradedeskApp.h"
#include "client/widgets/CFlatEdit.h"
#include "client/widgets/CMyListCtrl.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/CMytree.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/WholeLabels.h"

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

// For the module kinds not listed here, ShowTreePicture gives each tree row an empty icon.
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
  // The controls must exist before their signals are connected. The model is not asked for
  // anything until OnInitDialog, so inputs such as m_nTableID can be set between construction and
  // exec().
  CreateControls();
  ConnectSignals();
}

CPmcTreeDlg::~CPmcTreeDlg() = default;

void CPmcTreeDlg::CreateControls() {
  setWindowTitle(QStringLiteral("产品名称及型号"));
  SetDialogBackground(*this, kPickerBack);
  static constexpr const char* kLabels[kFilterKinds] = {"编码：",   "名称：", "规格：", "型号：",
                                                        "助记符：", "规格：", "型号："};
  for (int k = 0; k < kFilterKinds; ++k) {
    FilterLabels[k] = new QLabel(QString::fromUtf8(kLabels[k]), this);
    FilterEdits[k] = new CFlatEdit(this);
  }
  CompoundCheck = new QCheckBox(QStringLiteral("复合查询"), this);
  m_tree = new CMytree(this);
  m_tree->setHeaderHidden(true);
  ShowWholeLabels(*m_tree);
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
  // Row and cell of each filter kind. A cell is a caption column and a field column, so kind 4 at
  // {0, 2} takes columns 4 and 5 of row 0.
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

  // The position in this list is the picture number that the model gives for tree items and list
  // rows, so the order matters.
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
  connect(m_tree, &QTreeWidget::itemExpanded, this, &CPmcTreeDlg::OnItemExpanded);
  // The list control sorts the rows it holds; the model sorts every row of the list and the
  // page is shown again from it.
  connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    // Column and direction are read from the list control as they stand after the click; a click
    // that leaves another column sorted is ignored.
    if (column < 0 || m_list->SortedColumn() != column) return;
    model_.SortList(column, m_list->SortFlag() == 1);
    // Keeps as many rows as were shown before, so that a sort does not shorten a list already
    // scrolled through several pages.
    ShowList(std::max(m_list->GetItemCount(), kListPage));
  });
  connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    // Reaching the bottom adds a page as long as the model has more rows; ShowList caps the last
    // page at the rows there are.
    if (value == m_list->verticalScrollBar()->maximum() &&
        m_list->GetItemCount() < model_.ListCount())
      ShowList(m_list->GetItemCount() + kListPage);
  });
}

int CPmcTreeDlg::exec() {
  // Set up on the first call only: a later exec() finds the tree, the filter texts and the list as
  // they were left.
  if (!initialised_) OnInitDialog();
  return QDialog::exec();
}

void CPmcTreeDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter is kept from QDialog, which would click a default button on it.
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
  // The chosen row reads the same whether or not the picker has the focus: the inactive
  // highlight is lavender like the picker, under white text.
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
  m_tree->setPalette(colours);
  // The tree must be loaded before the steps below: PlainTree() decides on filters and columns,
  // and the show column names become captions and headers.
  LoadTree();
  if (model_.PlainTree()) {
    // A plain tree keeps only kinds 0 and 1, code and name, which match its two list columns.
    for (int k = 2; k < kFilterKinds; ++k) {
      FilterLabels[k]->hide();
      FilterEdits[k]->hide();
    }
    CompoundCheck->hide();
  } else {
    CompoundCheck->setChecked(true);
    SetFilterLabels();
  }
  // Comes after SetFilterLabels, because the fields are named by captions which that call may have
  // replaced.
  for (int k = 0; k < kFilterKinds; ++k) NameByCaption(*FilterEdits[k], *FilterLabels[k]);
  CompositionButton->setVisible(model_.OffersComposition());
  m_list->SetSmallImages(pictures_);
  m_list->setPalette(colours);
  m_list->InitStyle();
  // The style sheet paints the list's rows: its chosen row gets the highlight of the tree.
  m_list->setStyleSheet(
      m_list->styleSheet() +
      QStringLiteral(" QTreeView::item:selected { background-color: %1;"
                     " color: %2; }")
          .arg(colours.color(QPalette::Active, QPalette::Highlight).name(),
               colours.color(QPalette::Active, QPalette::HighlightedText).name()));
  InitListColumns();
}

void CPmcTreeDlg::LoadTree() {
  // A large catalogue takes a moment to come from the tree service.
  master::WaitCursor wait;
  model_.OpenFirstLevel({.tableId = m_nTableID,
                         .showTableId = m_nShowTableID,
                         .multi = m_bMulti == 1,
                         .bomTableId = m_nBomTableID,
                         .ticked = m_arrTicked});
  MakeTree();
  // Set before the two NameList calls, which use the window title.
  setWindowTitle(QString::fromStdString(model_.TreeName()));
  NameList(*m_tree, windowTitle(), QStringLiteral("类别"));
  NameList(*m_list, windowTitle(), QStringLiteral("明细"));
}

void CPmcTreeDlg::MakeTree() {
  // Clearing and filling would otherwise run OnTreeSelChanged and OnItemExpanded while the index
  // tables do not match the tree.
  const QSignalBlocker quiet(m_tree);
  m_tree->setUpdatesEnabled(false);
  m_tree->clear();
  // Both tables are indexed like model_.Items(). The old pointers must go, since clear() has
  // deleted their widgets.
  treeItems_.assign(model_.Items().size(), nullptr);
  childrenMade_.assign(model_.Items().size(), false);
  Materialize(PickerModel::kRoot);
  MakeChildren(PickerModel::kRoot);
  // A tree without detail rows opens expanded; it is a list of nodes.
  if (model_.PlainTree())
    for (size_t i = 0; i < model_.Items().size(); ++i)
      if (model_.HasChildren(static_cast<int>(i)))
        Materialize(static_cast<int>(i))->setExpanded(true);
  treeItems_.front()->setExpanded(true);
  m_tree->setCurrentItem(treeItems_.front());
  // With signals blocked, OnTreeSelChanged did not see the root become current, so the selection
  // is reset by hand; -1 is also what that slot stores for the root.
  m_hSelItem = -1;
  m_tree->setUpdatesEnabled(true);
}

// Loads the remaining items and tells whether what was known before still holds. On true the
// indexes and widgets stay and the tables only grow. On false the tree has been made again, so
// indexes and widget pointers taken before the call must not be used.
bool CPmcTreeDlg::WholeTree() {
  if (model_.Whole()) return true;
  // The rest of a large catalogue takes a moment to come.
  master::WaitCursor wait;
  const int current = ItemIndex(m_tree->currentItem());
  // The node is remembered by id because its index may differ once the tree is made again; 0
  // stands for the root or no current row.
  const int32_t currentNode = current > PickerModel::kRoot ? model_.ItemId(current) : 0;
  if (!model_.LoadWhole()) {
    MakeTree();
    if (currentNode != 0) SelectTreeItem(FirstLevelNode(currentNode));
    return false;
  }
  // New items get empty entries, and those already on screen keep their widgets.
  treeItems_.resize(model_.Items().size(), nullptr);
  childrenMade_.resize(model_.Items().size(), false);
  // Until now a first-level node showed an arrow because it might have had children; the childless
  // ones lose it here. This relies on MakeTree having made the whole first level, as TreeItem
  // makes nothing.
  for (int item : model_.Items()[PickerModel::kRoot].children)
    if (!model_.HasChildren(item))
      TreeItem(item)->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  return true;
}

// Detail items are passed over, so one with the same number is not taken for the node. The -1 for
// a node no longer there is accepted by both TreeItem and SelectTreeItem.
int CPmcTreeDlg::FirstLevelNode(int32_t id) const {
  for (int item : model_.Items()[PickerModel::kRoot].children)
    if (!model_.IsDetailItem(item) && model_.ItemId(item) == id) return item;
  return -1;
}

void CPmcTreeDlg::OnItemExpanded(QTreeWidgetItem* widget) {
  const int item = ItemIndex(widget);
  // MakeTree has already made the root's children, so opening the root needs no load; a node below
  // it does.
  if (item != PickerModel::kRoot && !model_.Whole()) {
    const int32_t node = model_.ItemId(item);
    // The widget is gone when the first level was made again: its node's new one opens.
    if (!WholeTree()) {
      if (QTreeWidgetItem* again = TreeItem(FirstLevelNode(node))) again->setExpanded(true);
      return;
    }
  }
  MakeChildren(item);
}

void CPmcTreeDlg::SetFilterLabels() {
  // Without names from the model the captions set in CreateControls stay.
  if (!model_.LabelsRead()) return;
  const std::vector<std::string>& names = model_.ShowColumnNames();
  // Show column c labels the filter of kind kColumnKinds[c]. With three names, kinds 1, 2 and 3
  // are labelled and kinds 5 and 6 hidden; kinds 0 and 4, code and mnemonic, are left alone.
  for (size_t c = 0; c < 5; ++c) {
    if (c < names.size())
      FilterLabels[kColumnKinds[c]]->setText(QString::fromStdString(names[c] + "："));
    FilterLabels[kColumnKinds[c]]->setVisible(c < names.size());
    FilterEdits[kColumnKinds[c]]->setVisible(c < names.size());
  }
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
  // The stock column follows the last show column: with three names it is column 4. ShowList
  // writes cell c of a row to column c, so the model's rows must keep this order.
  m_list->InsertColumn(static_cast<int>(names.size()) + 1, QStringLiteral("库    存"), 200);
}

// Gives null for an index out of range, such as -1, and also for an item whose widget has not been
// made; Materialize is the one that makes it.
QTreeWidgetItem* CPmcTreeDlg::TreeItem(int item) const {
  return item >= 0 && item < static_cast<int>(treeItems_.size())
             ? treeItems_[static_cast<size_t>(item)]
             : nullptr;
}

int CPmcTreeDlg::ItemIndex(const QTreeWidgetItem* item) const {
  return item ? item->data(0, kItemRole).toInt() : -1;
}

// Returns the item's widget, making it and its missing ancestors if needed. It calls MakeChildren
// for the parent, which calls back here for the parent's own widget, up to the root. If only the
// root exists and B lies under A, asking for B first makes A with its siblings, then B with its
// own.
QTreeWidgetItem* CPmcTreeDlg::Materialize(int item) {
  if (item < 0 || item >= static_cast<int>(treeItems_.size())) return nullptr;
  if (QTreeWidgetItem* made = treeItems_[static_cast<size_t>(item)]) return made;
  const PickerModel::Item& data = model_.Items()[static_cast<size_t>(item)];
  QTreeWidgetItem* widget = nullptr;
  if (data.parent < 0) {
    widget = new QTreeWidgetItem(m_tree);
  } else {
    // Siblings are made together, so they keep the model's order.
    MakeChildren(data.parent);
    return treeItems_[static_cast<size_t>(item)];
  }
  widget->setText(0, QString::fromStdString(model_.ItemText(item)));
  widget->setData(0, kItemRole, item);
  treeItems_[static_cast<size_t>(item)] = widget;
  ShowTreePicture(item);
  return widget;
}

void CPmcTreeDlg::MakeChildren(int item) {
  if (item < 0 || item >= static_cast<int>(treeItems_.size()) ||
      childrenMade_[static_cast<size_t>(item)])
    return;
  QTreeWidgetItem* parent = Materialize(item);
  // Without this mark, opening the branch again would add the same children a second time.
  childrenMade_[static_cast<size_t>(item)] = true;
  // The children are gathered without a parent and added in one call, so the tree handles one
  // insertion and not one for each row.
  QList<QTreeWidgetItem*> children;
  for (int child : model_.Items()[static_cast<size_t>(item)].children) {
    auto* widget = new QTreeWidgetItem;
    widget->setText(0, QString::fromStdString(model_.ItemText(child)));
    widget->setData(0, kItemRole, child);
    // A branch is made when it is opened; until then it only shows that it can be.
    if (model_.MayHaveChildren(child))
      widget->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    treeItems_[static_cast<size_t>(child)] = widget;
    children.push_back(widget);
  }
  const QSignalBlocker quiet(m_tree);
  parent->addChildren(children);
  for (int child : model_.Items()[static_cast<size_t>(item)].children) ShowTreePicture(child);
}

void CPmcTreeDlg::ShowTreePicture(int item) {
  QTreeWidgetItem* widget = TreeItem(item);
  if (!widget) return;
  const int picture = model_.Items()[static_cast<size_t>(item)].picture;
  // A picture number outside the list, such as -1, clears the icon, as does a module kind without
  // tree pictures.
  widget->setIcon(0, TreeShowsPictures() && picture >= 0 && picture < pictures_.size()
                         ? pictures_[picture]
                         : QIcon());
}

void CPmcTreeDlg::SelectTreeItem(int item) {
  QTreeWidgetItem* widget = Materialize(item);
  if (!widget) return;
  // The ancestors are opened so that the row can be seen. Materialize has already made their
  // children, so OnItemExpanded has no widgets to add for them.
  for (QTreeWidgetItem* above = widget->parent(); above; above = above->parent())
    above->setExpanded(true);
  // A change of the current row runs OnTreeSelChanged, which brings m_hSelItem into step.
  m_tree->setCurrentItem(widget);
}

void CPmcTreeDlg::OnTreeSelChanged() {
  const int item = ItemIndex(m_tree->currentItem());
  // The root cannot be chosen: like no row at all, it counts as -1.
  m_hSelItem = item > PickerModel::kRoot ? item : -1;
}

void CPmcTreeDlg::Tell(PickOutcome outcome) const {
  if (const std::string text = PickOutcomeText(outcome); !text.empty())
    Prompt(text, ui::MessageIcon::Warning);
}

void CPmcTreeDlg::TakeResult(const PickResult& result) {
  // Only the members of the current mode are written; those of the other mode keep their values.
  // In multiple mode m_bBom goes back to 0, which tells this result from one of OnComposition.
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
  // Must come before m_hSelItem is read: if the tree is made again, the item gets a new index, or
  // -1 when its node is gone.
  WholeTree();
  PickResult result;
  const PickOutcome outcome =
      model_.ChooseFromTree(m_hSelItem, m_bMulti == 1, theApp.CurrentModuleKind, result);
  // The lists are emptied before the outcome is checked, so a refused choice leaves no result of
  // an earlier one behind.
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

void CPmcTreeDlg::OnChooseList() {
  WholeTree();
  PickResult result;
  // Starts as the tree's item; the model may replace it with the one it finds for the list row.
  int chosen = m_hSelItem;
  const PickOutcome outcome =
      model_.ChooseFromList(m_hSelItem, theApp.CurrentModuleKind, result, &chosen);
  if (m_bMulti == 1) {
    m_arrIDs.clear();
    m_arrNames.clear();
  } else if (chosen > PickerModel::kRoot) {
    // The tree moves to the item even if the choice is refused below.
    SelectTreeItem(chosen);
    // Set directly as well, because selecting a row that is already current sends no change
    // signal.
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
  WholeTree();
  m_arrIDs.clear();
  m_arrNames.clear();
  PickResult result;
  std::vector<std::string> quantities;
  const PickOutcome outcome = model_.Composition(result, quantities);
  if (outcome == PickOutcome::NothingTicked || outcome == PickOutcome::MoreThanOne) {
    Tell(outcome);
    return;
  }
  // From here on the result counts as a composition, but only an accepted outcome fills the lists
  // and closes the dialog. With any other, the dialog stays open without a message and the lists
  // stay empty.
  m_bBom = 1;
  m_arrQuantities.clear();
  if (outcome != PickOutcome::Accepted) return;
  m_arrIDs = result.ids;
  m_arrNames = result.names;
  m_arrQuantities = quantities;
  accept();
}

bool CPmcTreeDlg::OnPicture(QTreeWidgetItem* item, QPoint point) const {
  const QRect line = m_tree->visualItemRect(item);
  // Without an icon width set on the tree, 16 is used, the size CheckPicture draws. For a row
  // starting at x = 40, the points from 40 to 56 count as the picture, both ends included.
  const int picture = m_tree->iconSize().width() > 0 ? m_tree->iconSize().width() : 16;
  return point.y() >= line.top() && point.y() <= line.bottom() && point.x() >= line.left() &&
         point.x() <= line.left() + picture;
}

void CPmcTreeDlg::OnTreeLButtonUp(QPoint point) {
  if (m_bMulti != 1) return;
  // The current row is taken, not the one under the pointer; OnPicture then makes sure that the
  // button was released on that row's own picture.
  const int item = ItemIndex(m_tree->currentItem());
  // One comparison rules out both the root and -1, so the model is not asked about an item that
  // does not exist.
  if (item <= PickerModel::kRoot || !model_.IsDetailItem(item)) return;
  if (!OnPicture(TreeItem(item), point)) return;
  model_.TogglePicture(item);
  ShowTreePicture(item);
}

void CPmcTreeDlg::OnTreeRButtonDown(QPoint point) {
  if (m_bMulti != 1) return;
  // Here the row is looked up under the pointer, and it becomes current only if its picture was
  // hit. Empty space gives null, which ItemIndex turns into -1.
  QTreeWidgetItem* widget = m_tree->itemAt(point);
  const int item = ItemIndex(widget);
  if (item <= PickerModel::kRoot || !model_.IsDetailItem(item) || !OnPicture(widget, point)) return;
  m_tree->setCurrentItem(widget);
  model_.TogglePicture(item);
  ShowTreePicture(item);
}

// Row r of the control is row r of the model's list, so after a change of ticks only the pictures
// are written again. Rows not yet shown get theirs when ShowList inserts them.
void CPmcTreeDlg::ShowListPictures() {
  for (int r = 0; r < m_list->GetItemCount(); ++r) m_list->SetItemImage(r, model_.ListPicture(r));
}

void CPmcTreeDlg::ShowList(int count) {
  count = std::min(count, model_.ListCount());
  // If the control holds more rows than wanted, it is emptied and filled from the start. Otherwise
  // its rows are overwritten and the missing ones inserted: with 100 rows shown and 200 wanted,
  // rows 0 to 99 are rewritten and 100 to 199 added.
  const int kept = m_list->GetItemCount() <= count ? m_list->GetItemCount() : 0;
  m_list->setUpdatesEnabled(false);
  if (kept == 0) m_list->DeleteAllItems();
  // Rows already shown are written again: a sort may have moved them.
  for (int r = 0; r < count; ++r) {
    const ListRow row = model_.ListAt(r);
    if (r >= m_list->GetItemCount())
      m_list->InsertItem(r, QString::fromStdString(row.cells[0]));
    else
      m_list->SetItemText(r, 0, QString::fromStdString(row.cells[0]));
    for (size_t c = 1; c < row.cells.size(); ++c)
      m_list->SetItemText(r, static_cast<int>(c), QString::fromStdString(row.cells[c]));
    m_list->SetItemData(r, row.id);
    m_list->SetItemImage(r, row.picture);
  }
  m_list->FitColumnsToTexts();
  m_list->setUpdatesEnabled(true);
}

void CPmcTreeDlg::OnListClick() {
  QTreeWidgetItem* current = m_list->currentItem();
  if (!current) return;
  const int row = m_list->indexOfTopLevelItem(current);
  const int found = model_.ClickList(row, theApp.CurrentModuleKind);
  // All shown pictures are refreshed, not just the clicked row's, because the model decides which
  // ticks a click changes.
  ShowListPictures();
  if (found >= 0) SelectTreeItem(found);
}

void CPmcTreeDlg::OnSelectAll() {
  model_.TickList(PickerModel::Ticks::All);
  ShowListPictures();
}

void CPmcTreeDlg::OnClearAll() {
  model_.TickList(PickerModel::Ticks::None);
  ShowListPictures();
}

void CPmcTreeDlg::OnInvert() {
  model_.TickList(PickerModel::Ticks::Invert);
  ShowListPictures();
}

void CPmcTreeDlg::OnCollapse() {
  QTreeWidgetItem* start = m_tree->currentItem();
  if (!start) return;
  // The root stays open, as closing it would hide the whole tree; only the branches below it fold.
  if (start != TreeItem(PickerModel::kRoot)) start->setExpanded(false);
  // Walks the widgets and not the model's items: a branch never made has nothing to fold, so no
  // load is needed here.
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
  // Must come before the current row is read, since making the tree again deletes the old widgets.
  WholeTree();
  QTreeWidgetItem* start = m_tree->currentItem();
  if (!start) return;
  // The whole branch is opened, and made as it opens.
  std::vector<int> pending{ItemIndex(start)};
  while (!pending.empty()) {
    const int item = pending.back();
    pending.pop_back();
    if (!model_.HasChildren(item)) continue;
    // Makes the widgets that later rounds rely on: a child is put on the stack only after this
    // call for its parent, so TreeItem does not give null for it.
    MakeChildren(item);
    TreeItem(item)->setExpanded(true);
    const std::vector<int>& children = model_.Items()[static_cast<size_t>(item)].children;
    pending.insert(pending.end(), children.begin(), children.end());
  }
}

void CPmcTreeDlg::OnFilterChange(int kind) {
  // A search finds products under branches never opened.
  WholeTree();
  std::array<std::string, kFilterKinds> edits;
  // The model gets the texts of all filters besides the changed one, since a compound search looks
  // at more than one field.
  for (int k = 0; k < kFilterKinds; ++k) edits[k] = FilterEdits[k]->text().toStdString();
  model_.Filter(kind, edits[static_cast<size_t>(kind)], CompoundCheck->isChecked(), edits);
  // When nothing is found, the tree keeps its current row, while the list is still filled anew.
  if (model_.FoundItem() >= 0) SelectTreeItem(model_.FoundItem());
  FillList();
  // Typing can go on in the same field after the selections in tree and list have moved.
  FilterEdits[kind]->setFocus();
}

void CPmcTreeDlg::FillList() {
  // Emptied first, so that a new result starts with a single page however many the former one had
  // open.
  m_list->DeleteAllItems();
  ShowList(kListPage);
  // Making the first row current does not run OnListClick, which is tied to clicks, so no tick
  // changes here.
  if (m_list->GetItemCount() > 0) m_list->setCurrentItem(m_list->topLevelItem(0));
}

}  // namespace koval::client
