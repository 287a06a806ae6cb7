#include "designer/shell/CreateQueryBillModel.h"

#include "client/widgets/ServerObject.h"
#include "server/base/ICreateTable.h"

namespace koval::designer {

CreateQueryBillModel::CreateQueryBillModel() : SourcedDesignerModel("单据查询", 6, "创建查询(&C)") {
  InitCommon();
}

bool CreateQueryBillModel::Send(int32_t sourceDetail) {
  auto creator = client::CreateServerObject<ICreateTable>(
      "billcore.CreateTable",
      client::CreationFailure::Text("创建中间层组件失败", ui::MessageIcon::Warning));
  if (!creator) return false;
  // The source's detail entry itself: the server copies the print options from its head.
  creator->CreateQueryBill(Name(), ModuleText(), 6, sourceDetail);
  return !creator.Failed();
}

}  // namespace koval::designer
