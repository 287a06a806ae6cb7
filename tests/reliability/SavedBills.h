#pragma once
// What the save processes of the reliability tests write, and how a test reads it back: purchase
// receipts (bill type 14) of supplier 1 into warehouse 1, every row the product kProduct.
#include <cstdint>
#include <string>

namespace koval::reliability {

constexpr int32_t kReceipt = 14;
constexpr int32_t kProduct = 50004;
constexpr int32_t kWarehouse = 1;

// Supplier, warehouse, project.
inline const std::string kHead = "1,1,0,";

// Row r (from 0) moves r % 7 + 1 of the product.
inline int32_t RowQuantity(int32_t r) {
  return r % 7 + 1;
}

// Product, quantity, second quantity, unit price, amount.
inline std::string Grid(int rows) {
  std::string grid;
  for (int r = 0; r < rows; ++r)
    grid += std::to_string(kProduct) + "," + std::to_string(RowQuantity(r)) + ",0,3.5," +
            std::to_string(RowQuantity(r) * 3.5) + ",\t;";
  return grid;
}

// What a whole bill of `rows` rows moves.
inline int32_t BillQuantity(int rows) {
  int32_t sum = 0;
  for (int r = 0; r < rows; ++r) sum += RowQuantity(r);
  return sum;
}

}  // namespace koval::reliability
