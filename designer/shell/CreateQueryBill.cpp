#include "designer/shell/CreateQueryBill.h"

#include "client/shell/ServerObject.h"
#include "server/base/ICreateTable.h"

namespace koval::designer {
namespace {

const DesignWindowRegistration kRegistration(DesignSlot::QueryBillDesigner, [](QWidget* parent) {
  return new CreateQueryBill(parent);
});

}  // namespace

CreateQueryBill::CreateQueryBill(QWidget* parent) : SourcedDesigner(parent, "单据查询", 6) {
  LayOut({{"表名称:", NameEdit}, {"所属模块名称:", ModuleCombo}, {"单据名称:", BillCombo}});
  InitCommon("创建查询(&C)");
}

Variant CreateQueryBill::Send(const std::string& name, const std::string& module,
                              int32_t sourceDetail) {
  auto creator = client::CreateServerObject<ICreateTable>(
      "billcore.CreateTable",
      client::CreationFailure::Text("创建中间层组件失败", ui::MessageIcon::Warning));
  if (!creator) return Variant::Int(1);
  // The source's detail entry itself: the server copies the print options from its head.
  return creator->CreateQueryBill(name, module, 6, sourceDetail);
}

}  // namespace koval::designer
