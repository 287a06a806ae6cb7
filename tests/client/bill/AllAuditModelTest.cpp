// The batch audit and its command on the delivered purchase receipt, through their models.
#include <algorithm>

#include "client/bill/AllAuditModel.h"
#include "client/bill/AuditStateModel.h"
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

std::vector<int> AuditedBills(const test::ClientInstall& client) {
  std::vector<int> audited;
  db::Recordset rows = client.QueryAccountSet(
      "SELECT l_billid FROM ta_14 WHERE coalesce(l_Aid, 0) = 1 AND l_aidmen = '李四' "
      "ORDER BY l_billid");
  for (; !rows.IsEOF(); rows.MoveNext()) audited.push_back(rows.Fields(0).AsInt());
  return audited;
}

TEST_F(BillModelTest, BatchAuditAuditsOtherOperatorsBillsInTheRangeAndOpenMonthsOnly) {
  {
    auto m = Open();
    for (const char* quantity : {"1", "2", "3"}) {
      Enter(*m, {{"螺丝", quantity, "1"}});
      ASSERT_TRUE(m->OnSave());
    }
  }
  // Bill 1 lies in a settled month of last year.
  client_.QueryAccountSet(
      "UPDATE ta_14 SET l_date = l_date - interval '1 year' WHERE l_billid = 1");
  const int lastYear = QDate::currentDate().year() - 1;
  client_.QueryAccountSet(
      "INSERT INTO ta_MonthSettle (l_Year, l_Month, l_tag) VALUES ($1, $2, 1), (0, 0, 1)",
      {lastYear, QDate::currentDate().month()});
  LogIn(auditor_);
  {
    // 李四's own bill is never audited by 李四.
    auto m = Open();
    Enter(*m, {{"螺母", "4", "1"}});
    ASSERT_TRUE(m->OnSave());
  }
  AllAuditModel batch(app_);
  batch.m_nTableID = kReceipt;
  batch.OnInitDialog();
  EXPECT_TRUE(batch.initialised);
  std::vector<std::string> names;
  for (const ChoiceItem& maker : batch.makers) names.push_back(maker.text);
  EXPECT_NE(std::find(names.begin(), names.end(), "王五"), names.end());
  EXPECT_EQ(batch.lowest, 1);
  EXPECT_EQ(batch.highest, 4);
  // The range stays ordered.
  batch.firstNumber = 3;
  batch.lastNumber = 2;
  batch.OnNumberChange();
  EXPECT_EQ(batch.lastNumber, 3);
  batch.firstNumber = 1;
  batch.lastNumber = 4;
  batch.allMakers = true;
  batch.allPeriod = true;
  messages_.Clear();
  EXPECT_TRUE(batch.OnAudit());
  // How many were audited, and why the others were not.
  // Some left: told as a warning.
  EXPECT_EQ(Read(),
            (std::vector<std::string>{"警告: 审核成功!共审核 2 张单据。\n以下 2 张单据未审核:\n"
                                      "审核和录入不能为同一个人! (1 张)\n本月已经结账! (1 张)"}));
  EXPECT_EQ(LogLines("执行批量审核操作"), 1);
  EXPECT_EQ(AuditedBills(client_), (std::vector<int>{2, 3}));

  // Nothing left to audit but the auditor's own bill: nothing is said to succeed or logged.
  messages_.Clear();
  EXPECT_TRUE(batch.OnAudit());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"没有单据被审核。\n以下 2 张单据未审核:\n"
                                               "审核和录入不能为同一个人! (1 张)\n"
                                               "本月已经结账! (1 张)"}));
  EXPECT_EQ(LogLines("执行批量审核操作"), 1);

  // The audit state lists what the server holds.
  AuditStateModel state(app_, kReceipt);
  state.ShowAudited();
  ASSERT_EQ(state.rows.size(), 2u);
  EXPECT_EQ(state.rows[0][0], "2");
  EXPECT_EQ(state.rows[0][2], "√");
  EXPECT_EQ(state.rows[0][3], "李四");
  state.ShowNotAudited();
  ASSERT_EQ(state.rows.size(), 2u);
  EXPECT_EQ(state.rows[0][2], "");
  state.ShowAll();
  EXPECT_EQ(state.rows.size(), 4u);
}

TEST_F(BillModelTest, BatchAuditOfEveryTypeLeavesTypesWithoutTheAuditRight) {
  {
    auto m = Open();
    Enter(*m, {{"螺丝", "1", "1"}});
    ASSERT_TRUE(m->OnSave());
    auto requisition = Open(kRequisition);
    messages_.Clear();
    requisition->OnNew();
    // The clerk holds no right of the requisition.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"您没有操作此功能的权限!"}));
  }
  client_.QueryAccountSet(
      "INSERT INTO ta_16 (l_billid, l_date, l_recordmen, l_Aid) VALUES (1, current_date, '王五', "
      "0)");
  LogIn(auditor_);
  AllAuditModel batch(app_);
  batch.m_nTableID = 1;
  batch.m_nMode = 1;
  batch.OnInitDialog();
  ASSERT_FALSE(batch.billTypes.empty());
  EXPECT_EQ(batch.m_nTableID, batch.billTypes[0].id);
  batch.allBillTypes = batch.allMakers = batch.allPeriod = true;
  messages_.Clear();
  EXPECT_TRUE(batch.OnAudit()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"审核成功!共审核 1 张单据。\n以下 1 张单据未审核:\n"
                                               "您没有审核功能的权限! (1 张)"}));
  EXPECT_EQ(AuditedBills(client_), (std::vector<int>{1}));
  EXPECT_EQ(Count("SELECT count(*) FROM ta_16 WHERE coalesce(l_Aid, 0) = 1"), 0);
}

// Every bill of the range audited: a success, told with the information icon.
TEST_F(BillModelTest, ABatchAuditThatAuditsEveryBillSaysSoAsASuccess) {
  {
    auto m = Open();
    Enter(*m, {{"螺丝", "1", "1"}});
    ASSERT_TRUE(m->OnSave());
  }
  LogIn(auditor_);
  AllAuditModel batch(app_);
  batch.m_nTableID = kReceipt;
  batch.OnInitDialog();
  batch.firstNumber = batch.lowest;
  batch.lastNumber = batch.highest;
  batch.allMakers = batch.allPeriod = true;
  messages_.Clear();
  EXPECT_TRUE(batch.OnAudit());
  EXPECT_EQ(Read(), (std::vector<std::string>{"信息: 审核成功!共审核 1 张单据。"}));
  EXPECT_EQ(AuditedBills(client_), (std::vector<int>{1}));
}

TEST_F(BillModelTest, TheBatchAuditCommandNeedsTheAuditRightAndOpensTheDialog) {
  auto m = Open();
  int32_t opened = 0;
  m->hooks.batchAudit = [&](int32_t table) { opened = table; };
  m->OnBatchAudit();
  EXPECT_EQ(opened, kReceipt);
  LogIn(bystander_);
  auto refused = Open();
  refused->hooks.batchAudit = [&](int32_t) { opened = -1; };
  messages_.Clear();
  refused->OnBatchAudit();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"您没有审核功能的权限!"}));
  EXPECT_EQ(opened, kReceipt);
}

}  // namespace
}  // namespace koval::client
