// The batch audit and audit-state dialogs on the delivered purchase receipt, opened as the
// operator opens them: 月末结账's 批量审核 on the main window.
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTreeWidget>
#include <functional>

#include "client/bill/CAllAuditDlg.h"
#include "client/bill/CAuditStateDlg.h"
#include "client/finance/CSettleDlg.h"
#include "client/widgets/CFlatDatetime1.h"
#include "client/widgets/CXPButton.h"
#include "tests/client/bill/BillModelFixture.h"
#include "tests/support/client/MainWindowHost.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/ControlNames.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;

class CAllAuditDlgTest : public BillModelTest {
 protected:
  // The super user opens 月末结账 from the menu and clicks its 批量审核; `act` is done in the
  // batch audit and leaves it.
  void InBatchAudit(const std::function<void(CAllAuditDlg&)>& act) {
    LogIn(0);
    test::MainWindowHost desk;
    auto* settle = desk.OpenModule<CSettleDlg>(QStringLiteral("月末结账..."));
    ASSERT_TRUE(settle);
    bool ran = false;
    test::WhenModal<CAllAuditDlg>([&](CAllAuditDlg& batch) {
      ran = true;
      test::AwaitActive(batch);
      act(batch);
      if (batch.isVisible()) test::Click(test::Button(batch, QStringLiteral("退出")));
    });
    test::Click(test::Button(*settle, QStringLiteral("批量审核")));
    EXPECT_TRUE(ran);
  }
};

TEST_F(CAllAuditDlgTest, TheBatchAuditDialogsShowTheirModels) {
  bool stateShown = false;
  InBatchAudit([&](CAllAuditDlg& batch) {
    EXPECT_TRUE(batch.m_comboBillType->isVisibleTo(&batch));
    ASSERT_GT(batch.m_comboBillType->count(), 0);
    EXPECT_EQ(batch.m_nTableID, batch.m_comboBillType->itemData(0).toInt());
    const int receipt = batch.m_comboBillType->findData(kReceipt);
    ASSERT_GE(receipt, 0);
    EXPECT_GE(batch.m_comboMaker->findText("王五"), 0);
    // The audit state of the receipt: its type chosen, then 审核情况.
    test::ChooseInCombo(*batch.m_comboBillType, batch.m_comboBillType->itemText(receipt));
    test::WhenModal<CAuditStateDlg>([&](CAuditStateDlg& state) {
      stateShown = true;
      test::AwaitActive(state);
      EXPECT_EQ(state.m_nTableID, kReceipt);
      test::Click(state.m_btnAll);
      EXPECT_EQ(state.m_list->topLevelItemCount(), 0);
      test::GrabFitting(state, "CAuditStateDlg");
      test::Click(state.m_btnExit);
    });
    test::Click(batch.m_btnState);
    test::Click(batch.m_checkAllBillTypes);
    EXPECT_TRUE(batch.m_checkAllBillTypes->isChecked());
    EXPECT_FALSE(batch.m_spinFirst->isEnabled());
    test::GrabFitting(batch, "CAllAuditDlg");
  });
  EXPECT_TRUE(stateShown);
}

// Tab goes round every control of the batch audit as it stands; a reader hears each field and its
// 全部 box by the caption of its line, a range's two ends as its first and last.
TEST_F(CAllAuditDlgTest, EveryControlOfTheBatchAuditIsReachedByTabAndHeardByItsLine) {
  Lines round, unnamed;
  InBatchAudit([&](CAllAuditDlg& batch) {
    test::Click(batch.m_spinFirst);
    round = test::TabRound(batch);
    unnamed = test::UnnamedControls(batch);
  });
  EXPECT_EQ(round, (Lines{"QSpinBox: 单据范围 起", "QSpinBox: 单据范围 止", "QComboBox: 单据类型",
                          "QCheckBox: 单据类型 全部", "CXPButton: 审核", "CXPButton: 审核情况",
                          "CXPButton: 退出", "CFlatDatetime1: 期间 起", "CFlatDatetime1: 期间 止",
                          "QCheckBox: 期间 全部", "QComboBox: 制单人", "QCheckBox: 制单人 全部"}));
  EXPECT_EQ(unnamed, Lines{});
}

}  // namespace
}  // namespace koval::client
