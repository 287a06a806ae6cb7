// Rows, deleting a whole bill, and audit on the delivered purchase receipt; a failed audit or
// delete says so and leaves the bill on screen.
#include "common/serverframe/MethodFrame.h"
#include "tests/client/bill/BillModelFixture.h"
#include "tests/support/TableHold.h"

namespace koval::client {
namespace {

TEST_F(BillModelTest, RowsAreAppendedInsertedAndDeletedWithTheirNumbersAndTotals) {
  auto m = Open();
  Enter(*m, {{"螺丝", "1", "1"}, {"螺母", "2", "1"}, {"垫片", "3", "1"}});
  EXPECT_EQ(Cell(*m, 4, kQuantity), "6.00");
  m->SetGridCell(1, kQuantity);
  m->OnInsertRow();
  EXPECT_EQ(m->Sheet().Rows(), 6);
  EXPECT_EQ(Cell(*m, 1, kProduct), "");
  EXPECT_EQ(Cell(*m, 2, kProduct), "螺丝");
  EXPECT_EQ(Cell(*m, 4, 1), "4");
  EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, 2), 9001);  // ids follow their rows
  EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, 1), 0);
  // Deleting a middle row renumbers the rows below it and recomputes the totals.
  m->SetGridCell(3, kQuantity);
  m->OnDelete();
  EXPECT_EQ(m->Sheet().Rows(), 5);
  EXPECT_EQ(Cell(*m, 3, kProduct), "垫片");
  EXPECT_EQ(Cell(*m, 3, 1), "3");
  EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, 3), 9003);
  EXPECT_EQ(Cell(*m, 4, kQuantity), "4.00");
  EXPECT_EQ(theApp.EditState, 1);
}

TEST_F(BillModelTest, DeletingTheOnlyRowOfANewBillAsksNothingAndOfASavedBillDeletesIt) {
  auto m = Open();
  Enter(*m, {{"螺丝", "1", "1"}});
  messages_.Clear();
  m->SetGridCell(1, kQuantity);
  m->OnDelete();
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_TRUE(m->bill.controls.number.empty());
  EXPECT_EQ(theApp.EditState, 0);

  Enter(*m, {{"螺丝", "1", "1"}});
  ASSERT_TRUE(m->OnSave());
  m->SetGridCell(1, kQuantity);
  messages_.SetAnswer(ui::MessageResult::Ok);
  messages_.Clear();
  m->OnDelete();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"删除最后一条将删除此单!"}))
      << ::testing::PrintToString(Texts());
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_15"), 0);
  EXPECT_TRUE(m->bill.controls.number.empty());
  EXPECT_EQ(m->DataRowCount(), 0);
  EXPECT_FALSE(m->Head().Slots()[0].enabled);
  EXPECT_EQ(LogLines("执行删除 0001 号采购入库单操作"), 1);
}

TEST_F(BillModelTest, ASavedBillIsAuditedByAnotherOperatorUnauditedByItsAuditorAndDeleted) {
  {
    auto m = Open();
    Enter(*m, {{"螺丝", "1", "5"}});
    ASSERT_TRUE(m->OnSave());
    // The clerk cannot audit what the clerk entered.
    messages_.Clear();
    m->OnAudit();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"审核和录入不能为同一个人!"}));
    EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_Aid = 1"), 0);
  }
  LogIn(auditor_);
  auto m = Open();
  ASSERT_TRUE(m->LoadBill(1));
  messages_.Clear();
  m->OnAudit();
  EXPECT_EQ(Read(), (std::vector<std::string>{"信息: 审核成功!"}));
  EXPECT_EQ(m->bill.audited, 1);
  EXPECT_TRUE(m->bill.marks.audited);
  EXPECT_EQ(m->bill.controls.auditor, "李四");
  EXPECT_FALSE(m->Head().Slots()[0].enabled);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_Aid = 1 AND l_aidmen = '李四'"), 1);
  EXPECT_EQ(LogLines("执行审核 0001 号采购入库单操作"), 1);
  // An audited bill takes no rows and no deletion.
  messages_.Clear();
  m->OnAdd();
  m->SetGridCell(1, kQuantity);
  m->OnDelete();
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"此单据已经审核,不能增加记录!", "此单据已经审核,不能删除!"}));

  // Only the auditor takes the audit back.
  LogIn(clerk_);
  auto clerk = Open();
  ASSERT_TRUE(clerk->LoadBill(1));
  messages_.Clear();
  clerk->OnAudit();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"只有审核人才能进行反审核!"}));
  LogIn(auditor_);
  messages_.SetAnswer(ui::MessageResult::Ok);
  messages_.Clear();
  m->OnAudit();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"真的取消审核吗?"}));
  EXPECT_EQ(m->bill.audited, 0);
  EXPECT_FALSE(m->bill.marks.audited);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE coalesce(l_Aid, 0) = 0"), 1);
  EXPECT_EQ(LogLines("执行取消审核 0001 号采购入库单操作"), 1);

  // Back with its clerk, the bill can be deleted again.
  LogIn(clerk_);
  ASSERT_TRUE(clerk->LoadBill(1));
  clerk->SetGridCell(1, kQuantity);
  messages_.Clear();
  clerk->OnDelete();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"删除最后一条将删除此单!"}));
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 0);
}

TEST_F(BillModelTest, AnAuditOrDeleteThatFailsSaysSoAndLeavesTheBillOnScreen) {
  {
    auto m = Open();
    Enter(*m, {{"螺丝", "1", "5"}});
    ASSERT_TRUE(m->OnSave());
  }
  LogIn(auditor_);
  auto m = Open();
  ASSERT_TRUE(m->LoadBill(1));
  // Rows another workstation holds are no network fault: the operator reads once that the bill
  // is in use elsewhere, and the database's own words are in the server log.
  messages_.Clear();
  {
    // Another workstation holds the bill's head row.
    const test::TableHold hold(client_.accountSet().name(), "ta_14", "true");
    EXPECT_EQ(m->SetAudited(), 0);
  }
  EXPECT_EQ(Texts(), std::vector<std::string>{server::kInUseElsewhere});
  EXPECT_NE(client_.workstation().install().ServerLog().find("lock timeout"), std::string::npos);
  EXPECT_FALSE(m->bill.marks.audited);
  // The audit itself is the call that meets the dropped network.
  const int64_t before = m->ServerCalls();
  DropConnections();
  messages_.Clear();
  EXPECT_EQ(m->SetAudited(), 0);
  Reconnect();
  EXPECT_GT(m->ServerCalls(), before);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"网络异常,请稍后重试!"}));
  EXPECT_FALSE(m->bill.marks.audited);
  EXPECT_TRUE(m->bill.controls.auditor.empty());
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_Aid = 1"), 0);

  LogIn(clerk_);
  auto clerk = Open();
  ASSERT_TRUE(clerk->LoadBill(1));
  clerk->SetGridCell(1, kQuantity);
  auto recorder = ui::SetMessageHandler([this](const ui::Message& message) {
    if (message.text == "删除最后一条将删除此单!") DropConnections();
    return ui::MessageResult::Ok;
  });
  clerk->OnDelete();
  Reconnect();
  ui::SetMessageHandler(recorder);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 1);
  EXPECT_EQ(clerk->bill.controls.number, "0001");
  EXPECT_EQ(Cell(*clerk, 1, kProduct), "螺丝");
  EXPECT_EQ(LogLines("执行删除 0001 号采购入库单操作"), 0);
}

TEST_F(BillModelTest, AnAuditMadeElsewhereIsSeenBeforeARowCommand) {
  auto m = Open();
  Enter(*m, {{"螺丝", "1", "5"}});
  ASSERT_TRUE(m->OnSave());
  client_.QueryAccountSet("UPDATE ta_14 SET l_Aid = 1, l_aidmen = '李四'");
  messages_.Clear();
  m->OnAdd();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"此单据已经审核,不能增加记录!"}));
  EXPECT_EQ(m->bill.controls.auditor, "李四");
  EXPECT_TRUE(m->bill.marks.audited);
}

TEST_F(BillModelTest, ASettledMonthKeepsItsBillsFromDeletion) {
  auto m = Open();
  Enter(*m, {{"螺丝", "1", "5"}});
  ASSERT_TRUE(m->OnSave());
  const QDate date = m->bill.date;
  client_.QueryAccountSet("INSERT INTO ta_MonthSettle (l_Year, l_Month, l_tag) VALUES ($1, $2, 1)",
                          {date.year(), date.month()});
  m->SetGridCell(1, kQuantity);
  messages_.SetAnswer(ui::MessageResult::Ok);
  messages_.Clear();
  m->OnDelete();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"本月已经结账!"}));
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 1);
}

}  // namespace
}  // namespace koval::client
