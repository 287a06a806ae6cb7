// Bills made from orders, through the bill window and the source picker as an operator drives
// them, on the delivered purchase receipt with an order table defined on it.
#include <cstdlib>
#include <functional>
#include <optional>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>

#include "client/bill/BillCardModel.h"
#include "client/bill/CBillDlg.h"
#include "client/bill/CSelectDingDanDetailDlg.h"
#include "client/bill/CSelectDingDanDlg.h"
#include "client/bill/CShowBillDlg.h"
#include "client/bill/SourceLinePickModel.h"
#include "client/bill/SourcePickModel.h"
#include "client/query/CFilterDlg.h"
#include "client/shell/CommandIds.h"
#include "client/widgets/CFlatEdit.h"
#include "client/widgets/CMyStatic.h"
#include "client/widgets/CMycombobox.h"
#include "client/widgets/CMyedit.h"
#include "client/widgets/CXPButton.h"
#include "platform/com/Object.h"
#include "server/bills/ICreateDD.h"
#include "server/trees/IQueryBill.h"
#include "tests/client/bill/BillDesk.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/client/TotalsInSight.h"
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/PastTheMoment.h"
#include "tests/support/qt/SmallScreen.h"

namespace koval::client {
namespace {

// Orders made on the purchase receipt, and the helpers around them; over the model fixture for
// the tests that drive the bill window's model, over the desk for those that drive its window.
template <class Desk>
class TransferFixture : public Desk {
 protected:
  using Desk::client_;
  using Desk::Count;
  using Desk::kProduct;
  using Desk::kQuantity;
  using Desk::kReceipt;
  using Desk::Open;
  using Desk::Texts;
  using Desk::Type;
  static constexpr int32_t kProductField = 88, kQuantityField = 72;

  TransferFixture() {
    auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
    EXPECT_TRUE(orders);
    EXPECT_EQ(
        orders->CreateDD("采购订单", "采购管理", 11, kReceipt, kProductField, kQuantityField, 1),
        Variant());
    order_ = orders->CheckDD(kReceipt).asInt();
    EXPECT_GT(order_, 0);
  }

  // An order entered and saved in the order window; its number.
  int32_t SaveOrder(const std::vector<std::vector<std::string>>& lines) {
    return this->BillModelTest::SaveOrder(order_, lines);
  }

  // What the order service says is open of an item of an order.
  double OpenOf(int32_t order, int32_t item) {
    auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
    auto grid = PackedGrid::FromVariant(orders->DDCount(order_, order, 0, 1));
    EXPECT_TRUE(grid);
    for (int r = 0; grid && r < grid->Rows(); ++r)
      if (text::LeadingInt(grid->Cell(r, 2)) == item)
        return std::strtod(grid->CellString(r, 3).c_str(), nullptr);
    return -1;
  }
  int32_t StateOf(int32_t order) {
    return Count(
        "SELECT coalesce(l_DDTag, 0) FROM ta_" + std::to_string(order_) + " WHERE l_billid = $1",
        {order});
  }

  // The picker as the window shows it, the rows with these numbers marked, then 引入单据.
  void PickOrders(BillWindowModel& m, std::vector<int32_t> chosen) {
    m.hooks.pickSources = [this, chosen](const SourcePickRequest& request,
                                         SourcePickResult& result) {
      SourcePickModel picker(request);
      picker.OnInitDialog();
      listed_.clear();
      for (size_t r = 0; r < picker.rows.size(); ++r) {
        const int32_t number = text::LeadingInt(picker.rows[r].cells[1]);
        listed_.push_back(number);
        const bool wanted = std::find(chosen.begin(), chosen.end(), number) != chosen.end();
        if (wanted != picker.rows[r].marked) picker.OnClickSourceGrid(static_cast<int>(r) + 1, 1);
      }
      return picker.OnOK(1, result);
    };
  }

  // The bill-and-line picker: these bills marked, then these of their lines (bill, 序号) taken.
  void PickLines(BillWindowModel& m, std::vector<int32_t> chosenBills,
                 std::vector<std::pair<int32_t, int>> chosenLines) {
    m.hooks.pickSourceLines = [this, chosenBills, chosenLines](const SourcePickRequest& request,
                                                               SourcePickResult& result) {
      // The picker lays its grid out as the window does.
      SourceLinePickModel picker(request, theApp.TwoHeaderRows != 0);
      picker.OnInitDialog();
      for (size_t r = 0; r < picker.bills.rows.size(); ++r)
        for (int32_t bill : chosenBills)
          if (text::LeadingInt(picker.bills.rows[r].cells[1]) == bill)
            picker.OnClickSourceGrid(static_cast<int>(r) + 1);
      shownLines_.clear();
      for (size_t k = 0; k < picker.lines.size(); ++k) {
        const auto& line = picker.lines[k];
        shownLines_.push_back(std::to_string(line.bill) + "/" + std::to_string(line.number) + " " +
                              std::string(text::Trim(line.cells[kProduct - 2])) + " " +
                              std::string(text::Trim(line.cells[kQuantity - 2])));
        for (const auto& [bill, number] : chosenLines)
          if (line.bill == bill && line.number == number)
            picker.OnClickLineGrid(static_cast<int>(k), 1);
      }
      return picker.OnImportLines(result);
    };
  }

  // A receipt made from an order and saved, taking this much of its one line.
  void Receive(int32_t order, const std::string& quantity) {
    auto m = Open();
    m->OnNew();
    PickOrders(*m, {order});
    m->OnImportOrder();
    Type(*m, 1, kQuantity, quantity);
    EXPECT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
    theApp.EditState = 0;
  }

  // The locate dialog as the operator fills it, a range of numbers (0: open end) over this
  // month's bills, and OK: the bills the query service finds. When it finds none the dialog stays
  // and the operator cancels it.
  std::function<std::optional<std::vector<int32_t>>(int32_t)> LocateNumbers(int32_t from,
                                                                            int32_t to) {
    return [this, from, to](int32_t table) -> std::optional<std::vector<int32_t>> {
      EXPECT_EQ(table, order_);
      const QDate today = QDate::currentDate();
      auto query = com::CreateInstance<IQueryBill>("Billcore.QueryBill");
      auto grid = PackedGrid::FromVariant(query->FillDataID(
          QDate(today.year(), today.month(), 1).toString("yyyy-MM-dd").toStdString(),
          today.toString("yyyy-MM-dd").toStdString(), "", from, to, table + 1, ""));
      EXPECT_TRUE(grid);
      std::vector<int32_t> found;
      for (int r = 0; grid && r < grid->Rows(); ++r)
        found.push_back(text::LeadingInt(grid->Cell(r, 0)));
      if (found.empty()) return std::nullopt;
      return found;
    };
  }

  // A card on a receipt as its opener sets it up, not yet opened.
  static BillCardModel ReceiptCard(int32_t receipt) {
    BillCardModel card;
    card.m_nTableID = kReceipt;
    card.m_nBillID = receipt;
    card.m_strBillName = "采购入库单";
    return card;
  }

  // The locate dialog, once the picker opens it (found by its caption): from this number on, or
  // cancelled when `from` is 0.
  void LocateFrom(int32_t from) {
    test::WhenModal<QDialog>([this, from](QDialog& dialog) {
      ASSERT_EQ(dialog.windowTitle().toStdString(), "定位条件");
      auto& filter = static_cast<CFilterDlg&>(dialog);
      EXPECT_EQ(filter.m_nBillTableID, order_);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&filter));
      if (from == 0) {
        test::Click(filter.CancelButton);
        return;
      }
      test::Click(filter.FromNumber);
      test::Type(QString::number(from));
      test::Click(filter.OkButton);
    });
  }
  // A row of a picker's list or line grid as drawn, counted from 0.
  static void ClickRow(QAbstractItemView& grid, int row, int col = 1) {
    test::ClickItem(grid, grid.model()->index(row, col));
  }

  // 引入订单 from the window's menu: the first order of the picker ticked and taken.
  void ImportFirstOrder() {
    test::WhenModal<CSelectDingDanDlg>([](CSelectDingDanDlg& picker) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
      ClickRow(*picker.m_grid, 0);
      test::Click(picker.m_btnOK);
    });
    this->Command("引入订单");
  }

  static std::vector<std::string> Listed(const SourcePickModel& picker) {
    std::vector<std::string> rows;
    for (const SourcePickModel::Row& row : picker.rows)
      rows.push_back(std::to_string(text::LeadingInt(row.cells[1])) + " state " +
                     std::to_string(row.state) + (row.marked ? " marked" : ""));
    return rows;
  }

  // The group captions: 产品 over itself, one 数量 over both quantities; the price and amount
  // have none. (No designer sends a second heading; the writer keeps one once set.)
  void SetGroupCaptions() {
    client_.QueryAccountSet(
        "UPDATE ta_tablestruct SET DoubleGridHeadeName = CASE l_id WHEN 88 THEN '产品' ELSE '数量' "
        "END WHERE l_id IN (88, 72, 75)");
  }

  int32_t order_ = 0;
  std::vector<int32_t> listed_;
  std::vector<std::string> shownLines_;
};

// The transfers through the bill window's model and the pickers' models.
using BillTransferTest = TransferFixture<BillModelTest>;
// The transfers in the main window, by the operator's input.
using BillTransferViewTest = TransferFixture<BillViewTest>;

TEST_F(BillTransferTest, AReceiptTakesTheOpenQuantityAndItsDeletionGivesItBack) {
  const int32_t order = SaveOrder({{"螺丝", "10", "2"}});
  ASSERT_GT(order, 0);
  EXPECT_DOUBLE_EQ(OpenOf(order, 9001), 10);

  auto m = Open();
  m->OnNew();
  PickOrders(*m, {order});
  m->OnImportOrder();
  EXPECT_EQ(listed_, std::vector<int32_t>{order});
  ASSERT_EQ(m->DataRowCount(), 1) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Cell(*m, 1, kProduct), "螺丝");
  EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, 1), 9001);
  EXPECT_DOUBLE_EQ(std::strtod(Cell(*m, 1, kQuantity).c_str(), nullptr), 10);
  EXPECT_EQ(Cell(*m, 1, kAmount), "20.00");
  EXPECT_EQ(m->Head().Slots()[0].text, "东方公司");
  EXPECT_EQ(m->bill.links.bill, order);
  EXPECT_EQ(m->bill.marks.source, "注：本张单据由 " + BillNumberText(order) + " 号订单转入");
  EXPECT_EQ(LogLines("执行 " + m->bill.controls.number + " 号采购入库单引入 " +
                     std::to_string(order) + " 号订单操作"),
            1);

  // Only 6 arrive: the receipt takes 6, the order keeps 4 open.
  Type(*m, 1, kQuantity, "6");
  messages_.Clear();
  ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
  const int32_t receipt = text::LeadingInt(m->bill.controls.number);
  EXPECT_DOUBLE_EQ(OpenOf(order, 9001), 4);
  EXPECT_EQ(StateOf(order), 1);

  // A second receipt is offered the order and takes what is left.
  auto next = Open();
  next->OnNew();
  PickOrders(*next, {order});
  next->OnImportOrder();
  EXPECT_EQ(listed_, std::vector<int32_t>{order});
  ASSERT_EQ(next->DataRowCount(), 1);
  EXPECT_DOUBLE_EQ(std::strtod(Cell(*next, 1, kQuantity).c_str(), nullptr), 4);
  theApp.EditState = 0;

  // The first receipt deleted as a whole: the order has all 10 open again.
  ASSERT_TRUE(m->LoadBill(receipt));
  messages_.Clear();
  messages_.SetAnswer(ui::MessageResult::Ok);
  m->OnDeleteBill();
  EXPECT_TRUE(Told("您真的要删除此单据吗?")) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_billid = $1", {receipt}), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_15 WHERE l_billid = $1", {receipt}), 0);
  EXPECT_DOUBLE_EQ(OpenOf(order, 9001), 10);
  EXPECT_EQ(StateOf(order), 0);
  EXPECT_TRUE(m->bill.controls.number.empty());
  EXPECT_EQ(m->DataRowCount(), 0);
}

TEST_F(BillTransferTest, LinesOfSeveralOrdersAreTakenOneByOneAndEachOrderKeepsItsOwnRest) {
  SetGroupCaptions();
  const int32_t a = SaveOrder({{"螺丝", "10", "2"}, {"螺母", "4", "1"}});
  const int32_t b = SaveOrder({{"垫片", "3", "5"}});
  theApp.ModuleOrderFlag = 1;
  struct Landed {
    const char* product;
    int32_t id;
    double quantity;
    const char* amount;
  };
  const Landed landed[] = {{"螺母", 9002, 4, "4.00"}, {"垫片", 9003, 3, "15.00"}};
  // The lines land alike under one heading row and under two, where a's second line stands on
  // an odd row of the picker; the bill of the second round is saved.
  for (const int two : {0, 1}) {
    SCOPED_TRACE(two);
    theApp.TwoHeaderRows = two;
    theApp.EditState = 0;  // the bill of the round before is left unsaved
    auto m = Open();
    m->OnNew();
    PickLines(*m, {a, b}, {{a, 2}, {b, 1}});
    m->OnImportOrder();
    // Every line of the marked orders shows what is open of its item.
    EXPECT_EQ(shownLines_, (std::vector<std::string>{std::to_string(a) + "/1 螺丝 10.00",
                                                     std::to_string(a) + "/2 螺母 4.00",
                                                     std::to_string(b) + "/1 垫片 3.00"}));
    ASSERT_EQ(m->DataRowCount(), 2) << ::testing::PrintToString(Texts());
    const int first = two ? 2 : 1;
    for (int k = 0; k < 2; ++k) {
      const int row = first + k;
      EXPECT_EQ(text::Trim(Cell(*m, row, kProduct)), landed[k].product);
      EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, row), landed[k].id);
      EXPECT_DOUBLE_EQ(std::strtod(Cell(*m, row, kQuantity).c_str(), nullptr), landed[k].quantity);
      EXPECT_EQ(text::Trim(Cell(*m, row, kAmount)), landed[k].amount);
    }
    EXPECT_EQ(m->bill.links.bills, std::to_string(a) + "," + std::to_string(b) + ",");
    EXPECT_EQ(m->bill.rowNumbers, (std::vector<std::string>{"2", "1"}));
    EXPECT_TRUE(m->Head().Slots()[0].text.empty());
    EXPECT_EQ(m->bill.marks.source, "注：本张单据由 " + BillNumberText(a) + "... 号订单转入");
    if (!two) continue;

    m->EnableEditing();
    Pick(*m, 0, "南方公司");
    Pick(*m, 1, "一号库");
    messages_.Clear();
    ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
    EXPECT_DOUBLE_EQ(OpenOf(a, 9001), 10);
    EXPECT_DOUBLE_EQ(OpenOf(a, 9002), 0);
    EXPECT_DOUBLE_EQ(OpenOf(b, 9003), 0);
    EXPECT_EQ(StateOf(a), 1);
    EXPECT_EQ(StateOf(b), 2);
  }
}

TEST_F(BillTransferTest, UnderTwoHeadingRowsTheLinePickerJoinsCaptionsAndKeepsEqualLinesApart) {
  SetGroupCaptions();
  const int32_t a = SaveOrder({{"螺丝", "10", "2"}, {"螺丝", "10", "2"}});
  const int32_t b = SaveOrder({{"垫片", "3", "5"}});
  SourceLinePickModel picker(SourcePickRequest{.sourceTable = order_, .tableId = kReceipt}, true);
  picker.OnInitDialog();
  ASSERT_EQ(picker.HeadingRows(), 2);
  GridTextTable grid = picker.LineGrid();
  ASSERT_EQ(grid.Rows(), 2);
  for (int r : {0, 1}) {
    EXPECT_EQ(grid.Text(r, 0), "单号");
    EXPECT_EQ(grid.Text(r, 1), "序号");
  }
  EXPECT_EQ(grid.Text(0, kProduct), "产品");
  EXPECT_EQ(grid.Text(0, kQuantity), "数量");
  EXPECT_EQ(grid.Text(0, kSecond), "数量");
  EXPECT_EQ(grid.Text(1, kQuantity), picker.headings[kQuantity]);

  // b marked first, then a: b's line on row 2, a's on rows 3 and 4.
  const auto mark = [&](int32_t bill) {
    for (size_t r = 0; r < picker.bills.rows.size(); ++r)
      if (text::LeadingInt(picker.bills.rows[r].cells[1]) == bill)
        picker.OnClickSourceGrid(static_cast<int>(r) + 1);
  };
  mark(b);
  mark(a);
  grid = picker.LineGrid();
  ASSERT_EQ(grid.Rows(), 5);
  // Row 3 is odd: its texts carry blanks on the side away from where they stand (the product's
  // name left, so after it; 序号 centred), so the two lines of 螺丝 stay apart while equal bill
  // numbers join.
  EXPECT_EQ(grid.Text(2, kProduct), "垫片");
  EXPECT_EQ(grid.Text(3, kProduct), "螺丝 ");
  EXPECT_EQ(grid.Text(4, kProduct), "螺丝");
  EXPECT_EQ(grid.Text(3, 1), " 1 ");
  EXPECT_EQ(grid.Text(3, 0), std::to_string(a));
  // The item's open 20 on its first line, nothing on its second.
  EXPECT_DOUBLE_EQ(std::strtod(grid.Text(3, kQuantity).c_str(), nullptr), 20);
  EXPECT_TRUE(text::Trim(grid.Text(4, kQuantity)).empty());
  const std::vector<GridSpan> spans = picker.MergedCells();
  const auto joined = [&](GridSpan span) {
    return std::find(spans.begin(), spans.end(), span) != spans.end();
  };
  EXPECT_TRUE(joined({.row = 0, .col = kQuantity, .cols = 2})) << ::testing::PrintToString(spans);
  EXPECT_TRUE(joined({.row = 0, .col = 0, .rows = 2}));
  EXPECT_TRUE(joined({.row = 0, .col = kProduct, .rows = 2}));
  EXPECT_TRUE(joined({.row = 3, .col = 0, .rows = 2}));
  for (const GridSpan& span : spans)
    EXPECT_TRUE(span.row < 2 || span.col == 0) << span.row << "," << span.col;

  // a's second line, of which nothing is open, alone is refused.
  SourcePickResult result;
  picker.OnClickLineGrid(2, 2);
  messages_.Clear();
  EXPECT_FALSE(picker.OnImportLines(result));
  EXPECT_EQ(Texts(), std::vector<std::string>{"选择的明细已经没有可引入的数量,请重新选择!"});
  // Every line marked: the lists start with the second heading row's entry, the odd row's texts
  // come back as shown, and the line with nothing open is not taken.
  picker.OnClickLineGrid(0, 2);
  picker.OnClickLineGrid(1, 2);
  ASSERT_TRUE(picker.OnImportLines(result));
  ASSERT_EQ(result.lines.size(), 2u);
  EXPECT_EQ(result.lines[0].cells[kProduct - 2], "垫片");
  EXPECT_EQ(result.lines[1].cells[kProduct - 2], "螺丝 ");
  EXPECT_EQ(result.lines[1].sourceBill, a);
  EXPECT_EQ(result.lines[1].sourceRow, 1);
  ASSERT_FALSE(result.lookupIds.empty());
  EXPECT_EQ(result.lookupIds[0], (std::vector<int32_t>{0, 9003, 9001}));
  for (const auto& list : result.lookupIds) EXPECT_EQ(list.size(), 3u);

  // b unmarked: a's lines move up a row and their blanks follow.
  mark(b);
  grid = picker.LineGrid();
  ASSERT_EQ(grid.Rows(), 4);
  EXPECT_EQ(grid.Text(2, kProduct), "螺丝");
  EXPECT_EQ(grid.Text(3, kProduct), "螺丝 ");
  EXPECT_EQ(grid.Text(3, 1), " 2 ");

  // The dialog draws the two heading rows as its first rows, joined as the model says; a click
  // on a heading row marks nothing.
  CSelectDingDanDetailDlg dlg(SourcePickRequest{.sourceTable = order_, .tableId = kReceipt}, true);
  test::ShowOnDesktop(dlg);
  for (size_t r = 0; r < dlg.m_model.bills.rows.size(); ++r)
    ClickRow(*dlg.m_grid, static_cast<int>(r));
  ASSERT_EQ(dlg.m_lineGrid->rowCount(), 5);
  EXPECT_FALSE(dlg.m_lineGrid->horizontalHeader()->isVisible());
  EXPECT_EQ(dlg.m_lineGrid->item(0, kProduct)->text().toStdString(), "产品");
  EXPECT_EQ(dlg.m_lineGrid->columnSpan(0, kQuantity), 2);
  EXPECT_EQ(dlg.m_lineGrid->rowSpan(0, 0), 2);
  EXPECT_EQ(dlg.m_lineGrid->item(3, kProduct)->text().toStdString(),
            dlg.m_model.LineGrid().Text(3, kProduct));
  // The product's name stands against its column's left edge, on the odd row as on the even one
  // above it (a's two lines of 螺丝): the same name starts at the same place; figures stand right.
  const auto ink = [&](int row, int col) {
    return test::InkColumns(*dlg.m_lineGrid->viewport(),
                            dlg.m_lineGrid->visualItemRect(dlg.m_lineGrid->item(row, col)));
  };
  const auto side = [&](int row, int col) {
    return test::InkSide(*dlg.m_lineGrid->viewport(),
                         dlg.m_lineGrid->visualItemRect(dlg.m_lineGrid->item(row, col)));
  };
  ASSERT_EQ(dlg.m_lineGrid->item(2, kProduct)->text().toStdString(), "螺丝");
  EXPECT_EQ(side(2, kProduct), test::Side::Left);
  EXPECT_EQ(side(3, kProduct), test::Side::Left);
  EXPECT_EQ(ink(3, kProduct).first, ink(2, kProduct).first);
  EXPECT_EQ(side(3, kPrice), test::Side::Right);
  EXPECT_EQ(ink(3, kPrice).last, ink(2, kPrice).last);
  // 序号 stands in its column's middle, padded or not: b's line 1 and a's line 1 at one place.
  ASSERT_EQ(dlg.m_lineGrid->item(2, 1)->text().toStdString(), "1");
  EXPECT_EQ(side(2, 1), test::Side::Middle);
  EXPECT_EQ(side(3, 1), test::Side::Middle);
  EXPECT_NEAR(ink(3, 1).first, ink(2, 1).first, 1);  // a blank's half may round either way
  ClickRow(*dlg.m_lineGrid, 1, 2);
  for (const auto& line : dlg.m_model.lines) EXPECT_FALSE(line.marked);
  ClickRow(*dlg.m_lineGrid, 3, 2);
  EXPECT_TRUE(dlg.m_model.lines[1].marked);
  EXPECT_EQ(dlg.m_lineGrid->item(3, 1)->background().color(), QColor(210, 230, 255));
  test::GrabFitting(dlg, "CSelectDingDanDetailDlg_twoHeadingRows");
}

TEST_F(BillTransferTest, AnImportOfOneOrderAfterOneOfSeveralLeavesTheOthersUntouched) {
  const int32_t a = SaveOrder({{"螺丝", "10", "2"}});
  const int32_t b = SaveOrder({{"垫片", "3", "5"}});
  auto m = Open();
  m->OnNew();
  PickOrders(*m, {a, b});
  m->OnImportOrder();
  EXPECT_EQ(m->bill.links.bills, std::to_string(a) + "," + std::to_string(b) + ",");
  EXPECT_EQ(m->DataRowCount(), 2);
  // The operator thinks again and takes the first order alone.
  PickOrders(*m, {a});
  m->OnImportOrder();
  EXPECT_EQ(m->DataRowCount(), 1);
  EXPECT_TRUE(m->bill.links.bills.empty());
  EXPECT_EQ(m->bill.links.several, 0);
  ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(StateOf(a), 2);
  EXPECT_EQ(StateOf(b), 0);
  EXPECT_DOUBLE_EQ(OpenOf(b, 9003), 3);
}

TEST_F(BillTransferTest, AnImportIsRefusedForASavedBillMadeFromAnotherAndTheStopToggles) {
  const int32_t order = SaveOrder({{"螺丝", "10", "2"}});
  auto m = Open();
  m->OnNew();
  PickOrders(*m, {order});
  m->OnImportOrder();
  Type(*m, 1, kQuantity, "6");
  ASSERT_TRUE(m->OnSave());
  m->OnImportOrder();
  EXPECT_TRUE(Told("此单据已经引入过其他单据,不能再次引入!"));

  // The order, partly taken, is stopped and opened again in the order window.
  theApp.CurrentModuleKind = 11;
  auto orders = Open(order_);
  ASSERT_TRUE(orders->LoadBill(order));
  messages_.Clear();
  orders->OnStopOrder();
  EXPECT_EQ(Read(), std::vector<std::string>{"信息: 停用成功!"});
  EXPECT_EQ(StateOf(order), 3);
  EXPECT_TRUE(orders->bill.marks.stopped);
  messages_.Clear();
  orders->OnStopOrder();
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(StateOf(order), 1);
  // A stopped order's delete is refused before anything is asked.
  orders->OnStopOrder();
  messages_.Clear();
  orders->OnDeleteBill();
  EXPECT_EQ(Texts(), std::vector<std::string>{"此单据已经停用，不能删除!"});
  EXPECT_EQ(
      Count("SELECT count(*) FROM ta_" + std::to_string(order_) + " WHERE l_billid = $1", {order}),
      1);
}

TEST_F(BillTransferViewTest, ThePickersShowTheOrdersAndTheirLinesAndHandBackTheChoice) {
  const int32_t a = SaveOrder({{"螺丝", "10", "2"}, {"螺母", "4", "1"}});
  const int32_t b = SaveOrder({{"垫片", "3", "5"}});
  const SourcePickRequest request{.sourceTable = order_, .tableId = kReceipt};

  test::MessageBoxes boxes;
  CSelectDingDanDlg bills(request);
  test::ShowOnDesktop(bills);
  ASSERT_EQ(bills.m_grid->rowCount(), 2);
  EXPECT_EQ(bills.m_grid->horizontalHeaderItem(1)->text().toStdString(), "单号");
  EXPECT_EQ(bills.m_grid->item(1, 1)->text().toInt(), b);
  // 定位 opens the locate dialog on the orders; the list keeps what it found.
  ASSERT_TRUE(bills.m_btnLocate->isEnabled());
  LocateFrom(b);
  test::Click(bills.m_btnLocate);
  ASSERT_EQ(bills.m_grid->rowCount(), 1);
  EXPECT_EQ(bills.m_grid->item(0, 1)->text().toInt(), b);
  ClickRow(*bills.m_grid, 0);
  EXPECT_EQ(bills.m_grid->item(0, 1)->background().color(), QColor(210, 230, 255));
  test::GrabFitting(bills, "CSelectDingDanDlg");
  test::Click(bills.m_btnOK);
  EXPECT_EQ(bills.result(), QDialog::Accepted);
  EXPECT_EQ(bills.m_result.bills, std::vector<int32_t>{b});

  CSelectDingDanDetailDlg lines(request, false);
  test::ShowOnDesktop(lines);
  ClickRow(*lines.m_grid, 0);
  ASSERT_EQ(lines.m_lineGrid->rowCount(), 2);
  EXPECT_EQ(lines.m_lineGrid->item(1, 0)->text().toInt(), a);
  EXPECT_EQ(lines.m_lineGrid->item(1, 1)->text().toStdString(), "2");
  boxes.Clear();
  test::Click(lines.m_btnImportLines);
  EXPECT_NE(lines.result(), QDialog::Accepted);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"请选择单据明细!"});
  ClickRow(*lines.m_lineGrid, 1, 2);
  EXPECT_EQ(lines.m_lineGrid->item(1, 1)->background().color(), QColor(210, 230, 255));
  // A click marks without drawing the lists again: the cells clicked stay current in both.
  EXPECT_EQ(std::pair(lines.m_lineGrid->currentRow(), lines.m_lineGrid->currentColumn()),
            std::pair(1, 2));
  EXPECT_EQ(std::pair(lines.m_grid->currentRow(), lines.m_grid->currentColumn()), std::pair(0, 1));
  test::GrabFitting(lines, "CSelectDingDanDetailDlg");
  test::Click(lines.m_btnImportLines);
  EXPECT_EQ(lines.result(), QDialog::Accepted);
  ASSERT_EQ(lines.m_result.lines.size(), 1u);
  EXPECT_EQ(lines.m_result.lines[0].sourceRow, 2);
  ASSERT_FALSE(lines.m_result.lookupIds.empty());
  EXPECT_EQ(lines.m_result.lookupIds[0], std::vector<int32_t>{9002});

  // A cancelled locate changes nothing; one that finds the other order empties the lines.
  CSelectDingDanDetailDlg located(request, false);
  test::ShowOnDesktop(located);
  ClickRow(*located.m_grid, 0);
  ASSERT_TRUE(located.m_btnLocate->isEnabled());
  LocateFrom(0);
  test::Click(located.m_btnLocate);
  EXPECT_EQ(located.m_grid->rowCount(), 2);
  EXPECT_EQ(located.m_lineGrid->rowCount(), 2);
  LocateFrom(b);
  test::Click(located.m_btnLocate);
  ASSERT_EQ(located.m_grid->rowCount(), 1);
  EXPECT_EQ(located.m_grid->item(0, 1)->text().toInt(), b);
  EXPECT_EQ(located.m_lineGrid->rowCount(), 0);
  test::GrabFitting(located, "CSelectDingDanDetailDlg_located");
}

TEST_F(BillTransferTest, TheLocateKeepsTheListedOrdersItFindsWithTheirStatesAndUnmarked) {
  // Nothing open yet: the picker says so and opens no locate dialog, which could list nothing.
  const int32_t done = SaveOrder({{"螺丝", "5", "2"}});
  Receive(done, "5");
  ASSERT_EQ(StateOf(done), 2);
  SourcePickModel empty(SourcePickRequest{.sourceTable = order_, .tableId = kReceipt});
  empty.OnInitDialog();
  bool located = false;
  empty.locate = [&](int32_t table) {
    located = true;
    return LocateNumbers(done, done)(table);
  };
  messages_.Clear();
  EXPECT_FALSE(empty.OnLocate());
  EXPECT_FALSE(located);
  EXPECT_EQ(Texts(), std::vector<std::string>{"无引入数据!"});
  EXPECT_TRUE(empty.rows.empty());

  const int32_t a = SaveOrder({{"螺丝", "10", "2"}});
  const int32_t b = SaveOrder({{"螺母", "4", "1"}});
  const int32_t c = SaveOrder({{"垫片", "3", "5"}});
  Receive(a, "6");
  ASSERT_EQ(StateOf(a), 1);
  // The bill on screen was made from b: b starts marked.
  SourcePickModel picker(
      SourcePickRequest{.sourceTable = order_, .tableId = kReceipt, .sourceBill = b});
  picker.OnInitDialog();
  const auto line = [](int32_t bill, int state, const char* mark = "") {
    return std::to_string(bill) + " state " + std::to_string(state) + mark;
  };
  const std::vector<std::string> all{line(a, 1), line(b, 0, " marked"), line(c, 0)};
  ASSERT_EQ(Listed(picker), all);

  struct Case {
    int32_t from, to;
    std::vector<std::string> rows;  // after the locate
  };
  const Case cases[] = {
      // The fully taken-over order is found and not listed, the partly taken-over one keeps its
      // state, the mark is gone.
      {done, b, {line(a, 1), line(b, 0)}},
      {c, 0, {line(c, 0)}},
      {done, done, {}},
      // Nothing matches: the operator cancels the dialog, the list stays as it was.
      {c + 1000, 0, all},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(std::to_string(t.from) + ".." + std::to_string(t.to));
    picker.OnShowAll();
    ASSERT_EQ(Listed(picker), all);
    picker.locate = LocateNumbers(t.from, t.to);
    messages_.Clear();
    EXPECT_EQ(picker.OnLocate(), t.rows != all);
    EXPECT_EQ(Listed(picker), t.rows);
    EXPECT_EQ(Texts(), std::vector<std::string>{});
  }

  // The bill-and-line picker: the lines of the marked order go with the locate.
  SourceLinePickModel lines(SourcePickRequest{.sourceTable = order_, .tableId = kReceipt}, false);
  lines.OnInitDialog();
  lines.OnClickSourceGrid(1);
  ASSERT_EQ(lines.lines.size(), 1u);
  lines.bills.locate = [](int32_t) { return std::nullopt; };
  EXPECT_FALSE(lines.OnLocate());
  EXPECT_EQ(lines.lines.size(), 1u);
  lines.bills.locate = LocateNumbers(a, c);
  EXPECT_TRUE(lines.OnLocate());
  EXPECT_TRUE(lines.lines.empty());
  EXPECT_EQ(Listed(lines.bills), (std::vector<std::string>{line(a, 1), line(b, 0), line(c, 0)}));
}

// Neither list of the line picker takes typing: what is typed on them sounds and goes nowhere,
// least of all into a list's search for a row, which would move its current row.
TEST_F(BillTransferViewTest, TypingOnTheLinePickersListsKeepsTheirCurrentRows) {
  SaveOrder({{"螺丝", "10", "2"}, {"螺母", "4", "1"}});
  SaveOrder({{"垫片", "3", "5"}});
  test::MessageBoxes boxes;
  CSelectDingDanDetailDlg lines(SourcePickRequest{.sourceTable = order_, .tableId = kReceipt},
                                false);
  test::ShowOnDesktop(lines);
  ASSERT_EQ(lines.m_grid->rowCount(), 2);
  ClickRow(*lines.m_grid, 1);
  ClickRow(*lines.m_grid, 0);
  ClickRow(*lines.m_grid, 1);
  ASSERT_GE(lines.m_lineGrid->rowCount(), 2);
  struct List {
    const char* name;
    QTableWidget* grid;
    int col;
  };
  for (const List& list : {List{"单据", lines.m_grid, 1}, List{"明细", lines.m_lineGrid, 2}}) {
    SCOPED_TRACE(list.name);
    ClickRow(*list.grid, 1, list.col);
    const auto current = [&list] {
      return std::pair(list.grid->currentRow(), list.grid->currentColumn());
    };
    const std::pair<int, int> clicked = current();
    // What the search for a row would find: the first row's text in the current column.
    const QString first = list.grid->item(0, std::max(0, clicked.second))->text().left(1);
    ASSERT_FALSE(first.isEmpty());
    for (const QString& typed : {first, QStringLiteral("x")}) {
      test::Type(typed);
      EXPECT_EQ(current(), clicked);
    }
  }
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
}

TEST_F(BillTransferViewTest, TheBillWindowTakesTheWholeBillDeleteFromTheMainView) {
  const int32_t order = SaveOrder({{"螺丝", "10", "2"}});
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  // 引入订单 from the window's menu: the order ticked in the picker and taken.
  ImportFirstOrder();
  ASSERT_EQ(dlg_->Model().DataRowCount(), 1) << ::testing::PrintToString(boxes_->Texts());
  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  ASSERT_EQ(boxes_->Texts().back(), "保存成功!");
  const int32_t receipt = text::LeadingInt(dlg_->m_editNumber->text().toStdString());
  EXPECT_EQ(dlg_->m_staticSource->text().toStdString(),
            "注：本张单据由 " + BillNumberText(order) + " 号订单转入");
  // A click on the note opens the card of the order.
  EXPECT_EQ(SourceCardTitle(), "采购订单 " + BillNumberText(order) + " 号 (已转完)");
  boxes_->Answer(QMessageBox::Ok);  // "您真的要删除此单据吗?"
  Command("删除整张");
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_billid = $1", {receipt}), 0);
  EXPECT_TRUE(dlg_->m_editNumber->text().isEmpty());
  EXPECT_DOUBLE_EQ(OpenOf(order, 9001), 10);
}

TEST_F(BillTransferTest, AConfirmedBillIsKeptFromDeletionAlsoAfterItIsLoadedAgain) {
  auto m = Open();
  Enter(*m, {{"螺丝", "2", "3"}});
  m->EnableEditing();
  Pick(*m, 0, "南方公司");
  Pick(*m, 1, "一号库");
  ASSERT_TRUE(m->OnSave());
  const int32_t bill = text::LeadingInt(m->bill.controls.number);
  messages_.Clear();
  m->OnConfirm();
  EXPECT_EQ(Read(), std::vector<std::string>{"信息: 确认成功!"});
  EXPECT_TRUE(m->bill.marks.allocated);
  EXPECT_FALSE(m->Head().Slots()[0].enabled);
  EXPECT_EQ(LogLines("执行确认 " + m->bill.controls.number + " 号采购入库单操作"), 1);

  // Another window loads it: the stored confirmation refuses the delete.
  auto other = Open();
  ASSERT_TRUE(other->LoadBill(bill));
  messages_.Clear();
  messages_.SetAnswer(ui::MessageResult::Ok);
  other->OnDeleteBill();
  EXPECT_EQ(Texts(), std::vector<std::string>{"此单据已分配,不能删除!"});
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_billid = $1", {bill}), 1);

  // Its confirmation withdrawn there, the bill is open to changes again.
  messages_.Clear();
  other->OnConfirm();
  EXPECT_EQ(Read(), std::vector<std::string>{"信息: 撤销确认成功!"});
  EXPECT_TRUE(other->Head().Slots()[0].enabled);
  EXPECT_EQ(Count("SELECT coalesce(l_stopDD, 0) FROM ta_14 WHERE l_billid = $1", {bill}), 0);
}

TEST_F(BillTransferTest, ADeliveryBillIsTakenAsDeliveredIntoANewBill) {
  constexpr int32_t kDelivery = 54;
  LocalBillSession session = LocalBillSession::FromApp();
  db::Recordset rights = client_.QueryAccountSet(
      "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {kDelivery});
  for (; !rights.IsEOF(); rights.MoveNext()) session.rightIds.push_back(rights.Fields(0).AsInt());
  auto delivery = Open(session, kDelivery);
  Enter(*delivery, {{"螺母", "7", "70"}});
  delivery->EnableEditing();
  ASSERT_TRUE(delivery->OnSave()) << ::testing::PrintToString(Texts());
  const int32_t sent = text::LeadingInt(delivery->bill.controls.number);
  session.editState = 0;

  auto m = Open(session, kReceipt);
  m->hooks.askDeliveryBill = [&](int32_t& number) {
    number = sent;
    return true;
  };
  messages_.Clear();
  m->OnImportDelivery();
  EXPECT_EQ(Texts(), std::vector<std::string>{"请新建单据!"});
  m->OnNew();
  m->OnImportDelivery();
  ASSERT_EQ(m->DataRowCount(), 1) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Cell(*m, 1, kProduct), "螺母");
  EXPECT_DOUBLE_EQ(std::strtod(Cell(*m, 1, kQuantity).c_str(), nullptr), 7);
  EXPECT_EQ(m->bill.links.bill, sent);
  EXPECT_EQ(m->Transfers().deliveryBill, 0);
  EXPECT_EQ(session.log.back(), "执行引入" + std::to_string(sent) + " 号销售发货单操作");
}

TEST_F(BillTransferTest, TheBillCardShowsAReceiptAndItsSourceOrderAndKeepsItsWidths) {
  const int32_t a = SaveOrder({{"螺丝", "10", "2"}});
  const int32_t b = SaveOrder({{"螺母", "4", "1"}, {"垫片", "3", "5"}});
  auto m = Open();
  m->OnNew();
  PickOrders(*m, {a, b});
  m->OnImportOrder();
  Pick(*m, 1, "一号库");
  ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
  const int32_t receipt = text::LeadingInt(m->bill.controls.number);

  BillCardModel card = ReceiptCard(receipt);
  card.softPath = client_.folder().string();
  card.ztId = 3;
  std::vector<int32_t> opened;
  std::string caption;
  card.showBillCard = [&](int32_t table, const std::string& name, const std::vector<int32_t>& bills,
                          int32_t shown) {
    EXPECT_EQ(table, order_);
    caption = name;
    opened = bills;
    opened.push_back(shown);
  };
  card.OnInitDialog();
  EXPECT_EQ(card.m_strTitle, "采购入库单 " + BillNumberText(receipt) + " 号");
  EXPECT_EQ(card.sheet.Rows(), 5);  // heading, three rows, totals
  EXPECT_EQ(card.sheet.Text(3, kProduct), "垫片");
  EXPECT_EQ(card.sheet.Text(4, kAmount), "39.00");  // 10 × 2 + 4 × 1 + 3 × 5
  EXPECT_EQ(card.headTexts[0], "");
  EXPECT_EQ(card.sourceNote, "注：本张单据由 " + BillNumberText(a) + "... 号订单转入");
  card.OnShowSource();
  EXPECT_EQ(caption, "采购订单");
  EXPECT_EQ(opened, (std::vector<int32_t>{a, b, a}));

  // The order card pages through both orders; the second is fully taken over.
  BillCardModel orders;
  orders.m_nTableID = order_;
  orders.m_strBillName = caption;
  orders.m_nListMode = 1;
  orders.m_BillIDs = {a, b};
  orders.m_nBillID = a;
  orders.OnInitDialog();
  EXPECT_EQ(orders.m_strTitle, "采购订单 " + BillNumberText(a) + " 号 (已转完)");
  EXPECT_EQ(orders.headTexts[0], "东方公司");
  orders.OnPrevious();
  EXPECT_EQ(orders.m_nListPos, 0);
  orders.OnNext();
  EXPECT_EQ(orders.sheet.Text(2, kProduct), "垫片");
  orders.OnNext();
  EXPECT_EQ(orders.m_nListPos, 1);

  // The widths the operator left are the next card's.
  ASSERT_TRUE(card.SaveColumnWidths({300, 600, 2000, 900}));
  BillCardModel next;
  next.m_nTableID = kReceipt;
  next.softPath = card.softPath;
  next.ztId = 3;
  next.BuildGrid();
  EXPECT_EQ(next.sheet.widths[2], 2000);
  EXPECT_EQ(next.sheet.widths[3], 900);
  EXPECT_TRUE(std::filesystem::exists(card.WidthFilePath()));
  EXPECT_EQ(std::filesystem::path(card.WidthFilePath()).filename(), "s3_14.z");

  CShowBillDlg dlg;
  dlg.m_model = card;
  test::ShowOnDesktop(dlg);
  dlg.Sync();
  EXPECT_EQ(dlg.m_title->text().toStdString(), card.m_strTitle);
  EXPECT_TRUE(dlg.m_sourceNote->isVisible());
  EXPECT_FALSE(dlg.m_btnNext->isVisible());
  test::GrabFitting(dlg, "CShowBillDlg");
}

TEST_F(BillTransferTest, TheCardJoinsEqualCaptionsAndKeepsEqualRowsApart) {
  // The price and amount have no group caption and show their captions in both heading rows.
  SetGroupCaptions();
  // The quantity centred, the second quantity to the left; the rest as delivered.
  std::vector<test::Field> body = this->ReceiptBody();
  ASSERT_EQ(body[1].id, kQuantityField);
  ASSERT_EQ(body[2].name, "辅数量");
  body[1].align = "居中";
  body[2].align = "居左";
  this->SendReceiptBody(body);
  auto m = Open();
  Enter(*m, {{"螺丝", "10", "2"}, {"螺丝", "10", "2"}, {"垫片", "3", "5"}});
  m->EnableEditing();
  Pick(*m, 0, "东方公司");
  Pick(*m, 1, "一号库");
  ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
  const int32_t receipt = text::LeadingInt(m->bill.controls.number);

  BillCardModel card = ReceiptCard(receipt);
  card.m_bTwoHeaderRows = true;
  card.OnInitDialog();
  // Group captions, captions, three rows, totals.
  ASSERT_EQ(card.sheet.Rows(), 6);
  // The product's name stands left, the amount's figure right.
  ASSERT_EQ(card.sheet.aligns[kProduct], 1);
  ASSERT_EQ(card.sheet.aligns[kAmount], 7);
  EXPECT_EQ(card.mergeRows, 2);
  EXPECT_EQ(card.mergeCols, (std::vector<bool>{false, true, true, true, true, true, true}));
  using Span = BillCardModel::Span;
  EXPECT_EQ(card.MergedCells(), (std::vector<Span>{{.row = 0, .col = 3, .cols = 2},
                                                   {.row = 0, .col = 1, .rows = 2},
                                                   {.row = 0, .col = kProduct, .rows = 2},
                                                   {.row = 0, .col = kPrice, .rows = 2},
                                                   {.row = 0, .col = kAmount, .rows = 2}}));
  // The odd rows carry their blanks on their alignment's side (a name left, a figure right):
  // equal neighbours differ, the totals come from the rows.
  EXPECT_EQ(card.sheet.Text(2, kProduct), "螺丝");
  EXPECT_EQ(card.sheet.Text(3, kProduct), "螺丝 ");
  EXPECT_EQ(card.sheet.Text(3, 1), " 2 ");
  EXPECT_EQ(card.sheet.Text(2, kQuantity), "10.00");
  EXPECT_EQ(card.sheet.Text(3, kQuantity), " 10.00");
  EXPECT_EQ(card.sheet.Text(2, kSecond), "");
  EXPECT_EQ(card.sheet.Text(3, kSecond), " ");
  EXPECT_EQ(card.sheet.Text(5, kAmount), " 55.00");
  EXPECT_EQ(card.sheet.Text(5, kProduct), "合    计 ");
  // Without them the two rows of 螺丝 would join.
  card.sheet.SetText(3, kProduct, "螺丝");
  EXPECT_EQ(card.MergedCells()[3], (Span{.row = 2, .col = kProduct, .rows = 2}));
  card.LoadBill(receipt);
  EXPECT_EQ(card.MergedCells().size(), 5u);

  // One heading row: only the marker column may join, and its blanks do not.
  BillCardModel plain = ReceiptCard(receipt);
  plain.OnInitDialog();
  EXPECT_EQ(plain.mergeRows, 0);
  EXPECT_EQ(plain.mergeCols, (std::vector<bool>{true, false, false, false, false, false, false}));
  EXPECT_EQ(plain.sheet.Text(2, kProduct), "螺丝");
  EXPECT_EQ(plain.sheet.Text(1, kProduct), "螺丝");
  EXPECT_TRUE(plain.MergedCells().empty());

  // The card draws what the model says.
  CShowBillDlg dlg;
  dlg.m_model = card;
  test::ShowOnDesktop(dlg);
  dlg.Sync();
  EXPECT_EQ(dlg.m_grid->columnSpan(0, 3), 2);
  EXPECT_EQ(dlg.m_grid->rowSpan(0, 1), 2);
  EXPECT_EQ(dlg.m_grid->rowSpan(0, kProduct), 2);
  EXPECT_EQ(dlg.m_grid->rowSpan(2, kProduct), 1);
  EXPECT_EQ(dlg.m_grid->item(3, kProduct)->text().toStdString(), "螺丝 ");
  EXPECT_EQ(test::InkSide(*dlg.m_grid->viewport(),
                          dlg.m_grid->visualItemRect(dlg.m_grid->item(3, kProduct))),
            test::Side::Left);
  EXPECT_EQ(dlg.m_grid->rowHeight(4), BillCardModel::kRowTwips / 15);
  // The marker follows the row clicked.
  ClickRow(*dlg.m_grid, 3, kQuantity);
  EXPECT_EQ(dlg.m_grid->item(3, 0)->text().toStdString(), "★");
  ClickRow(*dlg.m_grid, 4, kQuantity);
  EXPECT_EQ(dlg.m_grid->item(3, 0)->text().toStdString(), "");
  EXPECT_EQ(dlg.m_grid->item(4, 0)->text().toStdString(), "★");
  // A reader hears the marker column by the line it heads, the current one said to be so, and
  // the totals' as 合计.
  EXPECT_EQ(test::CellHeard(*dlg.m_grid, 3, 0), "第2行");
  EXPECT_EQ(test::CellHeard(*dlg.m_grid, 4, 0), "第3行，当前行");
  EXPECT_EQ(test::CellHeard(*dlg.m_grid, 5, 0), "合计");
  dlg.m_model.MarkCurrentRow(0);
  for (int r = 0; r < dlg.m_model.sheet.Rows(); ++r) EXPECT_EQ(dlg.m_model.sheet.Text(r, 0), "");
  test::GrabFitting(dlg, "CShowBillDlg_twoHeadingRows");
}

TEST_F(BillTransferTest, TheCardKeepsItsFirstThreeColumnsInPlaceWhileTheRestScrolls) {
  SetGroupCaptions();
  auto m = Open();
  Enter(*m, {{"螺丝", "10", "2"},
             {"螺丝", "10", "2"},
             {"垫片", "3", "5"},
             {"螺母", "4", "1"},
             {"螺丝", "1", "2"},
             {"垫片", "2", "5"},
             {"螺母", "6", "1"},
             {"螺丝", "7", "2"}});
  m->EnableEditing();
  Pick(*m, 0, "东方公司");
  Pick(*m, 1, "一号库");
  ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
  BillCardModel card = ReceiptCard(text::LeadingInt(m->bill.controls.number));
  card.m_bTwoHeaderRows = true;
  card.OnInitDialog();
  EXPECT_EQ(card.fixedCols, 3);
  // White from the first data row down to the total row, in columns 1 and 2 only.
  const int last = card.sheet.Rows() - 1;
  struct Case {
    int row, col;
    bool white;
  };
  for (const Case& c : {Case{1, 1, false}, Case{2, 0, false}, Case{2, 1, true}, Case{2, 2, true},
                        Case{2, 3, false}, Case{last, 2, true}, Case{last + 1, 2, false}})
    EXPECT_EQ(card.WhiteCell(c.row, c.col), c.white) << c.row << "," << c.col;

  CShowBillDlg dlg;
  dlg.m_model = card;
  test::ShowOnDesktop(dlg, {420, 330});
  dlg.Sync();
  ASSERT_TRUE(test::AwaitPostedCalls()) << "the card's deferred layout never ran";
  EXPECT_EQ(dlg.m_grid->item(2, 2)->background().color(), QColor(Qt::white));
  EXPECT_NE(dlg.m_grid->item(0, 2)->background().color(), QColor(Qt::white));
  // The frozen view covers exactly the first three columns, with the grid's row heights and
  // joined cells.
  QTableView& frozen = *dlg.m_frozen;
  ASSERT_TRUE(frozen.isVisible());
  int width = 0;
  for (int c = 0; c < 3; ++c) {
    EXPECT_FALSE(frozen.isColumnHidden(c));
    width += dlg.m_grid->columnWidth(c);
  }
  for (int c = 3; c < dlg.m_grid->columnCount(); ++c) EXPECT_TRUE(frozen.isColumnHidden(c));
  EXPECT_EQ(frozen.width(), width);
  EXPECT_EQ(frozen.rowHeight(3), dlg.m_grid->rowHeight(3));
  EXPECT_EQ(frozen.rowSpan(0, 1), 2);

  const QModelIndex product = dlg.m_grid->model()->index(3, kProduct);
  const QRect before = frozen.visualRect(product);
  const int amountBefore = dlg.m_grid->columnViewportPosition(kAmount);
  QScrollBar* sideways = dlg.m_grid->horizontalScrollBar();
  ASSERT_GT(sideways->maximum(), 0) << "the card must be too narrow for its columns";
  test::ScrollToEnd(*dlg.m_grid, Qt::Horizontal);
  test::AwaitInputHandled();
  EXPECT_LT(dlg.m_grid->columnViewportPosition(kAmount), amountBefore);
  EXPECT_EQ(frozen.visualRect(product), before);
  EXPECT_EQ(frozen.geometry().topLeft(),
            QPoint(dlg.m_grid->frameWidth(), dlg.m_grid->frameWidth()));
  EXPECT_EQ(frozen.model()->data(product).toString().toStdString(), card.sheet.Text(3, kProduct));
  // The totals pinned under the rows keep the same frozen columns: what is seen under each frozen
  // column there is the totals' cell of that column.
  const PinnedTotals* totals = PinnedTotals::Of(*dlg.m_grid);
  ASSERT_TRUE(totals && totals->isVisible());
  for (int c = 0; c < 3; ++c) {
    const QPoint at(
        frozen.viewport()->mapTo(&dlg, frozen.visualRect(product.siblingAtColumn(c)).center()).x(),
        totals->mapTo(&dlg, totals->rect().center()).y());
    QWidget* seen = dlg.childAt(at);
    auto* view = seen ? qobject_cast<QAbstractItemView*>(seen->parentWidget()) : nullptr;
    ASSERT_TRUE(view) << "column " << c;
    const QModelIndex cell = view->indexAt(seen->mapFrom(&dlg, at));
    EXPECT_EQ(cell.row(), totals->Row()) << "column " << c;
    EXPECT_EQ(cell.column(), c);
  }
  // A frozen cell clicked keeps the grid where the operator scrolled it.
  ClickRow(frozen, 4, 2);
  EXPECT_EQ(dlg.m_grid->currentRow(), 4);
  EXPECT_EQ(dlg.m_grid->currentColumn(), 2);
  EXPECT_EQ(sideways->value(), sideways->maximum());
  test::GrabFitting(dlg, "CShowBillDlg_scrolledSideways");
  // The first column after the frozen ones, reached from there by the arrow key, comes out from
  // under them.
  test::Press(Qt::Key_Right);
  EXPECT_EQ(dlg.m_grid->currentColumn(), 3);
  EXPECT_EQ(dlg.m_grid->columnViewportPosition(3), width);

  // Up and down, both views move together.
  QScrollBar* down = dlg.m_grid->verticalScrollBar();
  ASSERT_GT(down->maximum(), 0) << "the card must be too low for its rows";
  test::ScrollToEnd(*dlg.m_grid, Qt::Vertical);
  EXPECT_EQ(frozen.verticalScrollBar()->value(), down->maximum());
  EXPECT_EQ(frozen.visualRect(product).top(), dlg.m_grid->visualRect(product).top());
}

// A right click anywhere on the grid of a bill taken from an order offers the bill's menu: a row
// whose cell has no editor, a cell whose editor is open (a typed figure, a product's list), the
// totals row, also while a row's editor is open, and the grid below its rows. Each time the menu
// is left by Escape and the editor keeps what was typed.
TEST_F(BillTransferViewTest, ARightClickAnywhereOnTheBillsGridOffersTheBillsMenu) {
  SaveOrder({{"螺丝", "10", "2"}});
  ASSERT_TRUE(OpenWindow());
  QMenu* billMenu = desk_->View().ContextMenu[dlg_->ContextPopup() - 1];
  Tool("新建");
  // The new bill's first product cell is open with its list.
  ASSERT_TRUE(dlg_->m_cellCombo->isVisible());
  struct Place {
    const char* what;
    int openRow, openCol;  // a cell clicked first (its editor opens), 0 for none
    int row, col;          // where the right click goes; row -1: the grid below its rows
  };
  const Place plain[] = {{"the product list open on a new bill", 0, 0, 1, kProduct}};
  const Place taken[] = {
      {"a product cell taken from the order", 0, 0, 1, kProduct},
      {"an open quantity cell", 1, kQuantity, 1, kQuantity},
      {"an open price cell", 1, kPrice, 1, kPrice},
      {"the totals row", 0, 0, 2, kQuantity},
      {"the totals row while a cell is open", 1, kQuantity, 2, kAmount},
      {"below the rows", 0, 0, -1, kProduct},
  };
  auto rightClickAt = [&](const Place& place) {
    SCOPED_TRACE(place.what);
    if (place.openRow) {
      ClickCell(place.openRow, place.openCol);
      ASSERT_TRUE(dlg_->m_cellEdit->isVisible());
      test::Type("7");
    }
    if (place.row < 0) {
      // Under the last line (the totals after it stand pinned apart).
      const QTableView& grid = *dlg_->m_Grid;
      const int last = grid.model()->rowCount() - 2;
      const int bottom = grid.rowViewportPosition(last) + grid.rowHeight(last);
      ASSERT_LT(bottom + 30, grid.viewport()->height());
      test::RightClick(dlg_->m_Grid->viewport(), {grid.viewport()->width() / 2, bottom + 30});
    } else if (place.row == dlg_->m_Grid->Rows() - 1) {
      // The totals are clicked where they stand, pinned under the rows.
      test::RightClickTotals(*dlg_->m_Grid, place.col);
    } else {
      test::RightClickCell(*dlg_->m_Grid, place.row, place.col);
    }
    QMenu* shown = test::OpenMenu();
    EXPECT_EQ(shown, billMenu) << (shown ? shown->title().toStdString() : "no menu");
    if (shown) test::Press(Qt::Key_Escape);
    EXPECT_FALSE(test::OpenMenu());
    if (place.openRow && place.row == place.openRow) {
      EXPECT_TRUE(dlg_->m_cellEdit->isVisible());
      EXPECT_EQ(dlg_->m_cellEdit->text().toStdString(), "7");
    }
  };
  for (const Place& place : plain) rightClickAt(place);
  ImportFirstOrder();
  ASSERT_EQ(dlg_->Model().DataRowCount(), 1) << ::testing::PrintToString(boxes_->Texts());
  for (const Place& place : taken) rightClickAt(place);
  test::GrabScreen(*dlg_, "bill14_fromOrder_menu");
}

}  // namespace
}  // namespace koval::client
