#pragma once
// The head-condition controls the query windows and the locate-conditions dialog show: a row is
// a caption with either an edit (a lookup button beside it when the field has a source table)
// or an editable combo box of the source table's items. The rows only mirror HeadConditions:
// what the operator types goes to the model, and after each model call the controls show the
// model's row again.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "client/query/FocusWatch.h"
#include "client/query/HeadConditions.h"
#include "client/widgets/CFlatEdit.h"

namespace koval::client::query {

struct ConditionRow {
  QLabel* label = nullptr;
  CFlatEdit* edit = nullptr;
  QComboBox* combo = nullptr;
  QPushButton* button = nullptr;
  // The window's handler of the edit or combo losing the keys.
  FocusWatch watch;

  // The text of whichever control the row has ("" for none).
  std::string Text() const;
  bool HasControl() const { return edit || combo; }
  // Deletes the controls, their watch first (a window reused for another definition builds its
  // rows anew).
  void Destroy();
};

// Makes the row's controls for condition row k (an edit limited to 100 characters, or an
// editable combo box) as children of `parent`; the caller places and connects them. A field of
// another kind gets no control and no caption: false.
bool CreateConditionControls(ConditionRow& row, const HeadConditions& conditions, size_t k,
                             QWidget* parent);

// The row's controls show the model's row k: the combo box's list and entry, the edit's text.
void ShowConditionRow(ConditionRow& row, const HeadConditions& conditions, size_t k);

// What the operator left in the row's control goes to the model's row k.
void TakeConditionText(const ConditionRow& row, HeadConditions& conditions, size_t k);

// The combo row's text is taken as the choice, as when the combo is left, and the row shows the
// model again; true when an entry was chosen. A command started from the toolbar leaves the focus
// in the combo: it takes the choice first, so it never runs on the previous one.
bool TakeComboChoice(ConditionRow& row, HeadConditions& conditions, size_t k);

}  // namespace koval::client::query
