/*
 * Steps through a finance grid by keyboard and passes edits on to the owning window. Keys from the
 * open editor and keys the window got itself both end in Step, which moves the current cell and
 * then opens its editor or asks the window for a new line.
 */
#include "client/finance/FinanceGridEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <utility>

#include "client/widgets/RefusedTyping.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client {

FinanceGridEditor::FinanceGridEditor(ui::FlexGrid& grid, Window window, QWidget* button)
    : grid_(grid), window_(std::move(window)) {
  // These callbacks capture this, so the object must stay where it was built; its copying is
  // deleted.
  editor_ = std::make_unique<InPlaceEditor>(
      grid_,
      InPlaceEditor::Owner{.commit = window_.commit,
                           .go = [this](EditorEvent event) { Step(GridKeyOf(event)); },
                           .editable =
                               [this](int row, int col) {
                                 return row >= grid_.FixedRows() && row < grid_.Rows() &&
                                        window_.edited(col);
                               },
                           .moveTo =
                               [this](int row, int col) {
                                 grid_.SetCurrent(row, col);
                                 window_.open();
                               },
                           // A column without an editor is the window's own figure.
                           .refusesTyping = TypingRefusedBySound([this](int row, int col) {
                             return row >= grid_.FixedRows() && !window_.edited(col);
                           })},
      button);
}

void FinanceGridEditor::Step(GridKey key) {
  if (grid_.Rows() <= grid_.FixedRows()) return;
  // The last argument says whether a line can be added. AddRow must not come back when it is
  // false, because calling an empty std::function throws.
  const CellStep step = EditGridStep(key, grid_.Row(), grid_.Col(), grid_.Rows(), grid_.Cols(),
                                     static_cast<bool>(window_.addLine));
  if (step.moves) grid_.SetCurrent(step.row, step.col);
  if (step.then == CellStep::Then::AddRow)
    window_.addLine();
  else
    window_.open();
}

bool FinanceGridEditor::TakeKey(const QKeyEvent& event) {
  const GridKey key = GridKeyOf(event.key());
  // Keypad keys carry KeypadModifier and still count; with Ctrl, Alt or Shift held the key is left
  // to the window.
  if (key == GridKey::Other || (event.modifiers() & ~Qt::KeypadModifier)) return false;
  // Keys from elsewhere in the window go their own way (Enter in the password presses 连接).
  const QWidget* focus = QApplication::focusWidget();
  if (focus != &grid_ && !grid_.isAncestorOf(focus)) return false;
  // After a refused commit there is no step, yet the key still counts as taken.
  if (Commit()) Step(key);
  return true;
}

void FinanceGridEditor::FitListColumn(int col, const std::vector<ChoiceItem>& entries) {
  // The list the editor opens in the column, measured with the entries it will hold.
  QComboBox probe(grid_.viewport());
  // The probe is a child of the viewport only to be measured, so it must not show.
  probe.hide();
  probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
  for (const ChoiceItem& entry : entries) probe.addItem(QString::fromStdString(entry.text));
  const int needed = probe.sizeHint().width();
  // The column is only widened; a width that already suffices stays.
  if (grid_.ColWidth(col) < needed) grid_.SetColWidth(col, needed);
}

}  // namespace koval::client
