// The batch audit and audit-state dialogs on the delivered purchase receipt.
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTreeWidget>

#include "client/bill/CAllAuditDlg.h"
#include "client/bill/CAuditStateDlg.h"
#include "client/widgets/CXPButton.h"
#include "tests/client/bill/BillModelFixture.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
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

}  // namespace
}  // namespace koval::client
