// The bill window's model on the delivered account set, as an operator drives the window: a
// purchase receipt entered cell by cell, saved, loaded back, paged through; the save's refusals;
// failures of the middle tier, which never lose the bill on screen; two workstations numbering
// new bills at once.
#include <thread>

#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

// What a bill shows: every text of its grid, its lookup ids and its head.
struct Shown {
  friend void PrintTo(const Shown& s, std::ostream* out) {
    *out << ::testing::PrintToString(s.rows) << ::testing::PrintToString(s.productIds)
         << ::testing::PrintToString(s.head) << ::testing::PrintToString(s.headIds) << s.number
         << " " << s.recorder << " " << s.date;
  }
  std::vector<std::vector<std::string>> rows;
  std::vector<int32_t> productIds;
  std::vector<std::string> head;
  std::vector<int32_t> headIds;
  std::string number, recorder, date;

  bool operator==(const Shown&) const = default;
};

Shown ShownBy(BillWindowModel& m) {
  Shown shown;
  for (int r = 1; r < m.Sheet().Rows(); ++r) {
    std::vector<std::string> row;
    for (int c = 1; c < m.Sheet().Cols(); ++c) row.emplace_back(text::Trim(m.Cell(r, c)));
    shown.rows.push_back(row);
    shown.productIds.push_back(m.bill.lookupIds.IdAt(2, r));
  }
  for (int k = 0; k < 3; ++k) {
    shown.head.push_back(m.Head().Slots()[k].text);
    shown.headIds.push_back(m.Head().Ids()[k]);
  }
  shown.number = m.bill.controls.number;
  shown.recorder = m.bill.controls.recorder;
  shown.date = m.bill.date.toString("yyyy-MM-dd").toStdString();
  return shown;
}

TEST_F(BillModelTest, OpeningBuildsTheReceiptFromItsDefinitions) {
  auto m = Open();
  EXPECT_EQ(m->bill.type.name, "采购入库单");
  ASSERT_EQ(m->Sheet().Cols(), 7);
  EXPECT_EQ(m->Sheet().Rows(), 2);
  const std::vector<std::string> captions{"序号", "产品", "数量", "辅数量", "单价", "金额"};
  for (int c = 1; c < 7; ++c) EXPECT_EQ(m->Cell(0, c), captions[c - 1]);
  EXPECT_EQ(m->Cell(1, 2), "合    计");
  EXPECT_EQ(m->bill.Formulas().formulas[4], "[5]=[2]*[4]");
  ASSERT_EQ(m->Head().Fields().size(), 3u);
  EXPECT_EQ(m->Head().Slots()[0].label, "供应商:");
  EXPECT_FALSE(m->Head().Slots()[0].isEdit);
  ASSERT_EQ(m->Head().Slots()[0].items.size(), 2u);
  EXPECT_EQ(m->Head().Slots()[0].items[1].text, "南方公司");
  EXPECT_EQ(m->Head().Slots()[1].label, "仓库:");
  EXPECT_FALSE(m->Head().Slots()[3].made);
  EXPECT_EQ(m->Head().SecondRowFields(), 0);
  // The receipt defines every fine right of a bill; the clerk holds them.
  for (int32_t right :
       {m->Rights().create, m->Rights().modify, m->Rights().audit, m->Rights().unaudit})
    EXPECT_GT(right, 0);
  EXPECT_FALSE(m->Head().Slots()[0].enabled);  // locked until a bill is new or loaded
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillModelTest, AReceiptIsEnteredCellByCellSavedAndLoadedBackAsItWas) {
  auto m = Open();
  m->OnNew();
  EXPECT_EQ(theApp.EditState, 1);
  EXPECT_EQ(m->bill.controls.number, "0001");
  EXPECT_EQ(m->bill.controls.recorder, "王五");
  Choose(*m, 1, kProduct, "螺丝");  // from the list
  Type(*m, 1, kQuantity, "3");
  Type(*m, 1, kPrice, "1250.5");
  EXPECT_EQ(Cell(*m, 1, kAmount), "3,751.50");
  m->OnAdd();
  TypeCode(*m, 2, "b0");  // by its code, in another letter case
  EXPECT_EQ(Cell(*m, 2, kProduct), "垫片");
  Type(*m, 2, kQuantity, "2");
  Type(*m, 2, kSecond, "1");
  Type(*m, 2, kPrice, "10");
  EXPECT_EQ(Cell(*m, 1, 1), "1");
  EXPECT_EQ(Cell(*m, 2, 1), "2");
  EXPECT_EQ(Cell(*m, 2, kAmount), "20.00");
  EXPECT_EQ(Cell(*m, 3, kQuantity), "5.00");
  EXPECT_EQ(Cell(*m, 3, kAmount), "3,771.50");
  EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, 1), 9001);
  EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, 2), 9003);
  m->EnableEditing();
  Pick(*m, 0, "南方公司");
  Pick(*m, 1, "一号库");
  EXPECT_EQ(theApp.EditState, 1);

  messages_.Clear();
  EXPECT_TRUE(m->OnSave());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"真的保存这张单据吗?", "保存成功!"}));
  EXPECT_EQ(m->bill.controls.number, "0001");
  EXPECT_EQ(theApp.EditState, 0);
  EXPECT_EQ(m->bill.isNew, 0);
  EXPECT_EQ(LogLines("执行保存 0001 号采购入库单操作"), 1);
  db::Recordset head =
      client_.QueryAccountSet("SELECT l_billid, l_recordmen, ll_1, ll_2, ll_13 FROM ta_14");
  ASSERT_FALSE(head.IsEOF());
  EXPECT_EQ(head.Fields(0).AsInt(), 1);
  EXPECT_EQ(head.Fields(1).AsText(), "王五");
  EXPECT_EQ(head.Fields(2).AsInt(), 702);
  EXPECT_EQ(head.Fields(3).AsInt(), 721);
  EXPECT_EQ(head.Fields(4).AsInt(), 0);
  db::Recordset body =
      client_.QueryAccountSet("SELECT l_88, l_72, l_3017, l_2017 FROM ta_15 ORDER BY l_id");
  ASSERT_FALSE(body.IsEOF());
  EXPECT_EQ(body.Fields(0).AsInt(), 9001);
  EXPECT_DOUBLE_EQ(body.Fields(1).AsDouble(), 3);
  EXPECT_DOUBLE_EQ(body.Fields(2).AsDouble(), 1250.5);
  EXPECT_DOUBLE_EQ(body.Fields(3).AsDouble(), 3751.5);
  body.MoveNext();
  ASSERT_FALSE(body.IsEOF());
  EXPECT_EQ(body.Fields(0).AsInt(), 9003);

  // Another window of the type shows the stored bill as it was entered.
  const Shown entered = ShownBy(*m);
  auto again = Open();
  ASSERT_TRUE(again->LoadBill(1));
  EXPECT_EQ(ShownBy(*again), entered);
  EXPECT_TRUE(again->Head().Slots()[0].enabled);

  // Saved again unchanged, the stored bill is overwritten after the question, not doubled.
  messages_.Clear();
  EXPECT_TRUE(again->OnSave());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"此号单已存在真的覆盖吗?", "保存成功!"}));
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_15"), 2);
}

TEST_F(BillModelTest, ANewBillTakesTheNextFreeNumberWhenItsOwnWasTakenMeanwhile) {
  auto m = Open();
  Enter(*m, {{"螺丝", "2", "2"}});
  EXPECT_EQ(m->bill.controls.number, "0001");
  // Another workstation saves bill 1 meanwhile.
  client_.QueryAccountSet(
      "INSERT INTO ta_14 (l_billid, l_date, l_recordmen) VALUES (1, now(), '赵六')");
  messages_.Clear();
  EXPECT_TRUE(m->OnSave());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"保存成功!"}));
  EXPECT_EQ(m->bill.controls.number, "0002");
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_billid = 2 AND l_recordmen = '王五'"), 1);
}

TEST_F(BillModelTest, TwoWindowsSavingNewBillsAtOnceGetDifferentNumbers) {
  LocalBillSession first = LocalBillSession::FromApp(), second = LocalBillSession::FromApp();
  auto a = Open(first), b = Open(second);
  Enter(*a, {{"螺丝", "1", "1"}});
  Enter(*b, {{"螺母", "2", "2"}});
  // Both show the same next number: it is only a proposal.
  EXPECT_EQ(a->bill.controls.number, "0001");
  EXPECT_EQ(b->bill.controls.number, "0001");
  bool savedA = false, savedB = false;
  std::thread saveA([&] { savedA = a->SaveBill(); });
  std::thread saveB([&] { savedB = b->SaveBill(); });
  saveA.join();
  saveB.join();
  ASSERT_TRUE(savedA && savedB);
  EXPECT_NE(a->bill.controls.number, b->bill.controls.number);
  EXPECT_EQ(Count("SELECT count(DISTINCT l_billid) FROM ta_14"), 2);
  for (auto* m : {a.get(), b.get()})
    EXPECT_EQ(Count("SELECT count(*) FROM ta_15 WHERE l_billid = $1",
                    {text::LeadingInt(m->bill.controls.number)}),
              1);
  EXPECT_EQ(first.editState, 0);
  EXPECT_EQ(second.editState, 0);
}

TEST_F(BillModelTest, AFailedSaveSaysSoAndKeepsTheBillAndItsEditState) {
  auto m = Open();
  Enter(*m, {{"螺丝", "3", "4"}});
  const Shown entered = ShownBy(*m);
  // The network drops while the operator confirms the save.
  std::vector<std::string> told;
  auto recorder = ui::SetMessageHandler([&](const ui::Message& message) {
    told.push_back(message.text);
    if (message.text == "真的保存这张单据吗?") DropConnections();
    return ui::MessageResult::Yes;
  });
  const bool saved = m->OnSave();
  Reconnect();
  ui::SetMessageHandler(recorder);
  EXPECT_FALSE(saved);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), "网络异常,请稍后重试!");
  EXPECT_EQ(ShownBy(*m), entered);
  EXPECT_EQ(theApp.EditState, 1);
  EXPECT_EQ(m->bill.isNew, 1);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 0);
  EXPECT_EQ(LogLines("执行保存 0001 号采购入库单操作"), 0);
  // The next try stores it, once.
  messages_.Clear();
  EXPECT_TRUE(m->OnSave());
  EXPECT_TRUE(Told("保存成功!"));
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 1);
}

TEST_F(BillModelTest, TheSaveRefusesWhatCannotBeStored) {
  auto m = Open();
  messages_.Clear();
  EXPECT_FALSE(m->OnSave());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"请新建单据!"}));

  Enter(*m, {{"螺丝", "1", "1"}});
  const QDate date = m->bill.date;
  client_.QueryAccountSet("INSERT INTO ta_MonthSettle (l_Year, l_Month, l_tag) VALUES ($1, $2, 1)",
                          {date.year(), date.month()});
  messages_.Clear();
  EXPECT_FALSE(m->OnSave());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"该月已经结账,不能保存单据!"}));
  client_.QueryAccountSet("DELETE FROM ta_MonthSettle");

  messages_.SetAnswer(ui::MessageResult::No);
  messages_.Clear();
  EXPECT_FALSE(m->OnSave());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"真的保存这张单据吗?"}));
  EXPECT_EQ(theApp.EditState, 1);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 0);

  // Typed values of the wrong form are refused and the cell keeps its text.
  messages_.Clear();
  Type(*m, 1, kQuantity, "abc");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"数据格式错误!"}));
  EXPECT_EQ(Cell(*m, 1, kQuantity), "1.00");
  // So are figures too large to be added up at month end.
  const std::string price = Cell(*m, 1, kPrice);
  messages_.Clear();
  Type(*m, 1, kPrice, "9" + std::string(307, '0'));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"数值超出范围,整数部分最多12位!"}));
  EXPECT_EQ(Cell(*m, 1, kPrice), price);
}

// A row whose product was never chosen would be stored as a line of nothing: the save names it.
// A receipt of empty rows has nothing to store.
TEST_F(BillModelTest, TheSaveRefusesRowsWithoutTheirProduct) {
  struct Case {
    std::vector<std::vector<std::string>> lines;  // product (empty: none), quantity, price
    std::string refusal;
  } cases[] = {
      {{{"", "", ""}}, "没有要保存的记录!"},
      {{{"", "2", "3"}, {"", "", ""}}, "没有要保存的记录!"},
      {{{"螺丝", "2", "3"}, {"", "5", "1"}}, "第2行的产品不允许为空,不能保存!"},
      {{{"", "5", "1"}, {"垫片", "2", "3"}}, "第1行的产品不允许为空,不能保存!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    auto m = Open();
    m->OnNew();
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const int row = m->FirstDataRow() + static_cast<int>(i);
      if (i > 0) m->OnAdd();
      if (!c.lines[i][0].empty()) Choose(*m, row, kProduct, c.lines[i][0]);
      if (!c.lines[i][1].empty()) Type(*m, row, kQuantity, c.lines[i][1]);
      if (!c.lines[i][2].empty()) Type(*m, row, kPrice, c.lines[i][2]);
    }
    messages_.Clear();
    EXPECT_FALSE(m->OnSave());
    EXPECT_EQ(Texts(), std::vector<std::string>{c.refusal});
    theApp.EditState = 0;
  }
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 0);
}

// A key that moves nowhere leaves the open cell as it is; what the cell editor starts with is its
// value, without the blanks odd rows carry; what is typed into a cell is kept when a row is added.
TEST_F(BillModelTest, TheCellEditorKeepsWhatIsTypedUntilTheCellIsLeft) {
  auto m = Open();
  m->OnNew();
  Choose(*m, 1, kProduct, "螺丝");
  // The name stands left: its row's blank follows it.
  ASSERT_EQ(m->Cell(1, kProduct), "螺丝 ");
  m->SetGridCell(1, kQuantity);
  m->SetGridCell(1, kProduct);
  ASSERT_EQ(m->CellEntry().editor.kind, CellEditor::Kind::Combo);
  EXPECT_EQ(m->CellEntry().editor.text, "螺丝");
  m->CellEntry().editor.text = "B";
  m->OnKeyDown(GridKey::Other);
  EXPECT_EQ(m->CellEntry().editor.kind, CellEditor::Kind::Combo);
  EXPECT_EQ(m->CellEntry().editor.text, "B");
  EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, 1), 9001);

  m->SetGridCell(1, kQuantity);
  ASSERT_EQ(m->CellEntry().editor.kind, CellEditor::Kind::Edit);
  EXPECT_EQ(m->CellEntry().editor.text, "");
  m->CellEntry().editor.text = "4";
  m->OnAdd();
  EXPECT_EQ(Cell(*m, 1, kQuantity), "4.00");
  m->SetGridCell(1, kPrice);
  m->CellEntry().editor.text = "2";
  m->OnInsertRow();
  EXPECT_EQ(Cell(*m, 2, kPrice), "2.00");
}

TEST_F(BillModelTest, AnOperatorWithoutTheRightsIsRefusedAndUnreadRightsRefuseToo) {
  LogIn(bystander_);
  auto m = Open();
  messages_.Clear();
  m->OnNew();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"您没有操作此功能的权限!"}));
  EXPECT_TRUE(m->bill.controls.number.empty());
  // A window whose rights were never read refuses even where the module defines none.
  LogIn(clerk_);
  BillWindowModel unread(app_);
  unread.SetModule(kReceipt, "", "", 0);
  EXPECT_FALSE(unread.Rules().FineRightCheck(unread.Rights().create));
  EXPECT_TRUE(unread.Rules().FineRightCheck(0));
}

TEST_F(BillModelTest, ANewBillAsksAboutPendingWork) {
  auto m = Open();
  Enter(*m, {{"螺丝", "1", "1"}});
  messages_.SetAnswer(ui::MessageResult::Cancel);
  messages_.Clear();
  m->OnNew();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"您正在增加单据,是否保存?"}));
  EXPECT_EQ(Cell(*m, 1, kProduct), "螺丝");
  messages_.SetAnswer(ui::MessageResult::No);
  m->OnNew();
  EXPECT_EQ(Cell(*m, 1, kProduct), "");
  EXPECT_EQ(m->Sheet().Rows(), 3);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 0);
}

TEST_F(BillModelTest, ABillOfFiveHundredRowsLoadsEditsAndSaves) {
  auto m = Open();
  Enter(*m, {{"螺丝", "1", "2"}});
  for (int i = 1; i < 500; ++i) m->OnAdd();
  for (int r = 2; r <= 500; ++r) {
    m->SetCell(r, kProduct, "螺母");
    m->SetLookupId(r, kProduct, 9002, 1);
    m->SetCell(r, kQuantity, "1");
    m->SetCell(r, kPrice, "2");
    m->EvaluateRowFormulas(r, kQuantity);
  }
  m->SumColumn(kQuantity);
  ASSERT_TRUE(m->OnSave());
  auto loaded = Open();
  ASSERT_TRUE(loaded->LoadBill(1));
  EXPECT_EQ(loaded->DataRowCount(), 500);
  EXPECT_EQ(Cell(*loaded, 501, kQuantity), "500.00");
  EXPECT_EQ(Cell(*loaded, 501, kAmount), "1,000.00");
  Type(*loaded, 250, kQuantity, "3");
  EXPECT_EQ(Cell(*loaded, 250, kAmount), "6.00");
  EXPECT_EQ(Cell(*loaded, 501, kAmount), "1,004.00");
  EXPECT_EQ(theApp.EditState, 3);
  ASSERT_TRUE(loaded->OnSave());
  EXPECT_DOUBLE_EQ(client_.QueryAccountSet("SELECT sum(l_2017) FROM ta_15").Fields(0).AsDouble(),
                   1004);
}

}  // namespace
}  // namespace koval::client
