// The database server stopped under a bill window while the operator changes a saved receipt, and
// started again: a program of its own, since the server it stops replaces the shared test server
// for the whole process. The save while it is down is a network fault: the window and the typing
// stay, nothing says the login ended, the operator is told once the server is back, and the same
// save then stores what was typed.
#include "client/widgets/CMyStatic.h"
#include "common/serverframe/MethodFrame.h"
#include "tests/client/bill/BillDesk.h"
#include "tests/support/OwnServer.h"
#include "tests/support/client/Screens.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;

class OutageViewTest : public test::OwnServerFirst, public BillViewTest {};

TEST_F(OutageViewTest, AnOutageUnderAWindowLosesNothingAndTheSaveGoesThroughOnceTheServerIsBack) {
  ASSERT_TRUE(OpenWindow());
  ASSERT_NO_FATAL_FAILURE(SaveReceiptThenTypeQuantity("999"));

  server.Stop();
  boxes_->Clear();
  Tool("保存");
  const Lines down = boxes_->Texts();
  ASSERT_FALSE(down.empty());
  for (const std::string& text : down) {
    EXPECT_EQ(text, server::kNetworkFailed);
    EXPECT_NE(text, server::kSessionEnded);
  }
  EXPECT_TRUE(dlg_->isVisible());
  EXPECT_EQ(Shown(1, kQuantity), "999.00");
  test::GrabScreen(*dlg_, "bill14_server_down");

  // Told once the server answers again, without a command of the operator's.
  boxes_->Clear();
  server.Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes_->Texts().empty(); }, 30000));
  EXPECT_EQ(boxes_->Texts(), Lines{"数据库服务器已经恢复,可以继续操作!"});
  EXPECT_TRUE(dlg_->isVisible());
  EXPECT_EQ(Shown(1, kQuantity), "999.00");

  boxes_->Clear();
  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  EXPECT_EQ(boxes_->Texts(), (Lines{"此号单已存在真的覆盖吗?", "保存成功!"}));
  EXPECT_EQ(Count("SELECT count(*) FROM ta_15 WHERE l_billid = 1 AND l_72 = 999"), 1);
}

}  // namespace
}  // namespace koval::client
