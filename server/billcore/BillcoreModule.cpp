// The Billcore library: its object map, in the order the classes were registered originally,
// and its exported entry points.
#include "platform/com/ServerModule.h"
#include "server/billcore/AccountDetail.h"
#include "server/billcore/AlterData.h"
#include "server/billcore/AlterMainControl.h"
#include "server/billcore/CheckDataCounts.h"
#include "server/billcore/CreateTable.h"
#include "server/billcore/CustomizeBill.h"
#include "server/billcore/DeleteTable.h"
#include "server/billcore/SaveBillMoBan.h"
#include "server/billcore/ShowTable.h"
#include "server/billcore/ShowTitle.h"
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

// Builds the module description on the first call and hands out that same object on every later
// one. Because it is a local static, its construction doesn't depend on the order in which other
// source files' globals are initialised, and the language lets just one thread build it if several
// arrive at once.
const com::ServerModule& BillcoreModule() {
  // Each entry ties a C++ type to a name given separately as text. The compiler does not compare
  // the two, so renaming a class leaves its text as it was, and a mistyped text still builds. The
  // classes also come from the bills, period and trees directories: MonthSettle, from
  // server/period, is entered here as "MonthSettle".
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
  // The reference stays valid after the return because the object has static storage; a plain
  // local here would leave callers with a dangling one.
  return module;
}

}  // namespace
}  // namespace koval

// Stands outside the namespaces, hence the qualified name. The function has internal linkage, so
// this line must stay in the same source file as its definition.
KOVAL_SERVER_EXPORTS(koval::BillcoreModule)
