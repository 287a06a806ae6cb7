#pragma once
#include <string>

#include "platform/com/Object.h"
#include "platform/db/Connection.h"
#include "server/period/IMonthSettle.h"
#include "server/period/MonthSettleCost.h"

namespace koval {

// Settling is all or nothing per period: a period's repricing, costing and record commit
// together or not at all, so a failure leaves the cost table, the bill rows and the records of
// that period as they were, while the periods before it stay settled (SettleWhole commits every
// period together instead). One settling or reversing run at a time per account set: a second
// one waits for the first to finish.
class MonthSettle final : public com::Component<IMonthSettle> {
 public:
  Variant State(int32_t Year, int32_t Month) override;
  Variant IsCanEnter(int32_t Year) override;
  Variant JudgeIsCanSettle(int32_t Year, const Variant& MonthVar, const std::string& Date) override;
  Variant Settle(int32_t Year, const Variant& MonthVar, int32_t Version) override;
  Variant UnSettle(int32_t Year, const Variant& MonthVar) override;
  Variant CanBuildBill(int32_t Year, int32_t Month) override;
  Variant SettleDW(int32_t Year, const Variant& MonthVar, const std::string& Money) override;
  Variant Money(int32_t Year, int32_t Month) override;
  Variant SettleDW_FillCB(int32_t Year, const Variant& MonthVar, const std::string& Money) override;
  Variant Settle_FillCB(int32_t Year, const Variant& MonthVar, const std::string& Money,
                        int32_t Version) override;
  Variant SettleWhole(int32_t Year, const Variant& MonthVar, int32_t Version,
                      int32_t Record) override;
  Variant UncostedColumns(int32_t TableID, const std::string& Date) override;
  Variant UncostedBills(int32_t Year, const Variant& MonthVar) override;
  Variant CostVoucherMade(int32_t Year, int32_t Month, int32_t Kind, const std::string& FinanceSet,
                          const std::string& Brief, const std::string& Amount) override;
  Variant VouchersOfPeriods(int32_t Year, const Variant& MonthVar) override;

 private:
  struct Run;

  Variant RunSettlement(const Run& run, int32_t Year, const Variant& MonthVar);
  static void RepriceFirst(db::Connection& db, const period::CostMonth& month);

  // The cost engines, on the settling run's connection inside the period's transaction; a
  // failing statement throws db::Error.
  // The weighted-average cost engine: costs one calendar month.
  static void SettleCostMonth(db::Connection& db, period::CostingMode mode,
                              const period::CostMonth& month);
  // The same with the production-cost allocation of `amount` and the fixed steps of the bill
  // set's production tables around it.
  static void SettleCostMonthDW(db::Connection& db, period::CostingMode mode,
                                const period::CostMonth& month, double amount);
  // Prices the rows of the repriced bill table of the month again, from the price records and
  // the counterparts' price lists.
  static void RepriceBills(db::Connection& db, const period::CostMonth& month);
  // The account set's costing mode, from its directory row in the system database.
  static period::CostingMode GetCostType();
};

}  // namespace koval
