// The vouchers made from what a reversal of month settlement reopens. A reversal takes back the
// settled mark and the costs from its first month on, so the bills of its months can be changed
// and costed again; vouchers already made from them stay as they are, in the finance program,
// and the operator is to know which before reversing.
//
// Bill vouchers are read from the bills themselves (l_VoucherID, l_pzInformation of each head).
// Cost vouchers go into the older finance program's ledger, which keeps no mark of the account
// set or the month's costs they came from (its own vouchers stand in the same month tables), so
// the account set records each one as it is handed over (TA_CostVoucher).
#include <algorithm>
#include <cstdio>

#include "common/PackedGrid.h"
#include "common/serverframe/HostFrame.h"
#include "server/base/DefinitionWriter.h"
#include "server/period/MonthSettle.h"
#include "server/period/MonthSettlePeriods.h"

namespace koval {
namespace {

constexpr int32_t kStockCost = 0;
constexpr int32_t kSalesCost = 1;

std::string CostVoucherText(const db::Recordset& rs) {
  char month[32];
  std::snprintf(month, sizeof month, "%04d年%02d月", rs.Fields(0).AsInt(), rs.Fields(1).AsInt());
  return std::string(rs.Fields(2).AsInt() == kSalesCost ? "销售成本" : "库存成本") + "凭证 " +
         month + " 旧版财务账套" + rs.Fields(3).AsText() + " 摘要:" + rs.Fields(4).AsText() +
         " 金额:" + rs.Fields(5).AsText();
}

// Cost vouchers made in the cost month `from` or later.
void CostVouchers(db::Connection& db, const period::CostMonth& from, PackedGridWriter& grid) {
  for (db::Recordset rs =
           db.Execute("select l_Year, l_Month, coalesce(l_Kind, 0), coalesce(l_FinanceSet, ''),"
                      " coalesce(l_Brief, ''), coalesce(l_Amount, '') from TA_CostVoucher"
                      " where l_Year * 12 + l_Month - 1 >= $1 order by l_Year, l_Month, l_Time",
                      {from.Ordinal()});
       !rs.IsEOF(); rs.MoveNext()) {
    grid.AddCell("成本凭证");
    grid.AddCell(CostVoucherText(rs));
  }
}

// The bill types whose heads carry the voucher a bill went into.
std::vector<std::pair<int32_t, std::string>> BillTypesWithVouchers(db::Connection& db) {
  std::vector<std::pair<int32_t, std::string>> types;
  for (db::Recordset rs = db.Execute(
           "select t.l_id, coalesce(t.l_name, '') from ta_tablename t where t.l_type = $1"
           " and (select count(*) from information_schema.columns c"
           "   where c.table_schema = current_schema() and c.table_name = 'ta_' || t.l_id"
           "   and c.column_name in ('l_voucherid', 'l_pzinformation')) = 2"
           " order by t.l_id",
           {server::kind::kBill});
       !rs.IsEOF(); rs.MoveNext())
    types.emplace_back(rs.Fields(0).AsInt(), rs.Fields(1).AsText());
  return types;
}

struct BillVoucher {
  int32_t id = 0;
  std::string information;
  std::string bills;  // "销售出库单2张、…"
};

// The finance vouchers (a positive l_VoucherID; a negative one is a cashier record) of the bills
// dated from `from` up to `to`.
void BillVouchers(db::Connection& db, const std::string& from, const std::string& to,
                  PackedGridWriter& grid) {
  std::vector<BillVoucher> vouchers;
  for (const auto& [table, name] : BillTypesWithVouchers(db)) {
    for (db::Recordset rs = db.Execute(
             "select l_VoucherID, coalesce(max(l_pzInformation), ''), count(*)::int from " +
                 server::quoted::Table(table) +
                 " where l_VoucherID > 0 and l_date >= $1::timestamp and l_date < $2::timestamp"
                 " group by l_VoucherID order by l_VoucherID",
             {from, to});
         !rs.IsEOF(); rs.MoveNext()) {
      const int32_t id = rs.Fields(0).AsInt();
      auto found = std::find_if(vouchers.begin(), vouchers.end(),
                                [id](const BillVoucher& v) { return v.id == id; });
      if (found == vouchers.end())
        found = vouchers.insert(vouchers.end(), BillVoucher{id, rs.Fields(1).AsText(), ""});
      found->bills +=
          (found->bills.empty() ? "" : "、") + name + std::to_string(rs.Fields(2).AsInt()) + "张";
    }
  }
  std::sort(vouchers.begin(), vouchers.end(),
            [](const BillVoucher& a, const BillVoucher& b) { return a.id < b.id; });
  for (const BillVoucher& voucher : vouchers) {
    grid.AddCell("单据凭证");
    grid.AddCell(
        (voucher.information.empty() ? "凭证" + std::to_string(voucher.id) : voucher.information) +
        "(" + voucher.bills + ")");
  }
}

}  // namespace

Variant MonthSettle::CostVoucherMade(int32_t Year, int32_t Month, int32_t Kind,
                                     const std::string& FinanceSet, const std::string& Brief,
                                     const std::string& Amount) {
  if (Month < 1 || Month > 12 || (Kind != kStockCost && Kind != kSalesCost))
    return server::Refuse();
  return server::frame::RunForHost(
      Variant(), {.transaction = true},
      [&](db::Connection& db, Variant& answer, const HostInfoRecord&) {
        db.Execute(
            "insert into TA_CostVoucher (l_Year, l_Month, l_Kind, l_FinanceSet, l_Brief,"
            " l_Amount, l_Time) values ($1, $2, $3, $4, $5, $6, localtimestamp)",
            {Year, Month, Kind, FinanceSet, Brief, Amount});
        answer = Variant::Int(1);
      });
}

Variant MonthSettle::VouchersOfPeriods(int32_t Year, const Variant& MonthVar) {
  return server::frame::RunForHost(
      Variant(), {.transaction = true},
      [&](db::Connection& db, Variant& answer, const HostInfoRecord& host) {
        bool opening = false;
        std::vector<int32_t> ordinals;
        for (int32_t number : period::ReadMonthVar(MonthVar)) {
          const period::Period period = period::PeriodOf(Year, number);
          opening |= period.IsOpening();
          ordinals.push_back(period::CostMonthOf(period, host.startDate).Ordinal());
        }
        const auto [first, last] = std::minmax_element(ordinals.begin(), ordinals.end());
        const period::CostMonth from = period::CostMonth::FromOrdinal(*first);
        PackedGridWriter grid(2);
        CostVouchers(db, from, grid);
        // The opening period holds every bill dated before the start month.
        BillVouchers(db, opening ? "-infinity" : from.FirstDay(),
                     period::CostMonth::FromOrdinal(*last).NextFirstDay(), grid);
        answer = grid.Finish();
      });
}

}  // namespace koval
