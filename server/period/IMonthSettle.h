#pragma once
// Month settlement of an account set ("Billcore.MonthSettle"): which periods are settled, whether
// the periods to settle still hold unaudited bills, settling periods by monthly weighted-average
// costing (with a production-cost variant) and reversing settlements.
//
// A period is (year, month) with month 1 to 12, or the opening period (0, 0): the bills dated
// before the account set's start date, costed as the calendar month before the start month.
// MonthVar, the periods a settling call works in order: a string whose bytes are little-endian
// 32-bit period numbers (1 to 12 a month of Year, 0 the opening period), as many as its length
// divided by 4; an integer list is read the same way.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IMonthSettle {
 public:
  static constexpr std::string_view kIid = "IMonthSettle";
  virtual ~IMonthSettle() = default;

  // PackedGrid l_tag, l_money of the period's rows (Month 0: the opening period, whatever Year);
  // empty on failure.
  virtual Variant State(int32_t Year, int32_t Month) = 0;
  // Integer: l_tag of December of the year before Year, 0 when there is none. The login refuses
  // a later year than the start year unless it is not 0.
  virtual Variant IsCanEnter(int32_t Year) = 0;
  // Integer 1 when no bill or order of the periods is unaudited (for the opening period: dated
  // before Date, the start date); 0 when one is, or on failure.
  virtual Variant JudgeIsCanSettle(int32_t Year, const Variant& MonthVar,
                                   const std::string& Date) = 0;
  // Costs and records every period in turn (Version 1 reprices the repriced bill table first):
  // integer 0 when all are settled, 1 on failure. Each period commits whole: the period that
  // fails and those after it are left as they were, the periods before it stay settled.
  virtual Variant Settle(int32_t Year, const Variant& MonthVar, int32_t Version) = 0;
  // Reverses the periods and removes their cost rows and those of every later month, all or
  // nothing: integer 0 when done, 1 on failure.
  virtual Variant UnSettle(int32_t Year, const Variant& MonthVar) = 0;
  // Integer 1 when the period is settled, else 0 (the bill window then refuses the bill).
  virtual Variant CanBuildBill(int32_t Year, int32_t Month) = 0;
  // Settle with the production-cost allocation of Money (a decimal text) over every period, which
  // is recorded with the amount: integer 0 / 1.
  virtual Variant SettleDW(int32_t Year, const Variant& MonthVar, const std::string& Money) = 0;
  // PackedGrid l_money of the period's rows; empty on failure.
  virtual Variant Money(int32_t Year, int32_t Month) = 0;
  // SettleDW without recording the periods.
  virtual Variant SettleDW_FillCB(int32_t Year, const Variant& MonthVar,
                                  const std::string& Money) = 0;
  // Settle without recording the periods (Money is not read).
  virtual Variant Settle_FillCB(int32_t Year, const Variant& MonthVar, const std::string& Money,
                                int32_t Version) = 0;
  // Settle (Record 1) or Settle_FillCB (Record 0) with every period in one transaction, for a
  // command that is done whole or not at all: integer 0 when all are done, 1 on failure (a
  // failed repricing among them), when every period is left as it was before the call.
  virtual Variant SettleWhole(int32_t Year, const Variant& MonthVar, int32_t Version,
                              int32_t Record) = 0;
  // What the costs tree query TableID shows up to Date rest on: a PackedGrid with a row per data
  // column (numbered from 1) whose figures month-end costing writes (its items sum a row's cost,
  // the amount of a cost-valued or transfer row, or a column that is one of those), the second
  // cell naming the first month from the opening period's up to Date's that is neither costed
  // (by 计算成本 or 结账, and not cleared since) nor settled: "前期" or "2025年04月". No row when
  // the query shows no cost or every month is costed; empty on failure.
  virtual Variant UncostedColumns(int32_t TableID, const std::string& Date) = 0;

  // PackedGrid of two columns (bill type, rows): the bill types whose rows of the periods name
  // products (rows of the item tables the costing keys) and which costing cannot cost: a bill
  // type designed after the delivered set, which carries no costing role, or one whose roles
  // lack the product or the quantity. Empty on failure.
  virtual Variant UncostedBills(int32_t Year, const Variant& MonthVar) = 0;

  // Records a cost voucher the older finance program was just handed: made in (Year, Month),
  // Kind 0 the stock cost, 1 the sales cost, into the program's account set FinanceSet, with the
  // summary and the amount of its first line. Integer 1 when recorded; a failed call otherwise.
  virtual Variant CostVoucherMade(int32_t Year, int32_t Month, int32_t Kind,
                                  const std::string& FinanceSet, const std::string& Brief,
                                  const std::string& Amount) = 0;
  // The vouchers made from what reversing the periods reopens, which the reversal leaves as they
  // are: a PackedGrid of two columns (kind, voucher) with a row per cost voucher recorded in a
  // month whose costs the reversal removes (the first period's cost month and every later one),
  // then a row per finance voucher the bills dated in the periods were handed into, naming the
  // bill types and how many bills of each. No row when there are none; empty on failure.
  virtual Variant VouchersOfPeriods(int32_t Year, const Variant& MonthVar) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IMonthSettle>()
            .Method("State", 2, &IMonthSettle::State)
            .Method("IsCanEnter", 3, &IMonthSettle::IsCanEnter)
            .Method("JudgeIsCanSettle", 4, &IMonthSettle::JudgeIsCanSettle)
            .Method("Settle", 5, &IMonthSettle::Settle)
            .Method("UnSettle", 6, &IMonthSettle::UnSettle)
            .Method("CanBuildBill", 7, &IMonthSettle::CanBuildBill)
            .Method("SettleDW", 8, &IMonthSettle::SettleDW)
            .Method("Money", 9, &IMonthSettle::Money)
            .Method("SettleDW_FillCB", 10, &IMonthSettle::SettleDW_FillCB)
            .Method("Settle_FillCB", 11, &IMonthSettle::Settle_FillCB)
            .Method("SettleWhole", 12, &IMonthSettle::SettleWhole)
            .Method("UncostedColumns", 13, &IMonthSettle::UncostedColumns)
            .Method("UncostedBills", 14, &IMonthSettle::UncostedBills)
            .Method("CostVoucherMade", 15, &IMonthSettle::CostVoucherMade)
            .Method("VouchersOfPeriods", 16, &IMonthSettle::VouchersOfPeriods)
            .Build();
    return table;
  }
};

}  // namespace koval
