// Batch audit and the audit-state list.
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTreeWidget>

#include "client/bill/CAllAuditDlg.h"
#include "client/bill/CAuditStateDlg.h"
#include "tests/client/bill/BillWindowFixture.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::client {
namespace {

TEST_F(BillWindowTest, BatchAuditAuditsOtherOperatorsBillsInTheRange) {
  {
    auto dlg = Open();
    for (const char* quantity : {"1", "2", "3"}) {
      Enter(*dlg, {{"箱", quantity, "1"}});
      ASSERT_TRUE(dlg->OnSave());
    }
  }
  LogIn(auditor_);
  auto dlg = Open();
  // 李四's own bill is never audited by 李四.
  Enter(*dlg, {{"个", "4", "1"}});
  ASSERT_TRUE(dlg->OnSave());

  CAllAuditDlg batch(dlg.get());
  batch.m_nTableID = bill_;
  batch.m_nMode = 0;
  batch.OnInitDialog();
  EXPECT_FALSE(batch.m_comboBillType->isVisibleTo(&batch));
  EXPECT_GE(batch.m_comboMaker->findText("王五"), 0);
  EXPECT_EQ(batch.m_spinFirst->value(), 1);
  EXPECT_EQ(batch.m_spinLast->value(), 4);
  // The range stays ordered.
  batch.m_spinFirst->setValue(3);
  batch.m_spinLast->setValue(2);
  EXPECT_EQ(batch.m_spinLast->value(), 3);
  batch.m_spinFirst->setValue(2);
  batch.m_spinLast->setValue(3);
  batch.m_checkAllMakers->setChecked(true);
  EXPECT_FALSE(batch.m_comboMaker->isEnabled());
  messages_.Clear();
  batch.OnAudit();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"审核成功!"}));
  EXPECT_EQ(LogLines("执行批量审核操作"), 1);
  db::Recordset rows =
      client_.QueryAccountSet("SELECT l_billid, coalesce(l_Aid, 0), l_aidmen FROM ta_" +
                              std::to_string(bill_) + " ORDER BY l_billid");
  std::vector<int> audited;
  for (; !rows.IsEOF(); rows.MoveNext())
    if (rows.Fields(1).AsInt() == 1) {
      audited.push_back(rows.Fields(0).AsInt());
      EXPECT_EQ(rows.Fields(2).AsText(), "李四");
    }
  EXPECT_EQ(audited, (std::vector<int>{2, 3}));

  // The audit state lists what the server holds.
  CAuditStateDlg state(&batch);
  state.m_nTableID = bill_;
  state.ShowAudited();
  ASSERT_EQ(state.m_list->topLevelItemCount(), 2);
  EXPECT_EQ(state.m_list->topLevelItem(0)->text(0).toStdString(), "2");
  EXPECT_EQ(state.m_list->topLevelItem(0)->text(2).toStdString(), "√");
  EXPECT_EQ(state.m_list->topLevelItem(0)->text(3).toStdString(), "李四");
  state.ShowNotAudited();
  EXPECT_EQ(state.m_list->topLevelItemCount(), 2);
  EXPECT_EQ(state.m_list->topLevelItem(0)->text(2).toStdString(), "");
  state.ShowAll();
  EXPECT_EQ(state.m_list->topLevelItemCount(), 4);
}

TEST_F(BillWindowTest, TheBatchAuditCommandNeedsTheAuditRightAndOpensTheDialog) {
  auto dlg = Open();
  bool opened = false;
  test::WhenModal<CAllAuditDlg>([&](CAllAuditDlg& batch) {
    opened = batch.m_nTableID == bill_ && batch.m_nMode == 0;
    batch.reject();
  });
  dlg->OnBatchAudit();
  EXPECT_TRUE(opened);
  // A right the module defines and the operator lacks refuses.
  dlg->m_nRightAudit = 987654;
  messages_.Clear();
  dlg->OnBatchAudit();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"您没有审核功能的权限!"}));
}

TEST_F(BillWindowTest, ChosenFromMonthEndTheBillTypeListReplacesTheTable) {
  CAllAuditDlg batch;
  batch.m_nTableID = 1;
  batch.m_nMode = 1;
  batch.OnInitDialog();
  EXPECT_TRUE(batch.m_comboBillType->isVisibleTo(&batch));
  ASSERT_GT(batch.m_comboBillType->count(), 0);
  EXPECT_EQ(batch.m_nTableID, batch.m_comboBillType->itemData(0).toInt());
  const int ours = batch.m_comboBillType->findData(bill_);
  EXPECT_GE(ours, 0);
  batch.m_checkAllBillTypes->setChecked(true);
  EXPECT_FALSE(batch.m_spinFirst->isEnabled());
}

}  // namespace
}  // namespace koval::client
