#pragma once
// Where the answers of RQ_FillBillGrid put the figures of a purchase contract's rows (laid out for
// an arrival of fourteen body columns) and of an order's rows (for a sales issue of nineteen); a
// bill taking them over with another layout finds the figures it has a field for here.
namespace koval::rqcells {

// A source row: its item (the text shown and the stored id), quantity, price and amount.
struct SourceRow {
  int columns;
  int itemText;
  int quantity;
  int price;
  int amount;
  int itemId;
};
inline constexpr SourceRow kContractRow{25, 2, 7, 10, 13, 16};
inline constexpr SourceRow kOrderRow{30, 2, 7, 16, 19, 21};

}  // namespace koval::rqcells
