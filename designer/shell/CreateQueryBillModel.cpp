#include "designer/shell/CreateQueryBillModel.h"

#include "client/widgets/ServerObject.h"
#include "common/PackedGrid.h"
#include "server/billcore/ICreateTable.h"

namespace koval::designer {

CreateQueryBillModel::CreateQueryBillModel() : SourcedDesignerModel("单据查询", 6, "创建查询(&C)") {
  InitCommon();
}

namespace {

com::Ref<ICreateTable> Creator() {
  return client::CreateServerObject<ICreateTable>(
      "billcore.CreateTable",
      client::CreationFailure::Text("创建中间层组件失败", ui::MessageIcon::Warning));
}

}  // namespace

bool CreateQueryBillModel::Send(int32_t sourceDetail) {
  auto creator = Creator();
  if (!creator) return false;
  // The source's detail entry itself: the server copies the print options from its head.
  creator->CreateQueryBill(Name(), ModuleText(), 6, sourceDetail);
  return !creator.Failed();
}

std::optional<Variant> CreateQueryBillModel::SendModification(int32_t sourceDetail,
                                                              const AgreedAnswer& agreed) {
  // A query holds no rows: nothing is refused or lost.
  const Variant nothingLost = PackedGridWriter(3).Finish();
  if (!agreed) return nothingLost;
  auto creator = Creator();
  if (!creator) return std::nullopt;
  const Variant answer = creator->ModifyQueryBill(LoadedId, Name(), ModuleText(), sourceDetail);
  if (creator.Failed() || answer.isInt()) return std::nullopt;
  return nothingLost;
}

}  // namespace koval::designer
