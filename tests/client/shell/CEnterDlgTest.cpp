#include "client/shell/CEnterDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include "client/shell/CAlterPasswordDlg.h"
#include "client/shell/CXPButton.h"
#include "tests/client/shell/LoginFixture.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::client {
namespace {

using CEnterDlgTest = LoginTest;

QStringList Items(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  return items;
}

TEST_F(CEnterDlgTest, TheDialogOffersTheSetsAndUsersWithTheLastLoginChosen) {
  client_.ExecSystem(
      "INSERT INTO l_LoginInfo (l_Computer, l_ZtName, l_UserName, l_Date) VALUES ($1, $2, "
      "'王五', '2026-01-05')",
      {client_.computerName(), test::ClientInstall::kZtName});
  theApp.ServerDate = "2026-09-30";
  CEnterDlg dialog;
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Koval运行平台");
  EXPECT_EQ(Items(*dialog.AccountSetBox), QStringList{test::ClientInstall::kZtName});
  EXPECT_EQ(Items(*dialog.UserBox), (QStringList{"超级用户", "王五"}));
  EXPECT_EQ(dialog.UserBox->currentText(), "王五");
  EXPECT_EQ(dialog.LoginDateEdit->date(), QDate(2026, 9, 30));
  EXPECT_EQ(dialog.PasswordEdit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.PasswordEdit->maxLength(), 10);

  QTest::mouseClick(dialog.ShowAllButton, Qt::LeftButton);
  EXPECT_EQ(Items(*dialog.AccountSetBox), (QStringList{"默认账套", test::ClientInstall::kZtName}));
  EXPECT_EQ(dialog.AccountSetBox->currentText(), test::ClientInstall::kZtName);

  // Choosing the super user puts the super user's rights into the block.
  dialog.UserBox->setCurrentIndex(0);
  EXPECT_EQ(dialog.model().Block().userId, 0);
  EXPECT_EQ(dialog.model().Block().rights, EnterModel::kSuperUserRights);
}

TEST_F(CEnterDlgTest, AWrongPasswordEmptiesTheBoxAndTheRightOneLogsIn) {
  CEnterDlg dialog;
  dialog.show();
  dialog.UserBox->setCurrentIndex(1);
  dialog.LoginDateEdit->setDate(QDate(ThisYear(), 2, 3));
  QTest::keyClicks(dialog.PasswordEdit, "wrong");
  QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
  EXPECT_EQ(Texts(), std::vector<std::string>{"密码错误"});
  EXPECT_EQ(dialog.PasswordEdit->text(), "");
  EXPECT_EQ(dialog.focusWidget(), dialog.PasswordEdit);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(client_.SessionRows(), 0);

  QTest::keyClicks(dialog.PasswordEdit, "secret");
  QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(client_.SessionRows(), 1);
  EXPECT_EQ(client_
                .QuerySystem("SELECT to_char(l_LoginTime, 'YYYY-MM-DD') FROM l_CurrUser WHERE "
                             "l_ComputerName = $1",
                             {client_.computerName()})
                .Fields(0)
                .AsText(),
            QDate(ThisYear(), 2, 3).toString(Qt::ISODate).toStdString());
}

TEST_F(CEnterDlgTest, ThePasswordOfTheChosenUserIsChangedFromTheDialog) {
  CEnterDlg dialog;
  dialog.show();
  dialog.UserBox->setCurrentIndex(1);
  test::WhenModal<CAlterPasswordDlg>([&](CAlterPasswordDlg& change) {
    EXPECT_EQ(change.UserID, clerk_);
    EXPECT_EQ(change.DataName, client_.accountSet().name());
    change.OldPasswordEdit->setText("secret");
    change.NewPasswordEdit->setText("fresh1");
    change.ConfirmPasswordEdit->setText("fresh1");
    change.OkButton->click();
  });
  QTest::mouseClick(dialog.ChangePasswordButton, Qt::LeftButton);
  EXPECT_EQ(Texts(), std::vector<std::string>{"修改密码成功!"});

  messages_.Clear();
  QTest::keyClicks(dialog.PasswordEdit, "secret");
  QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
  EXPECT_EQ(Texts(), std::vector<std::string>{"密码错误"});
  QTest::keyClicks(dialog.PasswordEdit, "fresh1");
  QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(CEnterDlgBanner, TheBannerMovesLeftAndComesBackFromTheRight) {
  ui::MessageRecorder messages;
  CEnterDlg dialog;
  EXPECT_EQ(dialog.LoginBannerX, 200);
  dialog.StepBanner();
  EXPECT_EQ(dialog.LoginBannerX, 190);
  dialog.LoginBannerX = -800;
  dialog.StepBanner();
  EXPECT_EQ(dialog.LoginBannerX, -810);
  dialog.StepBanner();
  EXPECT_EQ(dialog.LoginBannerX, 310);
}

}  // namespace
}  // namespace koval::client
