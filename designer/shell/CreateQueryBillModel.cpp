#include "designer/shell/CreateQueryBillModel.h"

#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "server/billcore/ICreateTable.h"

namespace koval::designer {

CreateQueryBillModel::CreateQueryBillModel() : SourcedDesignerModel("单据查询", 6, "创建查询(&J)") {
  InitCommon();
}

namespace {

// A call of the definition creator; nothing when the object could not be made or the call
// failed (told).
template <class Call>
auto AskCreator(Call&& call) {
  return AskServer<ICreateTable>(
      "billcore.CreateTable", std::forward<Call>(call),
      client::CreationFailure::Text("创建中间层组件失败", ui::MessageIcon::Warning));
}

}  // namespace

bool CreateQueryBillModel::Send(int32_t sourceDetail) {
  // The source's detail entry itself: the server copies the print options from its head.
  return AskCreator(
      [&](ICreateTable& c) { c.CreateQueryBill(Name(), ModuleText(), 6, sourceDetail); });
}

std::optional<Variant> CreateQueryBillModel::SendModification(int32_t sourceDetail,
                                                              const AgreedAnswer& agreed) {
  // A query holds no rows: nothing is refused or lost.
  const Variant nothingLost = PackedGridWriter(3).Finish();
  if (!agreed) return nothingLost;
  const std::optional<Variant> answer = AskCreator([&](ICreateTable& c) {
    return c.ModifyQueryBill(LoadedId, Name(), ModuleText(), sourceDetail);
  });
  if (!answer || answer->isInt()) return std::nullopt;
  return nothingLost;
}

}  // namespace koval::designer
