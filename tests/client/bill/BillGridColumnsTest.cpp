// The bill grid's columns as the operator reads them: every amount, total and name whole, the
// grid's width used by its columns, and widths the operator saved kept where they show the texts.
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <filesystem>

#include "client/bill/ColumnWidthFile.h"
#include "tests/client/bill/BillDesk.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/Screens.h"

namespace koval::client {
namespace {

constexpr int kTwipsPerPixel = 15;
const char* const kLongName = "美年达橙味汽水二十四瓶装整箱";

class BillGridColumnsTest : public BillViewTest {
 protected:
  BillGridColumnsTest() {
    client_.QueryAccountSet(
        "INSERT INTO ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20) "
        "VALUES (9007, 10000, 8, 7, $1)",
        {std::string(kLongName)});
    client_.QueryAccountSet(
        "INSERT INTO ta_ID (l_id, l_tablenameid, l_type, l_name) VALUES (9007, 9, 2, 'C01')");
  }

  // A line of the long-named product whose amount runs to ten figures, the cell left.
  void TypeLargeLine() {
    Tool("新建");
    test::ChooseInCombo(Head("仓库:"), "一号库");
    // The product by its code: its category's and its number.
    ClickCell(1, kProduct);
    test::Type("001007");
    test::Press(Qt::Key_Return);
    ClickCell(1, kQuantity);
    test::Type("98765432");
    ClickCell(1, kPrice);
    test::Type("12.35");
    test::Press(Qt::Key_Right);
  }

  // Pixels of the grid's width right of its last column.
  int EmptyBand() const {
    const ui::FlexGrid& grid = *dlg_->m_Grid;
    const int last = grid.columnCount() - 1;
    return grid.viewport()->width() - grid.columnViewportPosition(last) - grid.columnWidth(last);
  }

  static void SaveWidths(const std::vector<int>& twips) {
    const LocalBillSession session = LocalBillSession::FromApp();
    std::filesystem::create_directories(
        ColumnWidthFile::Folder(session.SoftPath(), session.ZtId()));
    ASSERT_TRUE(ColumnWidthFile::Write(
        ColumnWidthFile::Path(session.SoftPath(), session.ZtId(), kReceipt), twips));
  }
};

TEST_F(BillGridColumnsTest, AmountsTotalsAndNamesShowWholeAndTheRoomIsShared) {
  ASSERT_TRUE(OpenWindow());
  TypeLargeLine();
  ASSERT_EQ(Shown(1, kProduct), kLongName);
  ASSERT_EQ(Shown(1, kAmount), "1,219,753,085.20") << testing::PrintToString(boxes_->Texts());
  EXPECT_EQ(Shown(2, kAmount), "1,219,753,085.20");
  EXPECT_EQ(test::CutCells(*dlg_->m_Grid), std::vector<std::string>{});
  // No band of the grid stands empty beyond what a scroll bar takes.
  const int bar = dlg_->m_Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  EXPECT_LE(EmptyBand(), bar);
  EXPECT_GE(EmptyBand(), 0);
  EXPECT_FALSE(dlg_->m_Grid->horizontalScrollBar()->isVisible());
  test::GrabScreen(*dlg_, "bill14_whole_columns");
}

// A saved width narrower than its texts gives way to them; a wider one stays, and the share of
// the room is not saved as the operator's.
TEST_F(BillGridColumnsTest, SavedWidthsAreKeptAsFarAsTheyShowTheirTexts) {
  SaveWidths({-1, -1, 20 * kTwipsPerPixel, 260 * kTwipsPerPixel, -1, -1, 20 * kTwipsPerPixel});
  ASSERT_TRUE(OpenWindow());
  TypeLargeLine();
  EXPECT_EQ(test::CutCells(*dlg_->m_Grid), std::vector<std::string>{});
  const ui::FlexGrid& grid = *dlg_->m_Grid;
  EXPECT_GE(grid.ColWidth(kQuantity), 260);
  EXPECT_GT(grid.ColWidth(kProduct), 20);
  EXPECT_LE(EmptyBand(), grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  int shownSum = 0;
  for (int c = 1; c < grid.Cols(); ++c) shownSum += grid.ColWidth(c);
  // Leaving the window saves its widths; the new bill is not kept.
  boxes_->Answer(QMessageBox::No);
  Tool("退出");
  const LocalBillSession session = LocalBillSession::FromApp();
  const std::optional<std::vector<int>> saved =
      ColumnWidthFile::Read(ColumnWidthFile::Path(session.SoftPath(), session.ZtId(), kReceipt));
  ASSERT_TRUE(saved);
  ASSERT_GT(saved->size(), static_cast<size_t>(kAmount));
  EXPECT_EQ((*saved)[kQuantity], 260 * kTwipsPerPixel);
  int savedSum = 0;
  for (size_t c = 1; c < saved->size(); ++c) savedSum += (*saved)[c] / kTwipsPerPixel;
  EXPECT_LT(savedSum, shownSum);
}

}  // namespace
}  // namespace koval::client
