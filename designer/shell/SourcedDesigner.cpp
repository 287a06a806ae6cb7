#include "designer/shell/SourcedDesigner.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/shell/DialogLook.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "designer/shell/DesignState.h"
#include "platform/text/Trim.h"
#include "server/base/IDeleteTable.h"
#include "server/base/IShowTitle.h"
#include "server/trees/IQueryBill.h"

namespace koval::designer {
namespace {

using client::CreateServerObject;
using client::CreationFailure;

CreationFailure Failure(const char* text) {
  return CreationFailure::Text(text, ui::MessageIcon::Warning);
}

// The first entry that begins with the text, without regard to case; none: no selection.
void SelectByStart(QComboBox& combo, const QString& text) {
  combo.setCurrentIndex(FindPrefixFrom(combo, text, -1));
}

}  // namespace

SourcedDesigner::SourcedDesigner(QWidget* parent, std::string_view noun, int32_t kind)
    : DesignWindow(parent), noun_(noun), kind_(kind) {
  client::SetDialogBackground(*this, QColor(240, 236, 240));
  NameEdit = new QLineEdit(this);
  ModuleCombo = new client::CMycombobox(this);
  ModuleCombo->setEditable(true);
  BillCombo = new client::CMycombobox(this);
  NewButton = MakeButton(this, "新   建(&N)");
  ConfirmButton = MakeButton(this, {});
  AbandonButton = MakeButton(this, "放   弃(&G)");
  connect(NewButton, &QPushButton::clicked, this, &SourcedDesigner::OnNew);
  connect(ConfirmButton, &QPushButton::clicked, this, &SourcedDesigner::OnConfirm);
  connect(AbandonButton, &QPushButton::clicked, this, &SourcedDesigner::OnAbandon);
}

void SourcedDesigner::LayOut(const std::vector<std::pair<QString, QWidget*>>& fields) {
  auto* form = new QFormLayout;
  for (const auto& [label, field] : fields) form->addRow(label, field);
  auto* buttons = new QHBoxLayout;
  for (QWidget* button : {NewButton, ConfirmButton, AbandonButton}) buttons->addWidget(button);
  buttons->addStretch();
  auto* column = new QVBoxLayout(this);
  column->addLayout(buttons);
  column->addLayout(form);
  column->addStretch();
}

std::vector<QWidget*> SourcedDesigner::Inputs() const {
  return {ConfirmButton, AbandonButton, NameEdit, ModuleCombo, BillCombo};
}

void SourcedDesigner::InitCommon(const QString& confirmCaption) {
  FillModuleCombo();
  FillBillCombo();
  ListsFilled();
  const bool modify = DesignMode == 1;
  ConfirmButton->setText(modify ? "确认修改(&O)" : confirmCaption);
  if (modify) {
    LoadDefinition();
    NewButton->setText("修   改(&F)");
  }
  const QString noun = QString::fromUtf8(noun_.data(), static_cast<qsizetype>(noun_.size()));
  SetTip(NewButton, modify ? "修改" : "新建", (modify ? "修改当前" : "新建") + noun);
  SetTip(ConfirmButton, modify ? "确认修改" : "确认", (modify ? "确认" : "确认新建") + noun);
  SetTip(AbandonButton, "放弃", (modify ? "放弃修改" : "放弃新建") + noun);
  for (QWidget* input : Inputs()) input->setEnabled(false);
  if (!modify) {
    if (ModuleCombo->count() > 0) ModuleCombo->setCurrentIndex(0);
    if (BillCombo->count() > 0) BillCombo->setCurrentIndex(0);
  }
}

void SourcedDesigner::FillModuleCombo() {
  ModuleCombo->clear();
  const ModuleGroups groups = ReadModuleGroups("创建中间层组件失败");
  FillCombo(*ModuleCombo, groups.names);
}

void SourcedDesigner::FillBillCombo() {
  BillCombo->clear();
  auto titles = CreateServerObject<IShowTitle>("billcore.ShowTitle", Failure("创建中间层组件失败"));
  if (!titles) return;
  if (auto grid = PackedGrid::FromVariant(titles->FillComboxBill(5)))
    for (int r = 0; r < grid->Rows(); ++r)
      BillCombo->addItem(QString::fromStdString(grid->CellString(r, 1)),
                         text::LeadingInt(grid->Cell(r, 0)));
  BillCombo->setCurrentIndex(-1);
}

void SourcedDesigner::LoadDefinition() {
  auto query = CreateServerObject<IQueryBill>("billcore.QueryBill", Failure("创建中间层组件失败"));
  if (!query) return;
  const std::optional<PackedGrid> head = PackedGrid::FromVariant(query->QueryHead(CurTableID));
  query = {};
  if (!head || head->Rows() == 0) return;
  LoadedName = head->CellString(0, 1);
  NameEdit->setText(QString::fromStdString(LoadedName));
  SelectByStart(*ModuleCombo, QString::fromStdString(head->CellString(0, 2)));
  SelectByStart(*BillCombo, QString::fromStdString(head->CellString(0, 4)));
  SourceLoaded();
}

void SourcedDesigner::OnNew() {
  for (QWidget* input : Inputs()) input->setEnabled(true);
  NewButton->setEnabled(false);
  const bool modify = DesignMode == 1;
  SetMainTitle(StateTitle(noun_, modify));
  if (!modify) {
    NameEdit->clear();
    if (ModuleCombo->count() > 0) ModuleCombo->setCurrentIndex(0);
    if (BillCombo->count() > 0) BillCombo->setCurrentIndex(0);
    Emptied(false);
  }
  EditInProgress = 1;
}

void SourcedDesigner::OnAbandon() {
  if (!Ask(AbandonQuestion(noun_, DesignMode == 1))) return;
  for (QWidget* input : Inputs()) input->setEnabled(false);
  NewButton->setEnabled(true);
  if (DesignMode != 1) {
    NameEdit->clear();
    if (ModuleCombo->count() > 0) ModuleCombo->setCurrentIndex(0);
    if (BillCombo->count() > 0) BillCombo->setCurrentIndex(0);
    Emptied(true);
  }
  EditInProgress = 0;
  SetMainTitle(kIdleTitle);
}

void SourcedDesigner::OnConfirm() {
  const bool modify = DesignMode == 1;
  const std::string name = NameEdit->text().toStdString();
  if (name.empty()) {
    Tell("表名称不能为空!");
    return;
  }
  const std::optional<bool> inUse = NameInUse(name);
  if (!inUse) return;
  if (*inUse && !(modify && name == LoadedName)) {
    Tell("表名称已经存在,请重新输入!");
    NameEdit->setFocus();
    return;
  }
  const std::string module = ModuleCombo->currentText().toStdString();
  if (module.empty()) {
    Tell("必须选择所属模块!");
    return;
  }
  bool replaced = true;
  {
    WaitCursor wait;
    // Everything is checked and every object made before anything is stored, and the old
    // definition goes only once the new one is stored: a refusal keeps the stored one.
    const int32_t source = SelectedItemData(*BillCombo);
    if (source <= 0) {
      Tell("必须选择单据!");
      return;
    }
    std::vector<int32_t> oldIds;
    std::vector<DefinitionRef> old;
    if (modify) {
      const auto named = DefinitionsNamed(LoadedName, "创建中间层组件失败!");
      if (!named) return;
      for (const DefinitionRef& ref : *named)
        if (ref.kind == kind_) {
          old.push_back(ref);
          oldIds.push_back(ref.id);
        }
    }
    if (!SourceAccepted(source, oldIds)) return;
    com::Ref<IDeleteTable> deleter;
    if (!old.empty()) {
      deleter =
          CreateServerObject<IDeleteTable>("billcore.DeleteTable", Failure("创建中间层组件失败"));
      if (!deleter) return;
    }
    if (!Done(Send(name, module, source))) return;
    for (const DefinitionRef& ref : old)
      replaced = Done(deleter->DelTable(ref.id, ref.kind, ref.name)) && replaced;
  }
  if (replaced) Tell(SuccessText(noun_, modify));

  const QString kept = ModuleCombo->currentText();
  FillModuleCombo();
  SelectModuleAgain(*ModuleCombo, kept, false);
  for (QWidget* input : Inputs()) input->setEnabled(false);
  NewButton->setEnabled(true);
  if (!modify) {
    NameEdit->clear();
    if (ModuleCombo->count() > 0) ModuleCombo->setCurrentIndex(0);
    if (BillCombo->count() > 0) BillCombo->setCurrentIndex(0);
  }
  EditInProgress = 0;
  RefreshDefinitionTrees();
  SetMainTitle(kIdleTitle);
}

}  // namespace koval::designer
