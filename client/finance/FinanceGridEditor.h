#pragma once
// The grids of the finance windows (voucher template, turn-to-cashier, cost to voucher) edit
// through the grids' one in-place editor; this is what the three share around it. Data rows run
// from 1 and columns from 0: Enter, the arrows, Home and End step as EditGridStep says and open
// the editor of the cell they reach, Tab and Shift+Tab stop at the cells of the columns that have
// an editor, and the same keys step alike when the window gets them while the grid itself has the
// keyboard (a cell without an editor is current).
#include <functional>
#include <memory>
#include <vector>

#include "client/finance/FinanceCommon.h"
#include "client/widgets/InPlaceEditor.h"

class QKeyEvent;
class QWidget;

namespace koval::ui {
class FlexGrid;
}

namespace koval::client {

class FinanceGridEditor {
 public:
  struct Window {
    // The editor's text into the cell it was opened on (InPlaceEditor::Shown); false when refused
    // (the window has told the operator why).
    std::function<bool(const InPlaceEditor::Typed&)> commit;
    // The columns whose cells have an editor.
    std::function<bool(int col)> edited;
    // Shows the editor of the grid's current cell, or none where it has none.
    std::function<void()> open;
    // Enter in the last cell of the last line; empty: Enter does nothing there.
    std::function<void()> addLine;
  };

  // `button` (may be null): the window's subject picker, which the editor places in its cells.
  FinanceGridEditor(ui::FlexGrid& grid, Window window, QWidget* button = nullptr);
  FinanceGridEditor(const FinanceGridEditor&) = delete;
  FinanceGridEditor& operator=(const FinanceGridEditor&) = delete;

  InPlaceEditor& Editor() { return *editor_; }
  // The open editor committed, as a command does before it runs: false when refused.
  bool Commit() { return editor_->Commit(); }
  // A key the window got: true when it was the grid's (the grid had the keyboard) and was taken.
  bool TakeKey(const QKeyEvent& event);
  // The column of a list only chosen from made as wide as the list needs to show `entries`.
  void FitListColumn(int col, const std::vector<ChoiceItem>& entries);

 private:
  void Step(GridKey key);

  ui::FlexGrid& grid_;
  Window window_;
  std::unique_ptr<InPlaceEditor> editor_;
};

}  // namespace koval::client
