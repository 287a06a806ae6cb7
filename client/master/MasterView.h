#pragma once
// How the master-data views bind their models: the model's grid copied into the grid control, its
// tree mirrored into the tree control by handle, its cell editor placed over the cell, the keys
// the editors pass on, and the save-file dialog of the export.
#include <QIcon>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/master/CellEditor.h"

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace koval::ui {
class FlexGrid;
}

namespace koval::client {
class CMyedit;
class CMycombobox;
}  // namespace koval::client

namespace koval::client::master {

class ModelTree;
class TextGrid;

// The grid control shows the model's texts and row data; only changed cells are written, and a
// column widens to a text that would not fit it. The current cell becomes the model's (row, col)
// without the control's change signal.
void ShowCells(const TextGrid& cells, ui::FlexGrid& grid, int row, int col);

// The editor the model opened, over its cell (the edit or the combo; the other is hidden), with
// the focus; `productButton` at the right end of the cell when the model wants it. A window
// without a combo or a picker button passes null.
void ShowEditor(const CellEditor& editor, ui::FlexGrid& grid, QWidget& window, CMyedit& edit,
                CMycombobox* combo, QWidget* productButton);
// The item id of the combo entry the operator chose; -1 when the text is typed (it matches no
// entry, even when an entry was chosen before).
int32_t ChosenId(const CMycombobox& combo);

// The model's key for a Qt key, nullopt for the others.
std::optional<MasterKey> KeyOf(int qtKey);

// The file the operator chooses in the export's save dialog; nullopt on Cancel.
std::optional<std::string> ChooseExportFile(QWidget* parent);

// The in-place editors of a window's grid: the edit, and the combo of lookup columns (null for a
// window without one). When the open one loses the focus, or the window closes it before any
// other step, its text goes to the model's commit and it is hidden; then the window shows its
// model again.
class InPlaceEditors : public QObject {
 public:
  struct Commits {
    std::function<void(std::string typed)> text;
    std::function<void(std::string typed, int32_t chosenId)> choice;
    std::function<void()> shown;  // after a commit: the window shows its model
  };
  InPlaceEditors(CMyedit& edit, CMycombobox* combo, Commits commits);
  // Commits whichever editor is open.
  void Close();
  // Stops committing: a window being destroyed still hides its editors, but its model is gone.
  void Detach();
  bool Committing() const { return committing_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CommitEdit();
  void CommitCombo();

  CMyedit& edit_;
  CMycombobox* combo_;
  Commits commits_;
  bool committing_ = false;
};

// The export of a window's grid: the model's right check, the save dialog, the file.
template <class Model>
void ExportThroughDialog(QWidget* parent, Model& model) {
  if (!model.MayExport()) return;
  const std::optional<std::string> path = ChooseExportFile(parent);
  if (path) model.ExportTo(*path);
}

// Keeps a tree control showing a ModelTree: one item per live node, found by handle.
class TreeMirror {
 public:
  explicit TreeMirror(QTreeWidget& tree) : tree_(tree) {}
  // Pictures by a node's picture number (none: no icons).
  void SetPictures(QList<QIcon> pictures) { pictures_ = std::move(pictures); }
  // Items made, relabelled, reordered and removed as the model says; a new generation is built
  // again from scratch. The current item becomes the model's `selected` node (none for -1),
  // without the control's change signals.
  void Show(const ModelTree& model, int selected);
  QTreeWidgetItem* Item(int node) const;
  // The handle of an item; -1 for none.
  int NodeOf(const QTreeWidgetItem* item) const;

 private:
  QTreeWidgetItem* Make(const ModelTree& model, int node);
  void Sync(const ModelTree& model, int node);
  void Forget(QTreeWidgetItem* item);

  QTreeWidget& tree_;
  QList<QIcon> pictures_;
  std::vector<QTreeWidgetItem*> items_;
  uint64_t generation_ = 0;
};

}  // namespace koval::client::master
