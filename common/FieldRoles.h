#pragma once
// The roles a definition gives its fields (l_FliedProperty of ta_tablestruct and ta_billstruct):
// month-end costing reads a stock bill's figures and warehouses by them, a bill of materials its
// component columns, and the bill window the columns its rules work on. One list for the servers,
// the delivered set and the client. (l_FliedProperty of ta_tablename says something else: a
// table's stock sign.)
#include <cstdint>
#include <string_view>

namespace koval::fieldrole {

constexpr int32_t kProduct = 1;
constexpr int32_t kQuantity = 2;
constexpr int32_t kPrice = 3;
constexpr int32_t kAmount = 4;
// Head fields: the warehouse a bill receives stock into, and the one it issues stock from.
constexpr int32_t kReceivingWarehouse = 5;
constexpr int32_t kIssuingWarehouse = 6;
// The cost month-end costing writes into an issue's row.
constexpr int32_t kCost = 7;

// A rate: a field its formula (l_Formula) computes by dividing one figure by another. Added up
// over rows it means nothing, whatever its caption says.
constexpr bool IsRateFormula(std::string_view formula) {
  return formula.find('/') != std::string_view::npos;
}

}  // namespace koval::fieldrole
