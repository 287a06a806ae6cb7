/*
 * Runs the login dialog as an operator would, from the lists it offers to the session row a
 * successful login leaves in the system database. The tests prepare the database and theApp before
 * the dialog is made, because they check the state in which it first appears. Message boxes and
 * the password-change dialog are modal, so whatever has to happen while one is open is registered
 * before the click that opens it. The banner test stands apart: it needs no login fixture and
 * moves the banner by calling its step directly.
 */
#include "client/shell/CEnterDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "client/shell/CAlterPasswordDlg.h"
#include "client/widgets/CXPButton.h"
#include "tests/client/shell/LoginFixture.h"
#include "tests/support/Workstation.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/ControlNames.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

using CEnterDlgTest = LoginTest;

// Collects the entries in list order, so a comparison checks their order and number as well as
// their texts.
QStringList Items(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  return items;
}

TEST_F(CEnterDlgTest, TheDialogOffersTheSetsAndUsersWithTheLastLoginChosen) {
  // The stored login names this computer, and from it the dialog takes the user it preselects: 王五,
  // the second entry, instead of the super user at the top.
  client_.ExecSystem(
      "INSERT INTO l_LoginInfo (l_Computer, l_ZtName, l_UserName, l_Date) VALUES ($1, $2, "
      "'王五', '2026-01-05')",
      {client_.computerName(), test::ClientInstall::kZtName});
  theApp.ServerDate = "2026-09-30";
  CEnterDlg dialog;
  test::ShowOnDesktop(dialog);
  EXPECT_EQ(dialog.windowTitle(), "Koval运行平台");
  EXPECT_EQ(Items(*dialog.AccountSetBox), QStringList{test::ClientInstall::kZtName});
  EXPECT_EQ(Items(*dialog.UserBox), (QStringList{"超级用户", "王五"}));
  EXPECT_EQ(dialog.UserBox->currentText(), "王五");
  EXPECT_EQ(dialog.LoginDateEdit->date(), QDate(2026, 9, 30));
  EXPECT_EQ(dialog.PasswordEdit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.PasswordEdit->maxLength(), 10);
  test::GrabFitting(dialog, "CEnterDlg");
  // A reader hears each list by its caption, not by the value it shows, and the picture button by
  // what it does.
  EXPECT_EQ(test::AccessibleName(dialog.AccountSetBox), "注册账套");
  EXPECT_EQ(test::AccessibleName(dialog.UserBox), "登录用户");
  EXPECT_EQ(test::AccessibleName(dialog.ChangePasswordButton), "修改密码");
  EXPECT_EQ(test::UnnamedControls(dialog), std::vector<std::string>{});

  test::Click(test::Button(dialog, "全部弹出"));
  // The button adds 默认账套 in front, which moves the chosen set from the first place to the second.
  // The choice has to follow the set's name, not its position.
  EXPECT_EQ(Items(*dialog.AccountSetBox), (QStringList{"默认账套", test::ClientInstall::kZtName}));
  EXPECT_EQ(dialog.AccountSetBox->currentText(), test::ClientInstall::kZtName);

  // Choosing the super user puts the super user's rights into the block.
  test::ChooseInCombo(*test::FieldBeside(dialog, "登录用户"), "超级用户");
  EXPECT_EQ(dialog.model().Block().userId, 0);
  EXPECT_EQ(dialog.model().Block().rights, EnterModel::kSuperUserRights);
}

TEST_F(CEnterDlgTest, AWrongPasswordEmptiesTheBoxAndTheRightOneLogsIn) {
  test::MessageBoxes boxes;
  CEnterDlg dialog;
  test::ShowOnDesktop(dialog);
  test::ChooseInCombo(*test::FieldBeside(dialog, "登录用户"), "王五");
  // The date typed over, section by section.
  test::DoubleClick(dialog.LoginDateEdit, {8, dialog.LoginDateEdit->height() / 2});
  // In 2026, for example, the keys are 20260203, which fill year, month and day in turn and give 3
  // February 2026.
  test::Type(QString::number(ThisYear()) + "0203");
  test::Click(test::FieldBeside(dialog, "用户密码"));
  test::Type("wrong");
  test::Click(test::Button(dialog, "确定"));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"密码错误"});
  // The box is emptied and keeps the focus, so the next attempt can be typed at once and is not
  // appended to the wrong password. The refused attempt leaves no session row.
  EXPECT_EQ(dialog.PasswordEdit->text(), "");
  EXPECT_EQ(dialog.focusWidget(), dialog.PasswordEdit);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(client_.SessionRows(), 0);

  test::Click(dialog.PasswordEdit);
  test::Type("secret");
  // Return in the password box logs in just as the 确定 button does.
  test::Press(Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(client_.SessionRows(), 1);
  // The session carries the date typed into the dialog, 3 February of this year, and not the day
  // on which the test runs.
  EXPECT_EQ(client_
                .QuerySystem("SELECT to_char(l_LoginTime, 'YYYY-MM-DD') FROM l_CurrUser WHERE "
                             "l_ComputerName = $1",
                             {client_.computerName()})
                .Fields(0)
                .AsText(),
            QDate(ThisYear(), 2, 3).toString(Qt::ISODate).toStdString());
}

TEST_F(CEnterDlgTest, AnOperatorWorkingElsewhereIsToldWhereAndTheLoginGoesOn) {
  // The other workstation's login has to stand before this one is tried, since it is what raises
  // the message.
  test::LoginElsewhere elsewhere(
      {.ztId = client_.accountSet().ztId(), .userId = clerk_, .password = "secret"});
  test::MessageBoxes boxes;
  // The picture can only be taken while the box is up, as the click on 确定 returns after it has
  // closed. There may be no active modal widget at that moment, hence the test for null.
  boxes.WhileShown([](const test::MessageBoxes::Box&) {
    if (QWidget* box = QApplication::activeModalWidget())
      test::GrabScreen(*box, "CEnterDlgElsewhere");
  });
  CEnterDlg dialog;
  test::ShowOnDesktop(dialog);
  test::ChooseInCombo(*test::FieldBeside(dialog, "登录用户"), "王五");
  test::Click(test::FieldBeside(dialog, "用户密码"));
  test::Type("secret");
  test::Click(test::Button(dialog, "确定"));
  EXPECT_EQ(boxes.Texts(),
            std::vector<std::string>{"操作员王五已在工作站" + elsewhere.computerName() + "登录!"});
  // The message only informs: the login is accepted although the operator's other session exists.
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(client_.SessionRows(), 1);
}

TEST_F(CEnterDlgTest, ThePasswordOfTheChosenUserIsChangedFromTheDialog) {
  test::MessageBoxes boxes;
  CEnterDlg dialog;
  test::ShowOnDesktop(dialog);
  test::ChooseInCombo(*dialog.UserBox, "王五");
  // Registered before the button is clicked, because that click does not return until the change
  // dialog has closed.
  test::WhenModal<CAlterPasswordDlg>([&](CAlterPasswordDlg& change) {
    test::AwaitActive(change);
    EXPECT_EQ(change.UserID, clerk_);
    EXPECT_EQ(change.DataName, client_.accountSet().name());
    for (const auto& [label, text] :
         {std::pair{"旧 密 码:", "secret"}, {"新 密 码:", "fresh1"}, {"确认密码:", "fresh1"}}) {
      test::Click(test::FieldBeside(change, label));
      test::Type(text);
    }
    test::GrabFitting(change, "CAlterPasswordDlg");
    test::Click(test::Button(change, "确认"));
  });
  test::Click(dialog.ChangePasswordButton);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"修改密码成功!"});

  // The same login dialog stays open and must follow the change: the old password is refused and
  // the new one logs in. Clearing the recorder keeps the success message out of the next
  // comparison.
  boxes.Clear();
  test::Click(dialog.PasswordEdit);
  test::Type("secret");
  test::Click(dialog.OkButton);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"密码错误"});
  test::Click(dialog.PasswordEdit);
  test::Type("fresh1");
  test::Click(dialog.OkButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(CEnterDlgBanner, TheBannerMovesLeftAndComesBackFromTheRight) {
  ui::MessageRecorder messages;
  CEnterDlg dialog;
  EXPECT_EQ(dialog.LoginBannerX, 200);
  dialog.StepBanner();
  EXPECT_EQ(dialog.LoginBannerX, 190);
  // Each step moves the banner 10 to the left. At -800 it still moves on to -810, but from -810
  // the next step puts it at 310 instead of -820, further right than its starting place of 200.
  dialog.LoginBannerX = -800;
  dialog.StepBanner();
  EXPECT_EQ(dialog.LoginBannerX, -810);
  dialog.StepBanner();
  EXPECT_EQ(dialog.LoginBannerX, 310);
}

}  // namespace
}  // namespace koval::client
