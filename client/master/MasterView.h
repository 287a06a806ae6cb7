#pragma once
// How the master-data views bind their models: the model's grid copied into the grid control, its
// tree mirrored into the tree control by handle, its cell editor shown by the one in-place editor,
// the keys, and the save-file dialog of the export.
#include <QIcon>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/widgets/InPlaceEditor.h"
#include "client/widgets/RefusedTyping.h"

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace koval::ui {
class FlexGrid;
}

namespace koval::client::master {

class ModelTree;
class TextGrid;

// The grid control shows the model's texts and row data; only changed cells are written, and a
// column widens to a text that would not fit it. The current cell becomes the model's (row, col)
// without the control's change signal.
void ShowCells(const TextGrid& cells, ui::FlexGrid& grid, int row, int col);

// The typed text into the model's commit of an edit, or its commit of a list with the entry
// chosen (-1 for a typed text).
template <class Model>
void CommitTextOrChoice(Model& model, const InPlaceEditor::Typed& typed) {
  if (model.Editor().kind == CellEditor::Kind::Combo)
    model.CommitChoice(typed.text.toStdString(), typed.data);
  else
    model.CommitText(typed.text.toStdString());
}

// Typing on a cell with no editor: told as the model says why the cell takes none
// (TypingRefusal).
template <class Model>
std::function<bool(int, int)> RefusedTyping(Model& model) {
  return TypingRefusedWith([&model](int row, int col) { return model.TypingRefusal(row, col); });
}

// What a master-data window lends its in-place editor: the model's commit of what was typed
// (refused when the model keeps its editor open), its keys, and the cells it opens an editor on.
// `show` shows the model again.
template <class Model>
InPlaceEditor::Owner EditorOwner(Model& model,
                                 std::function<void(const InPlaceEditor::Typed&)> commit,
                                 std::function<void()> show) {
  return {.commit =
              [&model, commit, show](const InPlaceEditor::Typed& typed) {
                commit(typed);
                show();
                return !model.Editor().Open();
              },
          .go =
              [&model, show](EditorEvent event) {
                if (const GridKey key = GridKeyOf(event); key != GridKey::Other) model.Key(key);
                show();
              },
          .editable = [&model](int row, int col) { return model.MayEdit(row, col); },
          .moveTo =
              [&model, show](int row, int col) {
                model.MoveTo(row, col);
                show();
              },
          .closed = ModelEditorClosed([&model] { model.CloseEditor(); }, show),
          .refusesTyping = RefusedTyping(model)};
}

// The file the operator chooses in the export's save dialog; nullopt on Cancel.
std::optional<std::string> ChooseExportFile(QWidget* parent);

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
