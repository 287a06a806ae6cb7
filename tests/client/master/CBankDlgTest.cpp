// The code-table editor's window offscreen: the grid and the overlay edit bound to the model, the
// main view's commands routed to it, and a picture of it in screens/.
#include <QFileDialog>

#include "client/master/CBankDlg.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CommandIds.h"
#include "platform/text/Gbk.h"
#include "tests/client/master/MasterFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::client::master {
namespace {

constexpr int32_t kUnits = 1;

class CBankDlgTest : public MasterTest {
 protected:
  void SetUp() override {
    theApp.CurrentModuleKind = 1;
    Exec("insert into ta_1 (l_id, l_1) values (10000, '个'), (20000, '米')");
    Exec("insert into ta_ID (l_id, l_tablenameid, l_type) values (10000, 1, 1), (20000, 1, 1)");
    LogInWithAllRights({kUnits});
  }
};

TEST_F(CBankDlgTest, TheGridShowsTheTableAndAClickedCellIsEditedInPlace) {
  auto window = Open<CBankDlg>(1, kUnits);
  EXPECT_EQ(window->m_grid->Cols(), 3);
  EXPECT_EQ(window->m_grid->TextMatrix(0, 2), "单位名称");
  EXPECT_EQ(window->m_grid->TextMatrix(2, 2), "米");
  EXPECT_EQ(window->m_grid->RowData(2), 20000);
  EXPECT_EQ(window->m_grid->TextMatrix(1, 0), "★");
  Click(*window->m_grid, 2, 2);
  ASSERT_FALSE(window->m_edit->isHidden());
  EXPECT_EQ(window->m_edit->text(), "米");
  EXPECT_EQ(window->m_grid->TextMatrix(2, 0), "★");
  EXPECT_TRUE(SaveScreen(*window, "code_table_editing"));
  messages_.SetAnswer(ui::MessageResult::Yes);
  window->m_edit->setText("码");
  // The click on another cell takes the focus from the edit, which commits the cell.
  Click(*window->m_grid, 1, 1);
  EXPECT_TRUE(window->m_edit->isHidden());
  EXPECT_EQ(window->m_grid->TextMatrix(2, 2), "码");
  EXPECT_EQ(Query("select l_1 from ta_1 where l_id = 20000"), (Lines{"码"}));
}

TEST_F(CBankDlgTest, TheMainViewsCommandsReachTheModel) {
  auto window = Open<CBankDlg>(1, kUnits);
  EXPECT_EQ(window->ContextPopup(), 2);
  ASSERT_TRUE(window->HandleCommand(command::kAddRecord));
  ASSERT_EQ(window->m_grid->Rows(), 4);
  EXPECT_EQ(window->m_grid->TextMatrix(3, 1), "3");
  EXPECT_FALSE(window->m_edit->isHidden());
  window->m_edit->setText("箱");
  window->OnKeyDown(Qt::Key_Up);
  EXPECT_EQ(Query("select l_1 from ta_1 where l_id = $1", {window->m_grid->RowData(3)}),
            (Lines{"箱"}));

  test::TempFolder folder;
  const std::string file = (folder / "units.xls").string();
  test::WhenModal<QFileDialog>([&](QFileDialog& dialog) {
    dialog.selectFile(QString::fromStdString(file));
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  ASSERT_TRUE(window->HandleCommand(command::kExport));
  EXPECT_EQ(test::FileBytes(file),
            text::Utf8ToGbk("计量单位\r\n序号\t单位名称\r\n1\t个\r\n2\t米\r\n3\t箱\r\n"));
  Shown();
  messages_.SetAnswer(ui::MessageResult::Yes);
  window->m_grid->SetCurrent(3, 2);
  ASSERT_TRUE(window->HandleCommand(command::kDelete));
  EXPECT_EQ(window->m_grid->Rows(), 3);
  EXPECT_EQ(Shown(), (Lines{"您真的要删除该项吗?"}));
}

}  // namespace
}  // namespace koval::client::master
