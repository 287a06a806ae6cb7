// The bill window's body grid with two operators at work at once, each in a window of their own
// session: each grid keeps its own current cell, lookup ids, computed cells and totals; a grid
// built without the middle tier is empty and says so, and is whole again once it can be reached.
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

TEST_F(BillModelTest, EachWindowsGridKeepsItsOwnCurrentCellIdsFormulasAndTotals) {
  LocalBillSession first = As("王五"), second = As("李四");
  auto mine = Open(first), theirs = Open(second);
  Enter(*mine, {{"螺丝", "3", "2.5"}, {"螺母", "10", "0.75"}});
  Enter(*theirs, {{"垫片", "1", "4"}});
  const BillState& grid = mine->bill;
  const BillState& other = theirs->bill;
  EXPECT_EQ(mine->bill.lookupIds.IdAt(kProduct, 1), 9001);
  EXPECT_EQ(mine->bill.lookupIds.IdAt(kProduct, 2), 9002);
  EXPECT_EQ(theirs->bill.lookupIds.IdAt(kProduct, 1), 9003);
  EXPECT_EQ(theirs->bill.lookupIds.IdAt(kProduct, 2), 0);
  EXPECT_EQ(Cell(*mine, 3, kAmount), "15.00");
  EXPECT_EQ(Cell(*theirs, 2, kAmount), "4.00");

  // An edit in one window computes its row and totals there only.
  Type(*mine, 1, kQuantity, "4");
  EXPECT_EQ(Cell(*mine, 1, kAmount), "10.00");
  EXPECT_EQ(Cell(*mine, 3, kQuantity), "14.00");
  EXPECT_EQ(Cell(*mine, 3, kAmount), "17.50");
  EXPECT_EQ(Cell(*theirs, 1, kAmount), "4.00");
  EXPECT_EQ(Cell(*theirs, 2, kQuantity), "1.00");

  // Moving in one window moves nothing in the other; the ★ marks each window's own row.
  theirs->SetGridCell(1, kPrice);
  mine->SetGridCell(2, kQuantity);
  EXPECT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(2, kQuantity));
  EXPECT_EQ(std::pair(other.Row(), other.Col()), std::pair(1, kPrice));
  EXPECT_EQ(mine->Cell(2, 0), "★");
  EXPECT_EQ(mine->Cell(1, 0), "");
  EXPECT_EQ(theirs->Cell(1, 0), "★");
}

// Figures written as plain numbers (as a source or a device gives them) are shown as amounts of
// their column, and the totalled columns add up the rows.
TEST_F(BillModelTest, TheGridShowsPlainFiguresAsAmountsAndTotalsThem) {
  auto m = Open();
  m->OnNew();
  BillState& grid = m->bill;
  const int added = grid.AppendRowAboveTotal();
  ASSERT_EQ(added, 2);
  grid.SetCell(1, kQuantity, "3");
  grid.SetCell(1, kAmount, "1234.5");
  grid.SetCell(2, kQuantity, "2.25");
  grid.SetCell(2, kAmount, "-0.5");
  grid.RefreshTotalsAndAmounts();
  EXPECT_EQ(Cell(*m, 1, kAmount), "1,234.50");
  EXPECT_EQ(Cell(*m, 2, kAmount), "-0.50");
  EXPECT_EQ(Cell(*m, 3, kQuantity), "5.25");
  EXPECT_EQ(Cell(*m, 3, kAmount), "1,234.00");
  EXPECT_EQ(Cell(*m, 3, kProduct), "合    计");
  EXPECT_EQ(grid.DataRowCount(), 2);
}

TEST_F(BillModelTest, AGridBuiltWithoutTheMiddleTierIsEmptyAndSaysSo) {
  auto m = Open();
  DropConnections();
  messages_.Clear();
  m->BuildGrid();
  EXPECT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(m->Sheet().Rows(), 1);
  EXPECT_EQ(m->Sheet().Cols(), 1);
  EXPECT_TRUE(m->bill.Columns().empty());
  EXPECT_EQ(m->ColumnOf(kProduct), nullptr);

  Reconnect();
  m->BuildGrid();
  ASSERT_EQ(m->bill.Columns().size(), 5u);
  EXPECT_EQ(m->Cell(0, kAmount), "金额");
  EXPECT_TRUE(m->IsFormulaSource(kPrice));
  EXPECT_FALSE(m->IsFormulaSource(kSecond));
}

}  // namespace
}  // namespace koval::client
