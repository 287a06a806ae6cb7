// A receipt typed while Formsmith changes the bill type: 保存, or the module chosen again in the
// menu, shows the typing in the new layout instead of refusing or losing it, and the operator
// saves it from there.
#include <QComboBox>
#include <functional>

#include "client/widgets/CFlatEdit.h"
#include "tests/client/bill/BillDesk.h"
#include "tests/client/bill/ReceiptRedesign.h"
#include "tests/support/client/BillEntry.h"
#include "tests/support/client/Screens.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;

class TypingCarriedTest : public BillViewTest {
 protected:
  // A new receipt typed (螺丝, 3 at 2, 辅数量 1), the bill type changed meanwhile, met by
  // `meetChange`; then 备注 typed into the new layout and the receipt saved.
  void TypeThroughTheChange(const std::function<void()>& meetChange, const std::string& screen) {
    ASSERT_TRUE(OpenWindow());
    QPointer<CBillDlg> typedOn = dlg_;
    Tool("新建");
    TypeFirstRow("螺丝", "3", "2");
    ClickCell(1, kSecond);
    test::Type("1");
    test::Press(Qt::Key_Return);
    RedesignReceipt(client_);

    boxes_->Clear();
    meetChange();
    EXPECT_EQ(boxes_->Texts(),
              Lines{"模块'采购入库单'已经在设计平台中被修改,录入的内容已按新的格式显示,"
                    "请核对后再保存!以下字段已被删除,其中录入的内容不能保存:辅数量"});
    dlg_ = qobject_cast<CBillDlg*>(desk_->View().BillWindow.data());
    ASSERT_TRUE(dlg_);
    EXPECT_FALSE(typedOn);
    EXPECT_TRUE(dlg_->isVisible());
    EXPECT_EQ(test::BillColumn(*dlg_, "辅数量"), -1);
    EXPECT_EQ(test::BillCell(*dlg_, 1, "产品"), "螺丝");
    EXPECT_EQ(test::BillCell(*dlg_, 1, "数量"), "3.00");
    EXPECT_EQ(test::BillCell(*dlg_, 1, "单价"), "2.00");
    EXPECT_EQ(test::BillCell(*dlg_, 1, "金额"), "6.00");
    EXPECT_EQ(test::BillCell(*dlg_, 1, "备注"), "");
    EXPECT_EQ(static_cast<QComboBox&>(Head("仓库:")).currentText().toStdString(), "一号库");
    EXPECT_EQ(dlg_->m_editNumber->text().toStdString(), "0001");
    EXPECT_EQ(theApp.EditState, 1);
    test::GrabScreen(*dlg_, screen);

    test::ClickCell(*dlg_->m_Grid, 1, test::BillColumn(*dlg_, "备注"));
    test::Type("加急");
    test::Press(Qt::Key_Return);
    boxes_->Clear();
    boxes_->Answer(QMessageBox::Yes);
    Tool("保存");
    EXPECT_EQ(boxes_->Texts(), (Lines{"真的保存这张单据吗?", "保存成功!"}));
    EXPECT_EQ(
        client_
            .QueryAccountSet("SELECT l_88 || '|' || l_72 || '|' || l_3017 || '|' || l_2017 ||"
                             " '|' || " +
                             ReceiptColumn(client_, "备注") + " FROM ta_15 WHERE l_billid = 1")
            .Fields(0)
            .AsText(),
        "9001|3|2|6|加急");
    EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_billid = 1 AND ll_2 = 721"), 1);
  }
};

TEST_F(TypingCarriedTest, SavingShowsTheTypingInTheChangedLayoutToBeSaved) {
  TypeThroughTheChange([&] { Tool("保存"); }, "bill14_typing_carried");
}

TEST_F(TypingCarriedTest, ChoosingTheModuleAgainShowsTheTypingInTheChangedLayoutAskingNothing) {
  TypeThroughTheChange([&] { desk_->OpenModule(QStringLiteral("采购入库单")); },
                       "bill14_typing_carried_reopened");
}

// 新建 would first ask whether the bill typed is to be saved.
TEST_F(TypingCarriedTest, ANewBillShowsTheTypingInTheChangedLayoutFirst) {
  TypeThroughTheChange([&] { Tool("新建"); }, "bill14_typing_carried_new");
}

}  // namespace
}  // namespace koval::client
