/*
 * Builds and refreshes the controls of a condition row. CreateConditionControls makes what is
 * still missing and ends in ShowConditionRow, which copies the model to the controls;
 * TakeConditionText copies the other way. TakeComboChoice runs both around the model's LeaveCombo,
 * so the row ends up showing what the model made of the text.
 */
#include "client/query/ConditionControls.h"

#include <QLabel>
#include <QLineEdit>

#include "client/widgets/FieldLabel.h"

namespace koval::client::query {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

std::string ConditionRow::Text() const {
  if (edit) return edit->text().toStdString();
  if (combo) return combo->currentText().toStdString();
  return {};
}

void ConditionRow::Destroy() {
  watch = {};
  // Deleting a null pointer does nothing, so a partly filled row passes. The reset afterwards
  // leaves no dangling pointers and lets the row be built again.
  for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(edit),
                     static_cast<QWidget*>(combo), static_cast<QWidget*>(button)})
    delete w;
  *this = ConditionRow{};
}

bool CreateConditionControls(ConditionRow& row, const HeadConditions& conditions, size_t k,
                             QWidget* parent) {
  if (!conditions.IsEdit(k) && !conditions.IsCombo(k)) return false;
  if (!row.label) row.label = new QLabel(parent);
  row.label->setText(Q(conditions.Label(k)));
  if (conditions.IsEdit(k) && !row.edit) {
    row.edit = new CFlatEdit(parent);
    row.edit->setMaxLength(100);
    if (conditions.HasLookup(k)) row.button = new QPushButton(QStringLiteral(".."), parent);
  } else if (conditions.IsCombo(k) && !row.combo) {
    row.combo = new QComboBox(parent);
    row.combo->setEditable(true);
    // Otherwise Enter would add the typed text to the list, which would then differ from the
    // model's items.
    row.combo->setInsertPolicy(QComboBox::NoInsert);
    // Where a layout places it, the combo is as wide as its longest item, and never narrower
    // than a few characters.
    row.combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row.combo->setMinimumContentsLength(6);
  }
  QWidget* field = row.edit ? static_cast<QWidget*>(row.edit) : row.combo;
  if (field) NameByCaption(*field, *row.label, row.button);
  ShowConditionRow(row, conditions, k);
  return true;
}

void ShowConditionRow(ConditionRow& row, const HeadConditions& conditions, size_t k) {
  const HeadConditions::Row& model = conditions.RowAt(k);
  // Setting an equal text again would still move the cursor to the end.
  if (row.edit && row.edit->text().toStdString() != model.text) row.edit->setText(Q(model.text));
  if (!row.combo) return;
  // Refilling the list and setting the index emit signals that connected handlers would take for a
  // choice by the operator.
  const QSignalBlocker quiet(row.combo);
  // The counts are compared first, so the loop cannot index past the model's items.
  bool same = row.combo->count() == static_cast<int>(model.items.size());
  for (int i = 0; same && i < row.combo->count(); ++i)
    same = row.combo->itemData(i).toInt() == model.items[i].id &&
           row.combo->itemText(i).toStdString() == model.items[i].text;
  if (!same) {
    row.combo->clear();
    for (const ComboItem& item : model.items) row.combo->addItem(Q(item.text), item.id);
  }
  // The index goes first because it replaces the edit text with the entry's own; the model's text,
  // which may match no entry, has to come last.
  row.combo->setCurrentIndex(model.selected);
  row.combo->setEditText(Q(model.text));
}

void TakeConditionText(const ConditionRow& row, HeadConditions& conditions, size_t k) {
  if (row.HasControl()) conditions.SetText(k, row.Text());
}

bool TakeComboChoice(ConditionRow& row, HeadConditions& conditions, size_t k) {
  if (!row.combo) return false;
  TakeConditionText(row, conditions, k);
  const bool chosen = conditions.LeaveCombo(k);
  ShowConditionRow(row, conditions, k);
  return chosen;
}

}  // namespace koval::client::query
