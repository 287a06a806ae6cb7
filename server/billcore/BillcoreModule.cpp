// The Billcore library: its object map, in the order the classes were registered originally,
// and its exported entry points.
#include "platform/com/ServerModule.h"
#include "server/base/AccountDetail.h"
#include "server/base/AlterData.h"
#include "server/base/AlterMainControl.h"
#include "server/base/CheckDataCounts.h"
#include "server/base/CreateTable.h"
#include "server/base/CustomizeBill.h"
#include "server/base/DeleteTable.h"
#include "server/base/SaveBillMoBan.h"
#include "server/base/ShowTable.h"
#include "server/base/ShowTitle.h"
#include "server/bills/BillTable.h"
#include "server/bills/CreateBOM.h"
#include "server/bills/CreateDD.h"
#include "server/period/MonthSettle.h"
#include "server/period/OperatPanDianJi.h"
#include "server/period/TOldFin.h"
#include "server/period/TurnVoucher.h"
#include "server/trees/QueryBill.h"
#include "server/trees/Tree.h"
#include "server/trees/TreeQuery.h"

namespace koval {
namespace {

const com::ServerModule& BillcoreModule() {
  static const com::ServerModule module{"Billcore",
                                        {
                                            com::Class<CreateTable>("CreateTable"),
                                            com::Class<ShowTable>("ShowTable"),
                                            com::Class<AlterData>("AlterData"),
                                            com::Class<Tree>("Tree"),
                                            com::Class<ShowTitle>("ShowTitle"),
                                            com::Class<BillTable>("BillTable"),
                                            com::Class<QueryBill>("QueryBill"),
                                            com::Class<TreeQuery>("TreeQuery"),
                                            com::Class<DeleteTable>("DeleteTable"),
                                            com::Class<SaveBillMoBan>("SaveBillMoBan"),
                                            com::Class<AccountDetail>("AccountDetail"),
                                            com::Class<CreateDD>("CreateDD"),
                                            com::Class<MonthSettle>("MonthSettle"),
                                            com::Class<CheckDataCounts>("CheckDataCounts"),
                                            com::Class<TOldFin>("TOldFin"),
                                            com::Class<AlterMainControl>("AlterMainControl"),
                                            com::Class<CreateBOM>("CreateBOM"),
                                            com::Class<CustomizeBill>("CustomizeBill"),
                                            com::Class<OperatPanDianJi>("OperatPanDianJi"),
                                            com::Class<TurnVoucher>("TurnVoucher"),
                                        }};
  return module;
}

}  // namespace
}  // namespace koval

KOVAL_SERVER_EXPORTS(koval::BillcoreModule)
