/*
 * Drives the password-change dialog with simulated keys and clicks against the test server, then
 * checks both what the user is told and what the server accepts afterwards. Open hands the dialog
 * its server, account set and user, Type fills the three boxes and confirms, and the message boxes
 * raised on the way collect in boxes_. Opens asks the operator service directly, so a test learns
 * whether a password really changed without relying on the dialog's own report. Since boxes_ keeps
 * adding up, a test that makes several attempts clears it before each one.
 */
#include "client/shell/CAlterPasswordDlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "client/widgets/CXPButton.h"
#include "platform/com/CreateObject.h"
#include "server/admin/staffrights/ISetEmployee.h"
#include "tests/client/shell/LoginFixture.h"
#include "tests/support/TestServer.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

class CAlterPasswordDlgTest : public LoginTest {
 protected:
  // The dialog as the login dialog opens it for the user.
  std::unique_ptr<CAlterPasswordDlg> Open(int userId) {
    auto dialog = std::make_unique<CAlterPasswordDlg>();
    dialog->Service = test::TestServer::Get().Address();
    dialog->ServiceUser = test::TestServer::Get().user;
    dialog->DataName = client_.accountSet().name();
    dialog->UserID = userId;
    test::ShowOnDesktop(*dialog);
    return dialog;
  }
  // Each box typed over (emptied for an empty text), then 确认.
  void Type(CAlterPasswordDlg& dialog, const char* old, const char* fresh, const char* again) {
    // The first pair is spelled out because it fixes the element type of the list; the bare braces
    // after it could not be deduced on their own.
    for (const auto& [label, text] :
         {std::pair{"旧 密 码:", old}, {"新 密 码:", fresh}, {"确认密码:", again}}) {
      test::ReplaceText(*test::FieldBeside(dialog, label), text);
      // An empty text has no character that could replace the old content, so Backspace does the
      // emptying.
      if (!*text) test::Press(Qt::Key_Backspace);
    }
    test::Click(test::Button(dialog, "确认"));
  }
  std::vector<std::string> Texts() const { return boxes_.Texts(); }

  test::MessageBoxes boxes_;
  // Whether the operator service takes this password for the user.
  bool Opens(int userId, const std::string& password) {
    auto employee = com::CreateInstance<ISetEmployee>("Staffrights.SetEmployee");
    // Only the integer 1 counts as accepted; any other answer of the service reads as a refusal.
    return employee->CheckPassword(test::TestServer::Get().Address(), test::TestServer::Get().user,
                                   client_.accountSet().name(), "", userId,
                                   password) == Variant::Int(1);
  }
};

TEST_F(CAlterPasswordDlgTest, RefusalsKeepTheDialogOpenAndThePasswordUnchanged) {
  // The first case differs from "secret" only in letter case and the second lacks its last letter,
  // so the old password must match exactly. The third gives the right one and so gets as far as
  // comparing the two new entries. The two wrong tries stay below the five after which even the
  // right password is refused.
  struct Case {
    const char *old, *fresh, *again, *told;
  } cases[] = {
      {"SECRET", "abc", "abc", "密码输入错误!"},
      {"secre", "abc", "abc", "密码输入错误!"},
      {"secret", "abc", "abd", "确认密码与新密码不一致!"},
  };
  auto dialog = Open(clerk_);
  for (const Case& c : cases) {
    boxes_.Clear();
    Type(*dialog, c.old, c.fresh, c.again);
    EXPECT_EQ(Texts(), std::vector<std::string>{c.told}) << c.old << c.fresh << c.again;
    EXPECT_TRUE(dialog->isVisible());
  }
  EXPECT_TRUE(Opens(clerk_, "secret"));
}

// Five wrong old passwords from this workstation stop the checks for a while: the right one is
// refused then too, told in one box, and the password stays.
TEST_F(CAlterPasswordDlgTest, AfterFiveWrongOldPasswordsTheRightOneWaitsAndOneBoxTellsWhy) {
  auto dialog = Open(clerk_);
  for (int i = 0; i < 5; ++i) {
    boxes_.Clear();
    Type(*dialog, "wrong", "abc", "abc");
    EXPECT_EQ(Texts(), std::vector<std::string>{"密码输入错误!"});
  }
  boxes_.Clear();
  Type(*dialog, "secret", "abc", "abc");
  EXPECT_EQ(Texts(), std::vector<std::string>{"密码错误次数太多,请5分钟后再试!"});
  EXPECT_TRUE(dialog->isVisible());
  test::GrabFitting(*dialog, "CAlterPasswordDlg_too_many_tries");
  // Dating the log entries back by five minutes stands in for waiting that long. Without it the
  // check below would still be refused, whatever password is stored.
  client_.QueryAccountSet(
      "UPDATE TA_Log SET l_Date = l_Date - interval '5 minutes' RETURNING l_ID");
  EXPECT_TRUE(Opens(clerk_, "secret"));
}

TEST_F(CAlterPasswordDlgTest, TheNewPasswordReplacesTheOld) {
  auto dialog = Open(clerk_);
  Type(*dialog, "secret", "fresh1", "fresh1");
  EXPECT_EQ(Texts(), std::vector<std::string>{"修改密码成功!"});
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(Opens(clerk_, "fresh1"));
  EXPECT_FALSE(Opens(clerk_, "secret"));
  // Only a hash is stored.
  EXPECT_EQ(client_
                .QueryAccountSet("SELECT count(*) FROM TA_EnterEmployee WHERE l_Password LIKE "
                                 "'%fresh1%'")
                .Fields(0)
                .AsInt(),
            0);
}

TEST_F(CAlterPasswordDlgTest, AnEmptyNewPasswordLetsAnyPasswordIn) {
  auto dialog = Open(clerk_);
  Type(*dialog, "secret", "", "");
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(Opens(clerk_, "anything"));
}

// The super user has no password here: only an empty old password proves that, and a wrong one is
// told before the new one is looked at.
TEST_F(CAlterPasswordDlgTest, WithoutAPasswordOnlyAnEmptyOldOneProvesIt) {
  // In the second case the new entries differ as well, yet the message is still the one about the
  // old password: the old one is judged first.
  struct Case {
    const char *old, *fresh, *again;
  } cases[] = {{"x", "abc", "abc"}, {"x", "abc", "abd"}};
  auto dialog = Open(0);
  for (const Case& c : cases) {
    boxes_.Clear();
    Type(*dialog, c.old, c.fresh, c.again);
    EXPECT_EQ(Texts(), std::vector<std::string>{"密码输入错误!"}) << c.old << c.fresh << c.again;
    EXPECT_TRUE(dialog->isVisible());
  }
  test::GrabFitting(*dialog, "CAlterPasswordDlg_no_password");
  // Still none set: any password opens.
  EXPECT_TRUE(Opens(0, "anything"));
}

TEST_F(CAlterPasswordDlgTest, TheSuperUserChangesTheAdministratorPassword) {
  auto dialog = Open(0);
  Type(*dialog, "", "boss42", "boss42");
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(Opens(0, "boss42"));
  EXPECT_FALSE(Opens(0, ""));
  // The super user's password is looked for in the system database, not in the account set where
  // the clerk's is kept. No row may hold it as typed.
  EXPECT_EQ(client_.QuerySystem("SELECT count(*) FROM l_Administrator WHERE l_Password = 'boss42'")
                .Fields(0)
                .AsInt(),
            0);
}

TEST_F(CAlterPasswordDlgTest, NoBoxTakesMoreThanTenCharacters) {
  auto dialog = Open(clerk_);
  for (QLineEdit* edit :
       {dialog->OldPasswordEdit, dialog->NewPasswordEdit, dialog->ConfirmPasswordEdit}) {
    test::Click(edit);
    // Twelve digits are typed and the first ten stay; the last two are dropped.
    test::Type("123456789012");
    EXPECT_EQ(edit->text(), "1234567890");
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  }
}

}  // namespace
}  // namespace koval::client
