// The bill window's widgets offscreen: what they show of the model, and how the operator's cells,
// head choices and commands reach it. Each window is grabbed into screens/ of the build folder.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "client/bill/CBillDlg.h"
#include "client/shell/CFlatEdit.h"
#include "client/shell/CMyStatic.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CommandIds.h"
#include "tests/client/bill/BillModelFixture.h"
#include "tests/client/bill/ShowBillWindow.h"
#include "tests/client/shell/RoutingTable.h"
#include "tests/support/client/PrintEngine.h"
#include "tests/support/client/Screens.h"

namespace koval::client {
namespace {

class BillViewTest : public BillModelTest {
 protected:
  // The window as the main view makes and shows it.
  std::unique_ptr<CBillDlg> Show(int32_t table) { return ShowBillWindow(table); }
  // Clicking a grid cell, as the grid reports it.
  static void Click(CBillDlg& dlg, int row, int col) {
    dlg.m_Grid->setCurrentCell(row - dlg.m_Grid->FixedRows(), col - 1);
  }
  static std::string Shown(const CBillDlg& dlg, int row, int col) {
    return std::string(text::Trim(dlg.m_Grid->TextMatrix(row, col).toStdString()));
  }
};

TEST_F(BillViewTest, TheReceiptWindowShowsItsModelAndTakesTheOperatorsCells) {
  auto dlg = Show(kReceipt);
  EXPECT_EQ(dlg->m_Grid->Cols(), 7);
  EXPECT_EQ(Shown(*dlg, 0, kAmount), "金额");
  ASSERT_TRUE(dlg->m_slots[0].combo);
  EXPECT_EQ(dlg->m_slots[0].combo->count(), 2);
  EXPECT_EQ(dlg->m_slots[0].label->text().toStdString(), "供应商:");
  EXPECT_FALSE(dlg->m_slots[0].combo->isEnabled());
  // Without the printing engine the print commands are disabled and say why.
  EXPECT_FALSE(dlg->m_btnPrint->isEnabled());
  messages_.Clear();
  EXPECT_TRUE(dlg->HandleCommand(command::kPrint));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"创建中间层组件失败"}));

  EXPECT_TRUE(dlg->HandleCommand(command::kNew));
  EXPECT_EQ(dlg->m_editNumber->text().toStdString(), "0001");
  EXPECT_EQ(dlg->m_editRecorder->text().toStdString(), "王五");
  EXPECT_TRUE(dlg->m_slots[0].combo->isEnabled());
  Click(*dlg, 1, kProduct);
  ASSERT_TRUE(dlg->m_cellCombo->isVisible());
  const int screw = dlg->m_cellCombo->findText("螺丝");
  ASSERT_GE(screw, 0);
  dlg->m_cellCombo->setCurrentIndex(screw);
  Click(*dlg, 1, kQuantity);
  EXPECT_EQ(Shown(*dlg, 1, kProduct), "螺丝");
  ASSERT_TRUE(dlg->m_cellEdit->isVisible());
  EXPECT_FALSE(dlg->m_cellCombo->isVisible());
  dlg->m_cellEdit->setText("3");
  Click(*dlg, 1, kPrice);
  dlg->m_cellEdit->setText("2.5");
  dlg->OnKeyDown(Qt::Key_Right);
  EXPECT_EQ(Shown(*dlg, 1, kAmount), "7.50");
  EXPECT_EQ(Shown(*dlg, 2, kAmount), "7.50");
  dlg->m_slots[0].combo->setCurrentIndex(1);
  dlg->OnHeadComboKillFocus(0);
  EXPECT_EQ(dlg->Model().m_arrHeadID[0], 702);
  test::GrabScreen(*dlg, "bill14_entered");

  messages_.Clear();
  EXPECT_TRUE(dlg->HandleCommand(command::kSave));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"真的保存这张单据吗?", "保存成功!"}));
  EXPECT_EQ(Count("SELECT count(*) FROM ta_15 WHERE l_88 = 9001 AND l_72 = 3"), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE ll_1 = 702"), 1);
  // Paging is routed too, and shows the stored bill.
  EXPECT_TRUE(dlg->HandleCommand(command::kNew));
  EXPECT_TRUE(dlg->HandleCommand(command::kFirstBill));
  EXPECT_EQ(dlg->m_editNumber->text().toStdString(), "0001");
  EXPECT_EQ(Shown(*dlg, 1, kProduct), "螺丝");
  EXPECT_EQ(dlg->m_slots[0].combo->currentText().toStdString(), "南方公司");
  EXPECT_FALSE(dlg->m_btnFirst->isEnabled());
  test::GrabScreen(*dlg, "bill14");
}

// Each command the main view sends to the bill window reaches a command of the window; on a
// window that shows no bill each one refuses or does nothing, and none is left unanswered.
TEST_F(BillViewTest, EveryCommandRoutedToTheBillWindowIsTakenByIt) {
  auto dlg = Show(kReceipt);
  for (const routing::Row& row : routing::Table()) {
    if (row.present != ViewSlot::Bill) continue;
    for (int id : row.commands) {
      messages_.Clear();
      EXPECT_TRUE(dlg->HandleCommand(id)) << id;
      // Both ids of the source-bill import run it: it asks for a bill first.
      if (id == command::kImportSourceBills || id == command::kImportSourceBillsToo)
        EXPECT_EQ(Texts(), std::vector<std::string>{"请新建单据!"}) << id;
    }
  }
}

TEST_F(BillViewTest, TheRequisitionWindowLaysOutItsHeadAndGrid) {
  db::Recordset rights = client_.QueryAccountSet(
      "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {kRequisition});
  std::string text;
  for (; !rights.IsEOF(); rights.MoveNext()) text += std::to_string(rights.Fields(0).AsInt()) + ",";
  LogIn(client_.AddOperator("钱七", "", text));
  auto dlg = Show(kRequisition);
  EXPECT_EQ(dlg->Model().m_strBillName, "部门领用单");
  ASSERT_TRUE(dlg->m_slots[1].combo);
  EXPECT_EQ(dlg->m_slots[1].label->text().toStdString(), "仓库:");
  dlg->OnNew();
  Click(*dlg, 1, 2);
  EXPECT_TRUE(dlg->m_cellCombo->isVisible());
  EXPECT_GE(dlg->m_cellCombo->findText("螺母"), 0);
  test::GrabScreen(*dlg, "bill16");
}

TEST_F(BillViewTest, AnAuditedBillShowsItsStampAndLockedHead) {
  {
    auto m = Open();
    Enter(*m, {{"螺丝", "1", "5"}});
    ASSERT_TRUE(m->OnSave());
  }
  client_.QueryAccountSet("UPDATE ta_14 SET l_Aid = 1, l_aidmen = '李四'");
  auto dlg = Show(kReceipt);
  dlg->OnFirst();
  EXPECT_TRUE(dlg->m_stampAudited->isVisible());
  EXPECT_EQ(dlg->m_editAuditor->text().toStdString(), "李四");
  EXPECT_FALSE(dlg->m_slots[0].combo->isEnabled());
  Click(*dlg, 1, kQuantity);
  EXPECT_FALSE(dlg->m_cellEdit->isVisible());
  test::GrabScreen(*dlg, "bill14_audited");
}

// With the printing engine installed, the preview button opens its preview of the bill; a print
// started there marks the bill, and the window shows the mark.
class BillViewPrintTest : public BillViewTest {
 protected:
  test::PdfPrintEngine engine_{client_.folder() / "preview.pdf"};
};

TEST_F(BillViewPrintTest, ThePreviewButtonShowsTheBillAndAPrintFromItMarksTheBill) {
  {
    auto m = Open();
    Enter(*m, {{"螺丝", "3", "2.5"}, {"垫片", "12", "0.2"}});
    Pick(*m, 0, "东方公司");
    ASSERT_TRUE(m->OnSave());
  }
  auto dlg = Show(kReceipt);
  dlg->OnFirst();
  ASSERT_TRUE(dlg->m_btnPreview->isEnabled());
  ASSERT_TRUE(dlg->m_btnPrint->isEnabled());
  EXPECT_FALSE(dlg->m_staticPrinted->isVisible());
  messages_.Clear();
  bool previewed = false;
  test::WhenEngineDialog("CPrint3Dlg", [&](QDialog& preview) {
    previewed = true;
    preview.showNormal();
    preview.resize(1024, 768);
    QApplication::processEvents();
    // The print window lays its pages out when it first paints.
    for (QAbstractScrollArea* area : preview.findChildren<QAbstractScrollArea*>())
      if (QString(area->metaObject()->className()).endsWith("CPrintWnd"))
        area->viewport()->repaint();
    QApplication::processEvents();
    test::GrabScreen(preview, "bill14_preview");
    test::WhenRangeDialog();
    test::Click(preview, QStringLiteral("开始打印(&P)"));
    preview.reject();
  });
  dlg->m_btnPreview->click();
  EXPECT_TRUE(previewed);
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  EXPECT_TRUE(dlg->m_staticPrinted->isVisible());
  EXPECT_EQ(dlg->m_staticPrinted->text().toStdString(), "此单据已打印");
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_UNAid = 1"), 1);
  EXPECT_NE(engine_.Text().find("垫片"), std::string::npos);
}

}  // namespace
}  // namespace koval::client
