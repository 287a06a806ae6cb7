#pragma once
// Where the answers of RQ_FillBillGrid and RQ_FillBill put a purchase contract's figures. The
// answers are laid out for an arrival of fourteen body columns; a bill taking the contract over
// with another layout finds the figures it has a field for here.
namespace koval::rqcells {

// A contract row: its item (the text shown and the stored id), quantity, price and amount.
inline constexpr int kContractRowColumns = 25;
inline constexpr int kItemText = 2;
inline constexpr int kQuantity = 7;
inline constexpr int kPrice = 10;
inline constexpr int kAmount = 13;
inline constexpr int kItemId = 16;

}  // namespace koval::rqcells
