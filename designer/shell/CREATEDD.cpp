#include "designer/shell/CREATEDD.h"

#include <algorithm>

#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "designer/shell/DesignState.h"
#include "platform/text/Trim.h"
#include "server/base/ICreateTable.h"
#include "server/bills/ICreateDD.h"

namespace koval::designer {
namespace {

using client::CreateServerObject;

const DesignWindowRegistration kRegistration(DesignSlot::OrderDesigner,
                                             [](QWidget* parent) { return new CREATEDD(parent); });

client::CreationFailure Failure() {
  return client::CreationFailure::Text("创建中间层组件失败", ui::MessageIcon::Warning);
}

// The entry whose id is kept, or the first entry and its id when none is kept.
void ChooseColumn(QComboBox& combo, int32_t& id) {
  if (id > 0) {
    combo.setCurrentIndex(combo.findData(id));
  } else if (combo.count() > 0) {
    combo.setCurrentIndex(0);
    id = combo.currentData().toInt();
  }
}

}  // namespace

CREATEDD::CREATEDD(QWidget* parent) : SourcedDesigner(parent, "单据订单", 11) {
  MatchedCombo = new client::CMycombobox(this);
  ComputedCombo = new client::CMycombobox(this);
  CheckBox = new QCheckBox("是否校验（如果超过订单将不能保存）", this);
  LayOut({{"表 名 称:", NameEdit},
          {"所属模块名称:", ModuleCombo},
          {"单据名称:", BillCombo},
          {"主要对应列:", MatchedCombo},
          {"主要计算列:", ComputedCombo},
          {QString(), CheckBox}});
  connect(BillCombo, &QComboBox::activated, this, &CREATEDD::OnBillChange);
  connect(MatchedCombo, &QComboBox::activated, this, &CREATEDD::OnMatchedColumnChange);
  connect(ComputedCombo, &QComboBox::activated, this, &CREATEDD::OnComputedColumnChange);
  InitCommon("创建单据订单(&C)");
}

std::vector<QWidget*> CREATEDD::Inputs() const {
  std::vector<QWidget*> inputs = SourcedDesigner::Inputs();
  inputs.insert(inputs.end(), {MatchedCombo, ComputedCombo, CheckBox});
  return inputs;
}

void CREATEDD::FillColumnCombos() {
  WaitCursor wait;
  MatchedCombo->clear();
  ComputedCombo->clear();
  auto creator = CreateServerObject<ICreateTable>("billcore.CreateTable", Failure());
  if (!creator) return;
  if (auto fields = PackedGrid::FromVariant(creator->tableFiledName(SelectedItemData(*BillCombo))))
    for (int r = 0; r < fields->Rows(); ++r)
      for (QComboBox* combo : {MatchedCombo, ComputedCombo})
        combo->addItem(QString::fromStdString(fields->CellString(r, 1)),
                       text::LeadingInt(fields->Cell(r, 0)));
  ChooseColumn(*MatchedCombo, MatchedColumnId);
  ChooseColumn(*ComputedCombo, ComputedColumnId);
}

void CREATEDD::OnBillChange() {
  MatchedCombo->setCurrentIndex(MatchedCombo->count() > 0 ? 0 : -1);
  ComputedCombo->setCurrentIndex(ComputedCombo->count() > 0 ? 0 : -1);
  MatchedColumnId = ComputedColumnId = 0;
  CheckFlag = CheckBox->isChecked() ? 1 : 0;
  FillColumnCombos();
}

void CREATEDD::OnMatchedColumnChange() {
  MatchedColumnId = SelectedItemData(*MatchedCombo);
}

void CREATEDD::OnComputedColumnChange() {
  ComputedColumnId = SelectedItemData(*ComputedCombo);
}

void CREATEDD::SourceLoaded() {
  MatchedColumnId = ComputedColumnId = 0;
  FillColumnCombos();
  if (auto orders = CreateServerObject<ICreateDD>("billcore.CreateDD", Failure())) {
    CheckFlag = orders->IsCheckDDTag(CurTableID).asInt() == 1 ? 1 : 0;
    CheckBox->setChecked(CheckFlag == 1);
  }
}

void CREATEDD::Emptied(bool abandoned) {
  if (!abandoned) {
    FillColumnCombos();
    return;
  }
  for (QComboBox* combo : {MatchedCombo, ComputedCombo})
    if (combo->count() > 0) combo->setCurrentIndex(0);
}

bool CREATEDD::SourceAccepted(int32_t sourceDetail, const std::vector<int32_t>& oldIds) {
  auto orders = CreateServerObject<ICreateDD>("billcore.CreateDD", Failure());
  if (!orders) return false;
  // The order being modified does not count against its own source.
  const int32_t existing = orders->CheckDD(sourceDetail - 1).asInt();
  if (existing != 0 && std::find(oldIds.begin(), oldIds.end(), existing) == oldIds.end()) {
    Tell("一张单据只能有一个订单,此单据已经有订单了!");
    return false;
  }
  return true;
}

Variant CREATEDD::Send(const std::string& name, const std::string& module, int32_t sourceDetail) {
  auto orders = CreateServerObject<ICreateDD>("billcore.CreateDD", Failure());
  if (!orders) return Variant::Int(1);
  CheckFlag = CheckBox->isChecked() ? 1 : 0;
  return orders->CreateDD(name, module, 11, sourceDetail - 1, MatchedColumnId, ComputedColumnId,
                          CheckFlag);
}

}  // namespace koval::designer
