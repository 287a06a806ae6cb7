// The batch audit and audit-state dialogs on the delivered purchase receipt.
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTreeWidget>

#include "client/bill/CAllAuditDlg.h"
#include "client/bill/CAuditStateDlg.h"
#include "client/widgets/CFlatDatetime1.h"
#include "client/widgets/CXPButton.h"
#include "tests/client/bill/BillModelFixture.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/ControlNames.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

TEST_F(BillModelTest, TheBatchAuditDialogsShowTheirModels) {
  // Made as DoModal makes it, and shown.
  CAllAuditDlg batch;
  batch.m_nTableID = 1;
  batch.m_nMode = 1;
  batch.OnInitDialog();
  test::ShowOnDesktop(batch);
  EXPECT_TRUE(batch.m_comboBillType->isVisibleTo(&batch));
  ASSERT_GT(batch.m_comboBillType->count(), 0);
  EXPECT_EQ(batch.m_nTableID, batch.m_comboBillType->itemData(0).toInt());
  EXPECT_GE(batch.m_comboBillType->findData(kReceipt), 0);
  EXPECT_GE(batch.m_comboMaker->findText("王五"), 0);
  test::Click(batch.m_checkAllBillTypes);
  EXPECT_TRUE(batch.m_checkAllBillTypes->isChecked());
  EXPECT_FALSE(batch.m_spinFirst->isEnabled());
  test::GrabFitting(batch, "CAllAuditDlg");
  CAuditStateDlg state(&batch);
  state.m_nTableID = kReceipt;
  test::ShowOnDesktop(state);
  test::Click(state.m_btnAll);
  EXPECT_EQ(state.m_list->topLevelItemCount(), 0);
  test::GrabFitting(state, "CAuditStateDlg");
}

// Tab goes round every control of the batch audit as it stands; a reader hears each field and its
// 全部 box by the caption of its line, a range's two ends as its first and last.
TEST_F(BillModelTest, EveryControlOfTheBatchAuditIsReachedByTabAndHeardByItsLine) {
  using Lines = std::vector<std::string>;
  Lines round, unnamed;
  test::WhenModal<CAllAuditDlg>([&](CAllAuditDlg& batch) {
    test::AwaitActive(batch);
    test::Click(batch.m_spinFirst);
    round = test::TabRound(batch);
    unnamed = test::UnnamedControls(batch);
    test::Click(test::Button(batch, "退出"));
  });
  CAllAuditDlg batch;
  batch.m_nTableID = 1;
  batch.m_nMode = 1;
  batch.DoModal();
  EXPECT_EQ(round, (Lines{"QSpinBox: 单据范围 起", "QSpinBox: 单据范围 止", "QComboBox: 单据类型",
                          "QCheckBox: 单据类型 全部", "CXPButton: 审核",
                          "CXPButton: 审核情况", "CXPButton: 退出",
                          "CFlatDatetime1: 期间 起", "CFlatDatetime1: 期间 止",
                          "QCheckBox: 期间 全部", "QComboBox: 制单人", "QCheckBox: 制单人 全部"}));
  EXPECT_EQ(unnamed, Lines{});
}

}  // namespace
}  // namespace koval::client
