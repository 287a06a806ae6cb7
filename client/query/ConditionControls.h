#pragma once
// The head-condition controls the query windows and the locate-conditions dialog share: a row is
// a caption with either an edit (a lookup button beside it when the field has a source table)
// or an editable combo box of the source table's items, whose item data is the item's id. What
// the operator chooses lands in the row's entry of the HeadFieldList.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <string>

#include "client/query/QueryCommon.h"
#include "client/shell/CFlatEdit.h"

namespace koval::client::query {

struct ConditionRow {
  QLabel* label = nullptr;
  CFlatEdit* edit = nullptr;
  QComboBox* combo = nullptr;
  QPushButton* button = nullptr;

  // The text of whichever control the row has ("" for none).
  std::string Text() const;
  bool HasControl() const { return edit || combo; }
};

// Makes the row's controls for head field k (an edit limited to 100 characters, or a combo box)
// as children of `parent`; the caller places them.
void CreateConditionControls(ConditionRow& row, const HeadFieldList& heads, size_t k,
                             QWidget* parent);

// "全部" with item data 0, then the source table's items; `failure` is told when
// "Billcore.ShowTable" cannot be created.
void FillConditionCombo(QComboBox& combo, int32_t sourceTable, int32_t sourceField,
                        const std::string& failure);

// The combo box left with a text: an item of that text, else the item whose id the help-code
// lookup names; true when an item was chosen (id and text then in entry k). Otherwise the
// previous choice comes back, or the text is cleared. An empty text chooses nothing (id 0) and
// answers false.
bool ResolveConditionCombo(QComboBox& combo, HeadFieldList& heads, size_t k);

// The edit of a field with a source table left with a typed text: the help-code lookup's item
// (id, name, detail flag into entry k), else the previous choice or nothing.
void ResolveConditionEdit(QLineEdit& edit, HeadFieldList& heads, size_t k);

// The item picker on the row's source table: true when an item was picked (into entry k and
// the edit).
bool PickCondition(QWidget* parent, QLineEdit* edit, HeadFieldList& heads, size_t k,
                   int32_t showTableId);

// Selects the item with this item data; false when none has it.
bool SelectItemData(QComboBox& combo, int32_t id);

}  // namespace koval::client::query
