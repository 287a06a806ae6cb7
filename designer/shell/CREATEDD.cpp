/*
 * Builds the bill-order designer's controls and ties them to its model. A choice in a combo box
 * runs the matching model call through Act, while the check box writes straight to the model. Show
 * goes the other way and copies the model's columns, selections and check flag into the controls.
 */
#include "designer/shell/CREATEDD.h"

#include <QSignalBlocker>

namespace koval::designer {
namespace {

const DesignWindowRegistration kCREATEDDRegistration(DesignSlot::OrderDesigner,
                                                     [](QWidget* parent) {
                                                       return new CREATEDD(parent);
                                                     });

}  // namespace

CREATEDD::CREATEDD(QWidget* parent) : SourcedDesigner(parent, std::make_unique<CreateDDModel>()) {
  MatchedCombo = new client::CMycombobox(this);
  ComputedCombo = new client::CMycombobox(this);
  CheckBox = new QCheckBox("是否校验（如果超过订单将不能保存）", this);
  LayOut({{"表 名 称:", NameEdit},
          {"所属模块名称:", ModuleCombo},
          {"单据名称:", BillCombo},
          {"主要对应列:", MatchedCombo},
          {"主要计算列:", ComputedCombo},
          {QString(), CheckBox}});
  AddInputs({MatchedCombo, ComputedCombo, CheckBox});
  connect(BillCombo, &QComboBox::activated, this,
          [this](int index) { Act([=, this] { Model().OnBillChange(index); }); });
  connect(MatchedCombo, &QComboBox::activated, this,
          [this](int index) { Act([=, this] { Model().OnMatchedColumnChange(index); }); });
  connect(ComputedCombo, &QComboBox::activated, this,
          [this](int index) { Act([=, this] { Model().OnComputedColumnChange(index); }); });
  // setChecked emits toggled too, so showing_ tells a user's click from Show filling the box.
  connect(CheckBox, &QCheckBox::toggled, this, [this](bool checked) {
    if (!showing_) Model().SetCheck(checked);
  });
  Show();
}

void CREATEDD::Show() {
  SourcedDesigner::Show();
  // The old value is put back at the end, so a Show nested in another one does not lift the outer
  // guard early.
  const bool wasShowing = std::exchange(showing_, true);
  CreateDDModel& m = Model();
  ShowComboItems(*MatchedCombo, m.Columns(), m.MatchedSelected());
  ShowComboItems(*ComputedCombo, m.Columns(), m.ComputedSelected());
  CheckBox->setChecked(m.CheckFlag == 1);
  showing_ = wasShowing;
}

}  // namespace koval::designer
