// Entering the bill window's body cells, with two operators at work at once, each in a window of
// their own session: only the recorder's window opens an editor over the bill's cells; a typed
// code becomes its item's id and a text naming no item is not taken; a figure of the wrong form
// is refused and the cell keeps its value; keys move between cells and Enter on the last cell
// adds a row; picked items fill the cell and rows of their own.
#include "client/bill/BillCellEntry.h"
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

TEST_F(BillModelTest, OnlyTheRecordersWindowOpensAnEditorOverTheBillsCells) {
  LocalBillSession recorder = As("王五"), other = As("李四");
  auto entered = Open(recorder), seen = Open(other);
  Enter(*entered, {{"螺丝", "3", "2.5"}});
  ASSERT_TRUE(entered->OnSave()) << ::testing::PrintToString(Texts());
  ASSERT_TRUE(seen->LoadBill(1));

  entered->SetGridCell(1, kQuantity);
  seen->SetGridCell(1, kQuantity);
  EXPECT_EQ(seen->CellEntry().editor.kind, CellEditor::Kind::None);
  ASSERT_EQ(entered->CellEntry().editor.kind, CellEditor::Kind::Edit);
  EXPECT_EQ(entered->CellEntry().editor.text, "3.00");
  entered->CellEntry().editor.text = "5";
  seen->OnCellEditKillFocus();
  entered->OnCellEditKillFocus();
  EXPECT_EQ(Cell(*entered, 1, kAmount), "12.50");
  EXPECT_EQ(Cell(*seen, 1, kAmount), "7.50");
  EXPECT_EQ(recorder.EditState(), 3);
  EXPECT_EQ(other.EditState(), 0);
}

TEST_F(BillModelTest, ATypedCodeBecomesItsItemAndATextNamingNoneIsNotTaken) {
  auto m = Open();
  m->OnNew();
  TypeCode(*m, 1, "A02");
  EXPECT_EQ(Cell(*m, 1, kProduct), "螺母");
  EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, 1), 9002);

  m->SetGridCell(1, kQuantity);
  m->SetGridCell(1, kProduct);
  ASSERT_EQ(m->CellEntry().editor.kind, CellEditor::Kind::Combo);
  m->CellEntry().editor.text = "Z99";
  m->OnCellComboEditChange();
  EXPECT_FALSE(m->CellEntry().editor.dropDown);
  EXPECT_FALSE(m->CellEntry().Commit());
  EXPECT_EQ(Cell(*m, 1, kProduct), "螺母");
  EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, 1), 9002);
}

TEST_F(BillModelTest, AFigureOfTheWrongFormIsRefusedAndTheCellKeepsItsValue) {
  auto m = Open();
  Enter(*m, {{"螺丝", "3", "2.5"}});
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "数据格式错误!"},
      {"1.2.3", "数据格式错误!"},
      {"123456789012345", "数值超出范围,整数部分最多12位!"}};
  for (const auto& [typed, refusal] : cases) {
    messages_.Clear();
    m->SetGridCell(1, kPrice);
    m->SetGridCell(1, kQuantity);
    ASSERT_EQ(m->CellEntry().editor.kind, CellEditor::Kind::Edit);
    m->CellEntry().editor.text = typed;
    m->OnCellEditKillFocus();
    EXPECT_EQ(Texts(), std::vector<std::string>{refusal}) << typed;
    EXPECT_EQ(Cell(*m, 1, kQuantity), "3.00") << typed;
    EXPECT_EQ(Cell(*m, 1, kAmount), "7.50") << typed;
  }
}

// A figure the formulas compute from a typed value, past the figures' bound, is told at once at
// the cell typed: the value is not taken, the row and its totals stay as they were, and the
// operator corrects the value in the same cell.
TEST_F(BillModelTest, AComputedFigureBeyondTheBoundIsToldAtTheCellTyped) {
  auto m = Open();
  Enter(*m, {{"螺丝", "12,345.6", "2.5"}, {"螺母", "2", "3"}});
  ASSERT_EQ(Cell(*m, 1, kAmount), "30,864.00");
  ASSERT_EQ(Cell(*m, 3, kAmount), "30,870.00");
  struct Case {
    int col;
    const char* typed;
    std::string told;
  } cases[] = {
      {kPrice, "999,999,999,999.99",
       "单价为999,999,999,999.99时金额超出范围,整数部分最多12位!请更正单价。"},
      {kPrice, "81,000,600", "单价为81,000,600.00时金额超出范围,整数部分最多12位!请更正单价。"},
      {kQuantity, "400,000,000,000",
       "数量为400,000,000,000.00时金额超出范围,整数部分最多12位!请更正数量。"},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    m->SetGridCell(1, c.col == kPrice ? kQuantity : kPrice);
    m->SetGridCell(1, c.col);
    ASSERT_EQ(m->CellEntry().editor.kind, CellEditor::Kind::Edit);
    m->CellEntry().editor.text = c.typed;
    m->OnCellEditKillFocus();
    EXPECT_EQ(Texts(), std::vector<std::string>{c.told}) << c.typed;
    EXPECT_EQ(Cell(*m, 1, kQuantity), "12,345.60") << c.typed;
    EXPECT_EQ(Cell(*m, 1, kPrice), "2.50") << c.typed;
    EXPECT_EQ(Cell(*m, 1, kAmount), "30,864.00") << c.typed;
    EXPECT_EQ(Cell(*m, 3, kAmount), "30,870.00") << c.typed;
    EXPECT_EQ(Cell(*m, 3, kQuantity), "12,347.60") << c.typed;
  }
  // Up to the bound the figure is taken.
  messages_.Clear();
  m->SetGridCell(1, kQuantity);
  m->SetGridCell(1, kPrice);
  m->CellEntry().editor.text = "80,000,000";
  m->OnCellEditKillFocus();
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  EXPECT_EQ(Cell(*m, 1, kAmount), "987,648,000,000.00");
}

TEST_F(BillModelTest, KeysMoveBetweenCellsAndEnterOnTheLastCellAddsARow) {
  auto m = Open();
  Enter(*m, {{"螺丝", "3", "2.5"}, {"螺母", "10", "0.75"}});
  const int last = kAmount;  // two data rows, the total row is row 3
  struct Case {
    int row, col;
    GridKey key;
    int toRow, toCol;
  };
  const Case cases[] = {
      {1, kQuantity, GridKey::Up, 1, kQuantity},
      {1, kQuantity, GridKey::Down, 2, kQuantity},
      {2, kQuantity, GridKey::Down, 3, kQuantity},
      {1, 1, GridKey::Left, 1, 1},
      {2, 1, GridKey::Left, 1, last},
      {1, last, GridKey::Right, 2, 1},
      {2, kPrice, GridKey::Home, 2, 1},
      {1, last, GridKey::End, 2, 1},
      {1, kQuantity, GridKey::Enter, 1, kSecond},
      {1, last, GridKey::Enter, 2, kProduct},
  };
  for (const Case& c : cases) {
    m->SetGridCell(c.row, c.col);
    m->OnKeyDown(c.key);
    EXPECT_EQ(std::pair(m->GridRow(), m->GridCol()), std::pair(c.toRow, c.toCol))
        << c.row << "," << c.col << " key " << static_cast<int>(c.key);
  }
  EXPECT_EQ(m->DataRowCount(), 2);
  m->SetGridCell(2, last);
  m->OnOK(false);
  EXPECT_EQ(m->DataRowCount(), 3);
  EXPECT_EQ(std::pair(m->GridRow(), m->GridCol()), std::pair(3, kProduct));
  EXPECT_EQ(Cell(*m, 3, 1), "3");
  EXPECT_EQ(m->CellEntry().editor.kind, CellEditor::Kind::Combo);
}

// An issue's 成本 is what the month end writes: its cell opens no editor, and Enter on the amount
// before it goes on to a new row, as on a bill's last cell.
TEST_F(BillModelTest, AnIssuesCostTakesNoTypingAndEnterPassesOverIt) {
  std::string rights = "," + std::to_string(kRequisition) + ",";
  for (auto rs = client_.QueryAccountSet(
           "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {kRequisition});
       !rs.IsEOF(); rs.MoveNext())
    rights += std::to_string(rs.Fields(0).AsInt()) + ",";
  LogIn(client_.AddOperator("钱七", "", rights));
  // The requisition's grid: 产品, 数量, 单价, 金额, 成本.
  constexpr int kIssued = 3, kIssuePrice = 4, kIssueAmount = 5, kCost = 6;
  auto m = Open(kRequisition);
  ASSERT_EQ(m->bill.sheet.Cols(), 7);
  m->OnNew();
  Choose(*m, 1, kProduct, "螺丝");
  Type(*m, 1, kIssued, "3");
  Type(*m, 1, kIssuePrice, "2.5");
  EXPECT_EQ(Cell(*m, 1, kIssueAmount), "7.50");
  m->SetGridCell(1, kCost);
  EXPECT_EQ(m->CellEntry().editor.kind, CellEditor::Kind::None);
  m->SetGridCell(1, kIssueAmount);
  m->OnKeyDown(GridKey::Enter);
  EXPECT_EQ(m->DataRowCount(), 2);
  EXPECT_EQ(std::pair(m->GridRow(), m->GridCol()), std::pair(2, kProduct));
}

TEST_F(BillModelTest, PickedItemsFillTheEditedCellAndRowsOfTheirOwn) {
  auto m = Open();
  m->hooks.pickItems = [](const ItemPickRequest& request, ItemPickResult& result) {
    EXPECT_EQ(request.m_nShowTableID, kReceipt);
    result.m_arrIDs = {9003, 9001, 9002};
    result.m_arrNames = {"垫片", "螺丝", "螺母"};
    return true;
  };
  m->OnNew();
  // Without the item combo open the picked items go nowhere.
  m->SetGridCell(1, kQuantity);
  messages_.Clear();
  m->OnProducts();
  EXPECT_EQ(Texts(), std::vector<std::string>{"网络忙请重试！"});
  EXPECT_EQ(m->DataRowCount(), 1);

  m->SetGridCell(1, kProduct);
  m->OnProducts();
  ASSERT_EQ(m->DataRowCount(), 3);
  const std::vector<std::pair<std::string, int32_t>> expected{
      {"垫片", 9003}, {"螺丝", 9001}, {"螺母", 9002}};
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(Cell(*m, r, kProduct), expected[r - 1].first) << r;
    EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, r), expected[r - 1].second) << r;
    EXPECT_EQ(Cell(*m, r, 1), std::to_string(r));
  }
  EXPECT_EQ(Cell(*m, 4, kProduct), "合    计");
}

}  // namespace
}  // namespace koval::client
