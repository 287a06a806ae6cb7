/*
 * Copies a model's grid and tree into their Qt controls and asks the operator for an export file.
 * ShowCells writes only the cells that differ. TreeMirror keeps its items in a vector indexed by
 * node handle: Show rebuilds or reuses the root item, Sync walks the model down from it, Make
 * fills entries and Forget clears them. Both block the control's own signals while they work, so
 * its listeners do not take the showing for an operator's action.
 */
#include "client/master/MasterView.h"

#include <QFileDialog>
#include <QTreeWidget>

#include "client/master/GridCells.h"
#include "client/master/MasterGrid.h"
#include "client/master/MasterLook.h"
#include "client/master/ModelTree.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client::master {
namespace {

constexpr int kNodeRole = Qt::UserRole + 7;

}  // namespace

void ShowCells(const TextGrid& cells, ui::FlexGrid& grid, int row, int col) {
  const QSignalBlocker quiet(&grid);
  // True for fewer rows as well as more, so the heights are set again after either change.
  const bool growing = grid.Rows() != cells.Rows();
  if (grid.Cols() != cells.Cols()) grid.SetCols(std::max(cells.Cols(), 1));
  grid.SetRows(std::max(cells.Rows(), grid.FixedRows()));
  for (int r = 0; r < cells.Rows(); ++r) {
    for (int c = 0; c < cells.Cols(); ++c) {
      const QString text = QString::fromStdString(cells.Text(r, c));
      if (grid.TextMatrix(r, c) == text) continue;
      grid.SetTextMatrix(r, c, text);
      // A figure or a name is shown whole: its column widens to it.
      grid.FitColumnToText(r, c);
    }
    if (r >= grid.FixedRows()) grid.SetRowData(r, cells.RowData(r));
  }
  if (growing) SetRowHeights(grid, kRowTwips);
  if (row >= grid.FixedRows() && row < grid.Rows() && col >= 0 && col < grid.Cols())
    grid.SetCurrent(row, col);
}

std::optional<std::string> ChooseExportFile(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("存放文件夹"), QString(),
                     QStringLiteral("Text files(*.xls)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("xls"));
  // An existing file is overwritten without a question.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  dialog.selectFile(QStringLiteral("*.xls"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

QTreeWidgetItem* TreeMirror::Item(int node) const {
  return node >= 0 && node < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(node)]
                                                             : nullptr;
}

int TreeMirror::NodeOf(const QTreeWidgetItem* item) const {
  return item ? item->data(0, kNodeRole).toInt() : -1;
}

QTreeWidgetItem* TreeMirror::Make(const ModelTree& model, int node) {
  auto* item = new QTreeWidgetItem;
  item->setData(0, kNodeRole, node);
  item->setText(0, QString::fromStdString(model.At(node).label));
  const int picture = model.At(node).picture;
  if (picture >= 0 && picture < pictures_.size()) item->setIcon(0, pictures_[picture]);
  // Handle 7 with five entries present grows the vector to eight, the gap filled with nulls.
  if (static_cast<int>(items_.size()) <= node)
    items_.resize(static_cast<size_t>(node) + 1, nullptr);
  items_[static_cast<size_t>(node)] = item;
  return item;
}

// Must run before an item is deleted: Qt deletes the children with it, so their entries are
// cleared too, or Item would return dangling pointers.
void TreeMirror::Forget(QTreeWidgetItem* item) {
  const int node = NodeOf(item);
  if (node >= 0 && node < static_cast<int>(items_.size()))
    items_[static_cast<size_t>(node)] = nullptr;
  for (int i = 0; i < item->childCount(); ++i) Forget(item->child(i));
}

// The node must already have an item; its children get theirs here before the recursion reaches
// them.
void TreeMirror::Sync(const ModelTree& model, int node) {
  QTreeWidgetItem* item = Item(node);
  const QString label = QString::fromStdString(model.At(node).label);
  if (item->text(0) != label) item->setText(0, label);
  const std::vector<int>& wanted = model.At(node).children;
  bool same = item->childCount() == static_cast<int>(wanted.size());
  for (int i = 0; same && i < item->childCount(); ++i)
    same = NodeOf(item->child(i)) == wanted[static_cast<size_t>(i)];
  if (!same) {
    // Detached, not deleted, so that items still wanted keep their subtrees when they are put back
    // in the new order.
    const QList<QTreeWidgetItem*> old = item->takeChildren();
    for (int child : wanted) {
      QTreeWidgetItem* childItem = Item(child);
      item->addChild(childItem ? childItem : Make(model, child));
    }
    // With old children 3, 4, 5 and wanted 5, 3, items 5 and 3 have a parent again by now; 4 has
    // none, so it is forgotten and deleted.
    for (QTreeWidgetItem* gone : old)
      if (!model.Valid(NodeOf(gone)) || gone->parent() == nullptr) {
        Forget(gone);
        delete gone;
      }
  }
  for (int child : wanted) Sync(model, child);
  // Only opens: a branch the operator opened stays open when the model does not mark it expanded.
  if (model.At(node).expanded && !item->isExpanded()) item->setExpanded(true);
}

void TreeMirror::Show(const ModelTree& model, int selected) {
  const QSignalBlocker quiet(&tree_);
  if (generation_ != model.Generation() || items_.empty() || !Item(ModelTree::kRoot)) {
    tree_.setUpdatesEnabled(false);
    tree_.clear();
    // The tree has just deleted its items, so the pointers to them must go too.
    items_.clear();
    tree_.addTopLevelItem(Make(model, ModelTree::kRoot));
    generation_ = model.Generation();
  }
  Sync(model, ModelTree::kRoot);
  tree_.setUpdatesEnabled(true);
  // Item gives null for -1, which leaves the tree without a current item.
  tree_.setCurrentItem(Item(selected));
}

}  // namespace koval::client::master
