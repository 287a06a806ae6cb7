#pragma once
// The head-field conditions of a query window or of the locate-conditions dialog, without
// widgets: the head fields of a definition, and per condition row (k = 0 to 7, row k belongs to
// head field k) the items its combo box offers, the text its control shows and the item the
// operator chose, typed or picked. The lookups that turn a typed text into an item live here;
// the window's controls only mirror Row(k) after each call.
#include <cstdint>
#include <string>
#include <vector>

#include "client/query/HeadFilter.h"
#include "client/query/OtherWindows.h"
#include "client/query/QueryCommon.h"

namespace koval::client::query {

struct ComboItem {
  int32_t id = 0;
  std::string text;
};

class HeadConditions {
 public:
  static constexpr size_t kRows = 8;

  struct Row {
    std::vector<ComboItem> items;  // a combo row's list: "全部" (id 0) first
    int selected = -1;             // the list entry on display, -1 for none
    std::string text;              // what the row's edit or combo box shows
  };

  // The head fields of `headTable` (IBillTable::BillHead); the rows start empty. False, with the
  // lists empty, when the object cannot be created (the operator is told `creationFailure`) or
  // the call fails.
  bool Load(int32_t headTable, const std::string& creationFailure);

  HeadFieldList& Fields() { return fields_; }
  const HeadFieldList& Fields() const { return fields_; }
  // Whether row k exists: its head field exists and is shown as a condition.
  bool Shown(size_t k) const { return k < kRows && fields_.Shown(k); }
  bool IsEdit(size_t k) const { return Shown(k) && fields_.kinds[k] == kEditKind; }
  bool IsCombo(size_t k) const { return Shown(k) && fields_.kinds[k] == kComboKind; }
  // An edit row of a field with a source table has a lookup button.
  bool HasLookup(size_t k) const { return IsEdit(k) && fields_.sourceTables[k] != 0; }
  // The row's caption: the field's name and ":".
  std::string Label(size_t k) const;
  const Row& RowAt(size_t k) const { return rows_.at(k); }
  // The chosen id of field k; 0 for a field that does not exist.
  int32_t ChosenId(size_t k) const;
  void SetChosenId(size_t k, int32_t id);
  void SetChosenDetail(size_t k, int32_t detail);

  // The operator typed into the row's control.
  void SetText(size_t k, std::string text);
  // The operator chose list entry `index` of a combo row (its text shows; the choice is taken
  // when the control is left).
  void Select(size_t k, int index);
  // Selects the entry whose id is `id`; false when none has it.
  bool SelectId(size_t k, int32_t id);

  // Refills the combo row's list: "全部", then the source table's items. When the object cannot
  // be created the operator is told `creationFailure` and "全部" stays alone; a failed call adds
  // nothing either. Nothing is shown selected afterwards.
  void FillCombo(size_t k, const std::string& creationFailure);
  // The combo box is left: an entry of exactly its text, else the one whose id the help-code
  // lookup names. True when an entry was chosen (its id and text become the choice); otherwise
  // the previous choice comes back, or the text goes. An empty text chooses nothing.
  bool LeaveCombo(size_t k);
  // The edit of a field with a source table is left with a typed text: the lookup's item
  // becomes the choice (the edit shows its name), else the previous choice comes back or the
  // edit empties. A free-text row keeps what was typed.
  void LeaveEdit(size_t k);
  // The item picker's choice.
  void Pick(size_t k, const PickedItem& item);

  // The QueryHeadFilter text of the rows (rows 5 to 8 only for more than four head fields).
  std::string Filter(FilterFlavour flavour) const;

 private:
  HeadFieldList fields_;
  std::vector<Row> rows_ = std::vector<Row>(kRows);
};

}  // namespace koval::client::query
