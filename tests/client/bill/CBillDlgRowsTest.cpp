// Rows of a bill, deleting a whole bill, and auditing.
#include <QLabel>

#include "tests/client/bill/BillWindowFixture.h"

namespace koval::client {
namespace {

// Drives the bill window through its command handlers and checks what each leaves in the grid, the
// message boxes and the account database. Each test opens a window and enters rows, and saves
// first where the command must meet a stored bill. messages_ supplies the answers and records the
// texts, so it is cleared just before a command whose texts are compared. Heads are stored in the
// table numbered bill_, their rows in the one numbered bill_ + 1.
TEST_F(BillWindowTest, RowsAreAppendedInsertedAndDeletedWithTheirNumbersAndTotals) {
  auto dlg = Open();
  // Row 0 is the header, rows 1 to 3 hold the data and row 4 the totals: 1 + 2 + 3 = 6.00.
  Enter(*dlg, {{"箱", "1", "10"}, {"个", "2", "10"}, {"箱", "3", "10"}});
  EXPECT_EQ(Cell(*dlg, 4, kQuantity), "6.00");
  // Inserting above the first row moves every row and the totals down.
  dlg->SetGridCell(1, kQuantity);
  dlg->OnInsertRow();
  EXPECT_EQ(dlg->m_Grid->Rows(), 6);
  EXPECT_EQ(Cell(*dlg, 1, kQuantity), "");
  EXPECT_EQ(Cell(*dlg, 2, kQuantity), "1.00");
  EXPECT_EQ(Cell(*dlg, 4, kQuantity), "3.00");
  EXPECT_EQ(Cell(*dlg, 4, 1), "4");
  EXPECT_EQ(Cell(*dlg, 5, kQuantity), "6.00");
  // The ids moved with their rows.
  EXPECT_EQ(dlg->m_lookupIds.IdAt(kUnit, 1), 0);
  EXPECT_EQ(dlg->m_lookupIds.IdAt(kUnit, 3), 1);
  // Deleting a middle row renumbers the rows below it and totals again.
  dlg->SetGridCell(3, kQuantity);
  dlg->OnDelete();
  EXPECT_EQ(dlg->m_Grid->Rows(), 5);
  EXPECT_EQ(Cell(*dlg, 3, kQuantity), "3.00");
  EXPECT_EQ(Cell(*dlg, 3, 1), "3");
  // The deleted row held 2.00, so the total falls from 6.00 to 1 + 3 = 4.00.
  EXPECT_EQ(Cell(*dlg, 4, kQuantity), "4.00");
  EXPECT_EQ(dlg->m_lookupIds.IdAt(kUnit, 3), 2);
  // Deleting the last data row selects the row above it.
  dlg->SetGridCell(3, kQuantity);
  dlg->OnDelete();
  EXPECT_EQ(dlg->GridRow(), 2);
  EXPECT_EQ(Cell(*dlg, 3, kQuantity), "1.00");
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillWindowTest, WithTwoHeaderRowsTheBillStartsAtGridRowTwo) {
  theApp.TwoHeaderRows = 1;
  auto dlg = Open();
  EXPECT_EQ(dlg->m_Grid->FixedRows(), 2);
  // Two header rows and the totals row; there is no data row until one is entered.
  EXPECT_EQ(dlg->m_Grid->Rows(), 3);
  EXPECT_EQ(Cell(*dlg, 1, 1), "序号");
  EXPECT_EQ(Cell(*dlg, 1, kAmount), "金额");
  Enter(*dlg, {{"箱", "1", "10"}, {"个", "2", "10"}});
  EXPECT_EQ(Cell(*dlg, 2, 1), "1");
  EXPECT_EQ(Cell(*dlg, 3, 1), "2");
  EXPECT_EQ(Cell(*dlg, 4, kAmount), "30.00");
  EXPECT_EQ(dlg->m_lookupIds.IdAt(kUnit, 2), 2);
  // Every commit pads the odd rows: equal neighbours stay apart in the merged header layout.
  EXPECT_EQ(dlg->Cell(3, kUnit), "个 ");
  EXPECT_EQ(dlg->Cell(2, kUnit), "箱");
  ASSERT_TRUE(dlg->OnSave());
  EXPECT_EQ(client_.QueryAccountSet("SELECT count(*) FROM ta_" + std::to_string(bill_ + 1))
                .Fields(0)
                .AsInt(),
            2);
  auto again = Open();
  again->LoadBill(1);
  EXPECT_EQ(again->m_Grid->Rows(), 5);
  EXPECT_EQ(Cell(*again, 2, kUnit), "箱");
  EXPECT_EQ(Cell(*again, 3, 1), "2");
  EXPECT_EQ(again->m_lookupIds.IdAt(kUnit, 3), 1);
  // The flag belongs to theApp, not to the window, and the other tests here count their rows from
  // a single header row.
  theApp.TwoHeaderRows = 0;
}

TEST_F(BillWindowTest, DeletingTheOnlyRowOfANewBillAsksNothing) {
  auto dlg = Open();
  Enter(*dlg, {{"箱", "1", "10"}});
  dlg->SetGridCell(1, kQuantity);
  dlg->OnDelete();
  // The bill was never saved, so nothing stored is lost; the same command on a saved bill asks
  // first, as the next test shows.
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(dlg->m_Grid->Rows(), 2);
  EXPECT_EQ(dlg->NumberText(), "");
  EXPECT_EQ(theApp.EditState, 0);
}

TEST_F(BillWindowTest, DeletingTheLastRowOfASavedBillDeletesTheBill) {
  auto dlg = Open();
  Enter(*dlg, {{"箱", "1", "10"}});
  ASSERT_TRUE(dlg->OnSave());
  messages_.SetAnswer(ui::MessageResult::Cancel);
  messages_.Clear();
  dlg->SetGridCell(1, kQuantity);
  dlg->OnDelete();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"删除最后一条将删除此单!"}));
  // Cancel keeps the header, the one data row and the totals.
  EXPECT_EQ(dlg->m_Grid->Rows(), 3);
  messages_.SetAnswer(ui::MessageResult::Ok);
  // The cancelled command left the row current, so the command is repeated without selecting the
  // cell again.
  dlg->OnDelete();
  EXPECT_EQ(dlg->m_Grid->Rows(), 2);
  EXPECT_EQ(dlg->NumberText(), "");
  EXPECT_EQ(
      client_.QueryAccountSet("SELECT count(*) FROM ta_" + std::to_string(bill_)).Fields(0).AsInt(),
      0);
  EXPECT_EQ(LogLines("执行删除 0001 号测试单操作"), 1);
  EXPECT_EQ(dlg->m_bHeadEditable, 0);
}

TEST_F(BillWindowTest, AnotherOperatorAuditsAndOnlyTheAuditorUnaudits) {
  {
    // The block closes the recorder's window before the other operator logs in.
    auto dlg = Open();
    Enter(*dlg, {{"箱", "1", "10"}});
    ASSERT_TRUE(dlg->OnSave());
    messages_.Clear();
    dlg->OnAudit();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"审核和录入不能为同一个人!"}));
  }
  LogIn(auditor_);
  auto dlg = Open();
  dlg->LoadBill(1);
  // Another operator's bill cannot be edited.
  EXPECT_EQ(dlg->m_bHeadEditable, 0);
  messages_.Clear();
  dlg->OnAdd();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"录入人与当前用户不相同!不能修改! "}));

  messages_.Clear();
  // Having entered the bill bars an operator from auditing it, while not having entered it bars
  // him from editing it.
  dlg->OnAudit();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"审核成功!"}));
  EXPECT_EQ(dlg->m_bAudited, 1);
  EXPECT_TRUE(dlg->m_stampAudited->isVisibleTo(dlg.get()));
  EXPECT_EQ(dlg->m_editAuditor->text().toStdString(), "李四");
  db::Recordset head = client_.QueryAccountSet("SELECT l_Aid, l_aidmen FROM ta_" +
                                               std::to_string(bill_) + " WHERE l_billid = 1");
  EXPECT_EQ(head.Fields(0).AsInt(), 1);
  EXPECT_EQ(head.Fields(1).AsText(), "李四");
  EXPECT_EQ(LogLines("执行审核 0001 号测试单操作"), 1);

  messages_.Clear();
  dlg->OnDelete();
  // 李四 did not enter this bill either, but the audit is the only reason told.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"此单据已经审核,不能删除!"}));

  // The auditor withdraws the audit after the question.
  messages_.SetAnswer(ui::MessageResult::Ok);
  messages_.Clear();
  dlg->OnAudit();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"真的取消审核吗?"}));
  EXPECT_EQ(dlg->m_bAudited, 0);
  // Withdrawing the audit sets the stored flag back to 0, not just the window's.
  EXPECT_EQ(
      client_.QueryAccountSet("SELECT l_Aid FROM ta_" + std::to_string(bill_)).Fields(0).AsInt(),
      0);
  EXPECT_EQ(LogLines("执行取消审核 0001 号测试单操作"), 1);
}

TEST_F(BillWindowTest, AnAuditMadeElsewhereIsSeenBeforeARowCommand) {
  auto dlg = Open();
  Enter(*dlg, {{"箱", "1", "10"}});
  ASSERT_TRUE(dlg->OnSave());
  // Written straight to the table, so the open window still holds the bill as unaudited.
  client_.QueryAccountSet("UPDATE ta_" + std::to_string(bill_) +
                          " SET l_Aid = 1, l_aidmen = '李四'");
  messages_.Clear();
  dlg->OnAdd();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"此单据已经审核,不能增加记录!"}));
  // The refused command also brought the window's own flag up to date.
  EXPECT_EQ(dlg->m_bAudited, 1);
  messages_.Clear();
  dlg->OnAudit();
  // With the flag now 1, the command means withdrawing the audit, which is 李四's alone; on an
  // unaudited bill the recorder would read that auditor and recorder cannot be the same person.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"只有审核人才能进行反审核!"}));
}

}  // namespace
}  // namespace koval::client
