// The database server stopped under the code-table window while the operator changes a cell, and
// started again: a program of its own, since the server it stops replaces the shared test server
// for the whole process. The look before the change that cannot be made is no change made
// elsewhere: the typing stays in its cell and the grid keeps its rows; once the server is back the
// same cell is committed and stored.
#include <QLineEdit>
#include <QTest>

#include "client/master/CBankDlg.h"
#include "common/serverframe/MethodFrame.h"
#include "tests/client/master/MasterFixture.h"
#include "tests/support/OwnServer.h"
#include "tests/support/qt/MessageBoxes.h"

namespace koval::client::master {
namespace {

class OutageCodeTableTest : public test::OwnServerFirst, public MasterTest {
 protected:
  void SetUp() override { LogInOverUnits(); }
  // The grid's rows as shown, "row|name" each.
  static Lines Rows(const CBankDlg& window) {
    Lines rows;
    for (int r = 1; r < window.m_grid->Rows(); ++r)
      rows.push_back(
          (window.m_grid->TextMatrix(r, 1) + "|" + window.m_grid->TextMatrix(r, 2)).toStdString());
    return rows;
  }
};

TEST_F(OutageCodeTableTest, AChangeTypedWhileTheServerIsDownStaysInItsCellAndIsStoredOnceBack) {
  test::MessageBoxes boxes;
  auto* window = OpenFromMenu<CBankDlg>(QStringLiteral("计量单位"));
  ASSERT_TRUE(window);
  const Lines shown{"1|个", "2|米"};
  ASSERT_EQ(Rows(*window), shown);

  server.Stop();
  boxes.Clear();
  Click(*window->m_grid, 2, 2);
  test::Type("米甲");
  test::Press(Qt::Key_Return);
  // One Return, one box; the keyboard is back in the edit, which keeps the typing.
  EXPECT_EQ(boxes.Texts(), Lines{server::kNetworkFailed});
  EXPECT_EQ(Rows(*window), shown);
  EXPECT_FALSE(window->m_edit->isHidden());
  EXPECT_EQ(window->m_edit->text(), "米甲");
  EXPECT_EQ(test::FocusWidget(), window->m_edit);
  EXPECT_TRUE(SaveScreen(*window, "code_table_server_down"));

  // Told once the server answers again; the typing is still in its cell.
  boxes.Clear();
  server.Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Texts().empty(); }, 30000));
  EXPECT_EQ(boxes.Texts(), Lines{"数据库服务器已经恢复,可以继续操作!"});
  EXPECT_EQ(Rows(*window), shown);
  EXPECT_EQ(window->m_edit->text(), "米甲");

  // The click on another cell takes the focus from the edit, which commits the cell.
  boxes.Clear();
  boxes.Answer(QMessageBox::Yes);
  Click(*window->m_grid, 1, 1);
  EXPECT_EQ(boxes.Texts(), Lines{"[第2行]的[单位名称]列已经由[米]改为[米甲] 您真的确认修改吗?"});
  EXPECT_EQ(Rows(*window), (Lines{"1|个", "2|米甲"}));
  EXPECT_EQ(Query("select l_1 from ta_1 order by l_id"), (Lines{"个", "米甲"}));
}

// A row offered by 增加记录 and named while the server is down: one box, and the name stays typed
// in its cell with the keyboard.
TEST_F(OutageCodeTableTest, ANameTypedIntoANewRowWhileTheServerIsDownIsToldOnceAndKept) {
  test::MessageBoxes boxes;
  auto* window = OpenFromMenu<CBankDlg>(QStringLiteral("计量单位"));
  ASSERT_TRUE(window);
  desk_->ClickTool(QStringLiteral("增加记录"));
  ASSERT_FALSE(window->m_edit->isHidden());

  server.Stop();
  boxes.Clear();
  test::Type(QStringLiteral("箱"));
  test::Press(Qt::Key_Return);
  EXPECT_EQ(boxes.Texts(), Lines{server::kNetworkFailed});
  EXPECT_FALSE(window->m_edit->isHidden());
  EXPECT_EQ(window->m_edit->text(), "箱");
  EXPECT_EQ(test::FocusWidget(), window->m_edit);

  boxes.Clear();
  server.Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Texts().empty(); }, 30000));
  EXPECT_EQ(boxes.Texts(), Lines{"数据库服务器已经恢复,可以继续操作!"});
  EXPECT_EQ(window->m_edit->text(), "箱");
}

}  // namespace
}  // namespace koval::client::master
