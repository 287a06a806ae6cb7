/*
 * Registers and builds the bill-query window, whose source list passes the chosen index to the
 * model's SelectSource.
 */
#include "designer/shell/CreateQueryBill.h"

namespace koval::designer {
namespace {

const DesignWindowRegistration kCreateQueryBillRegistration(DesignSlot::QueryBillDesigner,
                                                            [](QWidget* parent) {
                                                              return new CreateQueryBill(parent);
                                                            });

}  // namespace

CreateQueryBill::CreateQueryBill(QWidget* parent)
    : SourcedDesigner(parent, std::make_unique<CreateQueryBillModel>()) {
  LayOut({{"表名称:", NameEdit}, {"所属模块名称:", ModuleCombo}, {"单据名称:", BillCombo}});
  // QComboBox emits activated only for the operator's own choice, so filling the list from code
  // does not select a source.
  connect(BillCombo, &QComboBox::activated, this,
          [this](int index) { Act([=, this] { Model().SelectSource(index); }); });
  Show();
}

}  // namespace koval::designer
