/*
 * Drives the SQL server settings dialog against a real settings file in a temporary client install
 * and the running test server. The dialog takes its values from the file when constructed, so a
 * test puts the file in the wanted state first and builds the dialog afterwards. What a click
 * leads to is then read from outside: the bytes of the file, the count of session rows and the
 * message texts gathered by the fixture.
 */
#include "client/shell/CSettingDlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLineEdit>
#include <fstream>
#include <sstream>

#include "client/shell/CTradedeskApp.h"
#include "client/widgets/CXPButton.h"
#include "common/GlobalInfoBlock.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/com/CreateObject.h"
#include "platform/ui/MessageHook.h"
#include "server/session/ICNewInfo.h"
#include "tests/support/TestServer.h"
#include "tests/support/client/ClientInstall.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

class CSettingDlgTest : public ::testing::Test {
 protected:
  std::filesystem::path SettingsFile() const {
    return server::SystemSettingsPath(client_.folder().string());
  }
  // Read in binary, so the "\r\n" line ends can be compared byte for byte.
  std::string FileBytes() const {
    std::ifstream file(SettingsFile(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }
  // Gives this computer a session in the account set. A failed ASSERT leaves only this helper and
  // the calling test runs on, so a test that relies on the row counts it as well.
  void StoreSessionRow() const {
    GlobalInfoBlock block;
    block.ztId = client_.accountSet().ztId();
    block.computerName = client_.computerName();
    ASSERT_EQ(com::CreateInstance<ICNewInfo>("Gatehouse.CNewInfo")->AddInfo(block.ToVariant()),
              Variant::Int(1));
  }
  std::vector<std::string> Texts() const { return boxes_.Texts(); }

  test::ClientInstall client_;
  test::MessageBoxes boxes_;
  const test::TestServer& server_ = test::TestServer::Get();
};

TEST_F(CSettingDlgTest, TheDialogShowsTheFilesValuesWithThePasswordHidden) {
  CSettingDlg dialog;
  EXPECT_EQ(dialog.ServerEdit->text().toStdString(), server_.Address());
  EXPECT_EQ(dialog.UserEdit->text().toStdString(), server_.user);
  EXPECT_EQ(dialog.PasswordEdit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.windowTitle(), "设置");
}

TEST_F(CSettingDlgTest, SavingWritesTheFileForItsOwnerAndEndsTheSession) {
  StoreSessionRow();
  // Without a row to begin with, the zero at the end would prove nothing.
  ASSERT_EQ(client_.SessionRows(), 1);
  // The file is written anew, so an older one readable by others becomes private.
  ASSERT_EQ(chmod(SettingsFile().c_str(), 0644), 0);

  CSettingDlg dialog;
  test::ShowOnDesktop(dialog);
  test::GrabFitting(dialog, "CSettingDlg");
  test::Click(test::Button(dialog, "确定"));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
  // The address goes under #Service, while #Server holds the fixed word SQLSERVER. The number of
  // tabs differs by key and belongs to the format: two after #Server and #User, one after #Service
  // and #Password.
  EXPECT_EQ(FileBytes(), "#Server\t\tSQLSERVER\r\n#Service\t" + server_.Address() +
                             "\r\n#User\t\t" + server_.user + "\r\n#Password\t" + server_.password +
                             "\r\n");
  struct stat st {};
  ASSERT_EQ(stat(SettingsFile().c_str(), &st), 0);
  // The mask drops the file type bits. 0600 means read and write for the owner alone, down from
  // the 0644 set above.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(client_.SessionRows(), 0);
}

TEST_F(CSettingDlgTest, RefusalsLeaveTheFileAndTheSessionAsTheyWere) {
  StoreSessionRow();
  const std::string before = FileBytes();
  // Each row spoils one field and keeps the other good, so the message can only come from the
  // spoilt one.
  struct Case {
    std::string server, user;
    std::string told;
  } cases[] = {
      {server_.Address(), "", "用户名不能为空!"},
      {"127.0.0.1,1", server_.user, "127.0.0.1,1的数据库没有打开!请选择SQL服务器!"},
  };
  for (const Case& c : cases) {
    boxes_.Clear();
    CSettingDlg dialog;
    test::ShowOnDesktop(dialog);
    test::ReplaceText(*test::FieldBeside(dialog, "服务器名称："), QString::fromStdString(c.server));
    test::ReplaceText(*test::FieldBeside(dialog, "用      户："), QString::fromStdString(c.user));
    if (c.user.empty()) test::Press(Qt::Key_Backspace);
    test::Click(test::Button(dialog, "确定"));
    EXPECT_TRUE(dialog.isVisible()) << c.told;
    // The whole list is compared, so a second message after the refusal would fail too.
    EXPECT_EQ(Texts(), std::vector<std::string>{c.told});
    if (c.user.empty()) {
      EXPECT_EQ(dialog.focusWidget(), dialog.UserEdit);
    }
  }
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(client_.SessionRows(), 1);
}

TEST_F(CSettingDlgTest, EnterSavesNothing) {
  CSettingDlg dialog;
  test::ShowOnDesktop(dialog);
  test::ReplaceText(*test::FieldBeside(dialog, "服务器名称："), "elsewhere,5432");
  // Qt tells the main Return key from the keypad's Enter, and either could press a dialog's
  // default button, so both are tried.
  test::Press(Qt::Key_Return);
  test::Press(Qt::Key_Enter);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(Texts().empty());
  EXPECT_NE(FileBytes().find(server_.Address()), std::string::npos);
}

TEST_F(CSettingDlgTest, AFileInAnotherOrderWithMoreLinesReadsTheSame) {
  // The keys stand in reverse order among a remark and an unknown key, and each line ends in
  // "\r\r\n", which is what Windows text mode makes of a written "\r\n". The values must come out
  // without the stray carriage returns. The temporary stream closes at the end of this statement,
  // so the file is complete before the dialog reads it.
  std::ofstream(SettingsFile(), std::ios::binary)
      << "; written by hand\r\r\n#Password\tp w\r\r\n#User\t\tsa\r\r\n#Other\tx\r\r\n"
         "#Service\tdbhost,5433\r\r\n#Server\t\tSQLSERVER\r\r\n";
  CSettingDlg dialog;
  EXPECT_EQ(dialog.ServerEdit->text(), "dbhost,5433");
  EXPECT_EQ(dialog.UserEdit->text(), "sa");
  EXPECT_EQ(dialog.PasswordEdit->text(), "p w");  // a value keeps its blanks
}

}  // namespace
}  // namespace koval::client
