#include "client/master/MasterView.h"

#include <QFileDialog>
#include <QFocusEvent>
#include <QTreeWidget>

#include "client/master/GridCells.h"
#include "client/master/MasterGrid.h"
#include "client/master/MasterLook.h"
#include "client/master/ModelTree.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/EditorFocus.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client::master {
namespace {

constexpr int kNodeRole = Qt::UserRole + 7;
constexpr int kProductButtonWidth = 20;

}  // namespace

void ShowCells(const TextGrid& cells, ui::FlexGrid& grid, int row, int col) {
  const QSignalBlocker quiet(&grid);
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

void ShowEditor(const CellEditor& editor, ui::FlexGrid& grid, QWidget& window, CMyedit& edit,
                CMycombobox* comboBox, QWidget* productButton) {
  if (productButton) productButton->hide();
  if (editor.kind != CellEditor::Kind::Edit) edit.hide();
  if (comboBox && editor.kind != CellEditor::Kind::Combo) comboBox->hide();
  if (!editor.Open() || (editor.kind == CellEditor::Kind::Combo && !comboBox)) return;
  const QRect cell = EditorRect(grid, editor.row, editor.col, window);
  const QString text = QString::fromStdString(editor.text);
  if (editor.kind == CellEditor::Kind::Edit) {
    const QSignalBlocker quiet(&edit);
    edit.setGeometry(cell);
    edit.setMaxLength(editor.maxLength > 0 ? editor.maxLength : 32767);
    edit.setText(text);
    edit.selectAll();
    edit.show();
    edit.raise();
    edit.setFocus();
    return;
  }
  CMycombobox& combo = *comboBox;
  QRect box = cell;
  if (editor.productButton) box.setWidth(std::max(0, box.width() - kProductButtonWidth));
  {
    const QSignalBlocker quiet(&combo);
    combo.clear();
    for (const auto& [id, choice] : editor.choices)
      combo.addItem(QString::fromStdString(choice), id);
    combo.setGeometry(box);
    combo.setCurrentIndex(editor.selected);
    combo.setEditText(text);
  }
  combo.show();
  combo.raise();
  combo.setFocus();
  if (editor.productButton && productButton) {
    productButton->setGeometry(box.x() + box.width(), cell.y(), kProductButtonWidth, cell.height());
    productButton->show();
    productButton->raise();
  }
}

int32_t ChosenId(const CMycombobox& combo) {
  const int index = combo.currentIndex();
  if (index < 0 || combo.itemText(index) != combo.currentText()) return -1;
  return combo.itemData(index).toInt();
}

std::optional<MasterKey> KeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return MasterKey::Enter;
    case Qt::Key_Up:
      return MasterKey::Up;
    case Qt::Key_Down:
      return MasterKey::Down;
    case Qt::Key_Left:
      return MasterKey::Left;
    case Qt::Key_Right:
      return MasterKey::Right;
    case Qt::Key_Home:
      return MasterKey::Home;
    case Qt::Key_End:
      return MasterKey::End;
    default:
      return std::nullopt;
  }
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

InPlaceEditors::InPlaceEditors(CMyedit& edit, CMycombobox* combo, Commits commits)
    : QObject(&edit), edit_(edit), combo_(combo), commits_(std::move(commits)) {
  edit_.installEventFilter(this);
  if (combo_) combo_->installEventFilter(this);
}

void InPlaceEditors::Close() {
  CommitEdit();
  CommitCombo();
}

void InPlaceEditors::Detach() {
  edit_.removeEventFilter(this);
  if (combo_) combo_->removeEventFilter(this);
}

void InPlaceEditors::CommitEdit() {
  if (edit_.isHidden() || committing_) return;
  committing_ = true;
  commits_.text(edit_.text().toStdString());
  edit_.hide();
  commits_.shown();
  committing_ = false;
}

void InPlaceEditors::CommitCombo() {
  if (!combo_ || combo_->isHidden() || committing_) return;
  committing_ = true;
  commits_.choice(combo_->currentText().toStdString(), ChosenId(*combo_));
  combo_->hide();
  commits_.shown();
  committing_ = false;
}

bool InPlaceEditors::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Opening the combo's own list, a message box or a click on the picker button beside the
    // cell takes the focus without ending the edit.
    const auto& focus = static_cast<const QFocusEvent&>(*event);
    if (watched == &edit_ && LeftEditor(edit_, focus)) CommitEdit();
    if (watched == combo_ && LeftEditor(*combo_, focus)) CommitCombo();
  }
  return QObject::eventFilter(watched, event);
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
  if (static_cast<int>(items_.size()) <= node)
    items_.resize(static_cast<size_t>(node) + 1, nullptr);
  items_[static_cast<size_t>(node)] = item;
  return item;
}

void TreeMirror::Forget(QTreeWidgetItem* item) {
  const int node = NodeOf(item);
  if (node >= 0 && node < static_cast<int>(items_.size()))
    items_[static_cast<size_t>(node)] = nullptr;
  for (int i = 0; i < item->childCount(); ++i) Forget(item->child(i));
}

void TreeMirror::Sync(const ModelTree& model, int node) {
  QTreeWidgetItem* item = Item(node);
  const QString label = QString::fromStdString(model.At(node).label);
  if (item->text(0) != label) item->setText(0, label);
  const std::vector<int>& wanted = model.At(node).children;
  bool same = item->childCount() == static_cast<int>(wanted.size());
  for (int i = 0; same && i < item->childCount(); ++i)
    same = NodeOf(item->child(i)) == wanted[static_cast<size_t>(i)];
  if (!same) {
    const QList<QTreeWidgetItem*> old = item->takeChildren();
    for (int child : wanted) {
      QTreeWidgetItem* childItem = Item(child);
      item->addChild(childItem ? childItem : Make(model, child));
    }
    for (QTreeWidgetItem* gone : old)
      if (!model.Valid(NodeOf(gone)) || gone->parent() == nullptr) {
        Forget(gone);
        delete gone;
      }
  }
  for (int child : wanted) Sync(model, child);
  if (model.At(node).expanded && !item->isExpanded()) item->setExpanded(true);
}

void TreeMirror::Show(const ModelTree& model, int selected) {
  const QSignalBlocker quiet(&tree_);
  if (generation_ != model.Generation() || items_.empty() || !Item(ModelTree::kRoot)) {
    tree_.setUpdatesEnabled(false);
    tree_.clear();
    items_.clear();
    tree_.addTopLevelItem(Make(model, ModelTree::kRoot));
    generation_ = model.Generation();
  }
  Sync(model, ModelTree::kRoot);
  tree_.setUpdatesEnabled(true);
  tree_.setCurrentItem(Item(selected));
}

}  // namespace koval::client::master
