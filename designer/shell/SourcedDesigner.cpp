/*
 * Binds the widgets of a designer to its model in both directions. Clicks run a model operation
 * and then show the whole model again, while typing in the name and module boxes only writes to
 * the model. Showing avoids rewriting boxes that already match, and a flag together with blocked
 * signals keeps its own writes from returning to the model as input. LayOut needs the buttons and
 * the model, both of which the constructor sets up.
 */
#include "designer/shell/SourcedDesigner.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "client/widgets/FieldLabel.h"
#include "designer/shell/DesignLook.h"

namespace koval::designer {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

void ShowComboItems(QComboBox& combo, const ListItems& items, int selected) {
  const QSignalBlocker quiet(combo);
  // The list is rebuilt only when an entry's text or data differs, because clearing an editable
  // combo also empties its edit line.
  bool same = combo.count() == static_cast<int>(items.size());
  for (int i = 0; same && i < combo.count(); ++i)
    same = combo.itemText(i) == Q(items[static_cast<size_t>(i)].text) &&
           combo.itemData(i).toInt() == items[static_cast<size_t>(i)].data;
  if (!same) {
    combo.clear();
    for (const ListItem& item : items) combo.addItem(Q(item.text), item.data);
  }
  if (combo.currentIndex() != selected) combo.setCurrentIndex(selected);
}

SourcedDesigner::SourcedDesigner(QWidget* parent, std::unique_ptr<SourcedDesignerModel> model)
    : DesignWindow(parent), model_(std::move(model)) {
  PaintDesignerBackground(*this);
  NameEdit = new QLineEdit(this);
  ModuleCombo = new client::CMycombobox(this);
  ModuleCombo->setEditable(true);
  BillCombo = new client::CMycombobox(this);
  NewButton = MakeButton(this, {});
  ConfirmButton = MakeButton(this, {});
  AbandonButton = MakeButton(this, "放   弃(&G)");
  // NewButton is left out because it is enabled by its own model flag, not with the inputs.
  inputs_ = {ConfirmButton, AbandonButton, NameEdit, ModuleCombo, BillCombo};
  connect(NewButton, &QPushButton::clicked, this, [this] { Act([this] { model_->OnNew(); }); });
  connect(ConfirmButton, &QPushButton::clicked, this,
          [this] { Act([this] { model_->OnConfirm(); }); });
  connect(AbandonButton, &QPushButton::clicked, this,
          [this] { Act([this] { model_->OnAbandon(); }); });
  // textEdited comes from the user's typing and not from setText, so this connection needs no
  // showing_ check.
  connect(NameEdit, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_->SetName(text.toStdString()); });
  connect(ModuleCombo, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (!showing_) model_->SetModuleText(text.toStdString());
  });
}

void SourcedDesigner::AddInputs(std::vector<QWidget*> inputs) {
  inputs_.insert(inputs_.end(), inputs.begin(), inputs.end());
}

void SourcedDesigner::LayOut(const std::vector<std::pair<QString, QWidget*>>& fields) {
  auto* form = new QFormLayout;
  for (const auto& [label, field] : fields) form->addRow(label, field);
  client::NameFormFields(*form);
  auto* buttons = new QHBoxLayout;
  for (QWidget* button : {NewButton, ConfirmButton, AbandonButton}) buttons->addWidget(button);
  buttons->addStretch();
  auto* column = new QVBoxLayout(this);
  column->addLayout(buttons);
  column->addLayout(form);
  column->addStretch();
  const bool modify = model_->CreatedMode() == 1;
  const QString noun = Q(model_->Noun());
  SetTip(NewButton, modify ? "修改" : "新建", (modify ? "修改当前" : "新建") + noun);
  SetTip(ConfirmButton, modify ? "确认修改" : "确认", (modify ? "确认" : "确认新建") + noun);
  SetTip(AbandonButton, "放弃", (modify ? "放弃修改" : "放弃新建") + noun);
}

void SourcedDesigner::LoadDefinition() {
  model_->LoadDefinition();
  Show();
}

void SourcedDesigner::Show() {
  // The previous value is put back at the end, so a nested Show does not clear the flag for the
  // outer one.
  const bool wasShowing = std::exchange(showing_, true);
  const SourcedDesignerModel& m = *model_;
  NewButton->setText(Q(m.NewCaption()));
  ConfirmButton->setText(Q(m.ConfirmCaption()));
  NewButton->setEnabled(m.NewEnabled());
  for (QWidget* input : inputs_) input->setEnabled(m.InputsEnabled());
  // setText would move the cursor to the end, so an equal text is left alone.
  if (NameEdit->text() != Q(m.Name())) NameEdit->setText(Q(m.Name()));
  ListItems modules;
  for (const std::string& module : m.Modules()) modules.push_back({module, 0});
  ShowComboItems(*ModuleCombo, modules, FindExact(modules, m.ModuleText()));
  // A module that is not in the list gives index -1, which leaves the edit line without it; the
  // text is set separately.
  if (ModuleCombo->currentText() != Q(m.ModuleText())) {
    const QSignalBlocker quiet(ModuleCombo);
    ModuleCombo->setEditText(Q(m.ModuleText()));
  }
  ShowComboItems(*BillCombo, m.Sources(), m.SourceSelected());
  // The focus comes after the inputs are enabled, as a disabled box cannot take it.
  if (model_->TakeNameFocus()) NameEdit->setFocus();
  showing_ = wasShowing;
}

}  // namespace koval::designer
