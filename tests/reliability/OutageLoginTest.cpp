// The login dialog opened while the database server is down, and the server started again: a
// program of its own, since the server it stops replaces the shared test server for the whole
// process. The lists it could not read are read again when the operator logs in, so he chooses
// from them and logs in without starting the program again.
#include <QComboBox>
#include <QLineEdit>

#include "client/shell/CEnterDlg.h"
#include "tests/client/shell/LoginFixture.h"
#include "tests/support/OwnServer.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

class OutageLoginTest : public test::OwnServerFirst, public LoginTest {};

TEST_F(OutageLoginTest, ALoginDialogOpenedWhileTheServerWasDownReadsItsListsOnceItIsBack) {
  test::MessageBoxes boxes;
  server.Stop();
  CEnterDlg dialog;
  test::ShowOnDesktop(dialog);
  ASSERT_EQ(dialog.AccountSetBox->count(), 0);
  test::GrabFitting(dialog, "CEnterDlg_server_down");

  server.Start();
  boxes.Clear();
  test::Click(test::Button(dialog, "确定"));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(dialog.AccountSetBox->currentText().toStdString(), test::ClientInstall::kZtName);
  test::ChooseInCombo(*test::FieldBeside(dialog, "登录用户"), "王五");
  test::Click(test::FieldBeside(dialog, "用户密码"));
  test::Type("secret");
  test::Click(test::Button(dialog, "确定"));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(client_.SessionRows(), 1);
}

}  // namespace
}  // namespace koval::client
