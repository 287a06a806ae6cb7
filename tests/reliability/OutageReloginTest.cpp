// 系统 → 登录 chosen while the database server is down, and the server started again: a program of
// its own, since the server it stops replaces the shared test server for the whole process. The
// operator reads the network fault's words once, and nothing else; the workstation says when the
// server is back, and the login dialog's 确定 then reads its lists and logs in.
#include <QComboBox>
#include <QTest>

#include "client/shell/CEnterDlg.h"
#include "client/shell/ServerReturn.h"
#include "common/serverframe/MethodFrame.h"
#include "tests/client/shell/ConsoleFixture.h"
#include "tests/support/OwnServer.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;

class OutageReloginTest : public test::OwnServerFirst, public ConsoleTest {};

TEST_F(OutageReloginTest, ALoginChosenWhileTheServerIsDownIsToldAsANetworkFaultAndGoesOnOnceBack) {
  test::MessageBoxes boxes;
  server.Stop();
  boxes.Clear();
  Lines down, back;
  bool listsShown = false;
  test::WhenModal<CEnterDlg>([&](CEnterDlg& login) {
    test::AwaitActive(login);
    EXPECT_EQ(login.AccountSetBox->count(), 0);
    test::GrabFitting(login, "CEnterDlg_relogin_server_down");
    down = boxes.Texts();
    boxes.Clear();
    server.Start();
    if (!QTest::qWaitFor([&] { return !boxes.Texts().empty(); }, 30000)) {
      ADD_FAILURE() << "the return of the server was never told";
      login.reject();
      return;
    }
    back = boxes.Texts();
    boxes.Clear();
    // The first 确定 reads the lists again, the second logs in.
    test::Click(test::Button(login, "确定"));
    listsShown = login.AccountSetBox->currentText().toStdString() == test::ClientInstall::kZtName;
    test::ChooseInCombo(*test::FieldBeside(login, "登录用户"), "王五");
    test::Click(test::FieldBeside(login, "用户密码"));
    test::Type("secret");
    test::Click(test::Button(login, "确定"));
  });
  ChooseSystem("登录(&E)...");
  EXPECT_EQ(down, Lines{server::kNetworkFailed});
  EXPECT_EQ(back, Lines{kServerBack});
  EXPECT_TRUE(listsShown);
  EXPECT_EQ(boxes.Texts(), Lines{});
  EXPECT_TRUE(theApp.HasSession());
  EXPECT_EQ(client_.SessionRows(), 1);
}

}  // namespace
}  // namespace koval::client
