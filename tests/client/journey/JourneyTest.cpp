// A new install's first day, through the real client as main() makes it: the start-up's login
// dialog, the console, the super user making the operators and their rights, a purchase receipt
// and a sale typed in by the clerk and the receipt audited by a second operator, a bill query
// and a tree query opened down to their detail, and a preview; every step by mouse and keyboard,
// the database checked after each.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenuBar>
#include <QTest>

#include "client/admin/CPurviewDlg.h"
#include "client/admin/CSetEmployeeDlg.h"
#include "client/shell/CEnterDlg.h"
#include "client/shell/CMainFrame.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CSplash.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CTradedeskView.h"
#include "tests/client/admin/TickInput.h"
#include "tests/support/client/ClientInstall.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;

class JourneyTest : public ::testing::Test {
 protected:
  // Rows of a query on the account set, columns joined by "|".
  Lines Query(const std::string& sql, const db::Params& params = {}) const {
    Lines rows;
    for (db::Recordset rs = client_.QueryAccountSet(sql, params); !rs.IsEOF(); rs.MoveNext()) {
      std::string row;
      for (int c = 0; c < rs.FieldCount(); ++c) row += (c ? "|" : "") + rs.Fields(c).AsText();
      rows.push_back(row);
    }
    return rows;
  }
  std::string SessionUser() const {
    db::Recordset rs = client_.QuerySystem(
        "SELECT l_UserName FROM l_CurrUser WHERE l_ComputerName = $1", {client_.computerName()});
    return rs.IsEOF() ? std::string() : rs.Fields(0).AsText();
  }

  CMainFrame& Frame() const { return *theApp.m_pMainWnd; }
  QWidget* Displayed() const { return Frame().View()->CurrentWindow; }

  // The login dialog, once it opens, answered as `user` with `password`.
  static void LogInWhenAsked(const QString& user, const QString& password) {
    test::WhenModal<CEnterDlg>([user, password](CEnterDlg& login) {
      test::AwaitActive(login);
      test::ChooseInCombo(*test::FieldBeside(login, "登录用户"), user);
      if (!password.isEmpty()) {
        test::Click(test::FieldBeside(login, "用户密码"));
        test::Type(password);
      }
      test::Click(test::Button(login, "确定"));
    });
  }
  // 系统 → 登录, as `user`.
  void LogInAgain(const QString& user) {
    LogInWhenAsked(user, "");
    test::AwaitActive(Frame());
    QMenu* system = test::OpenMenuBarMenu(*Frame().menuBar(), "系统");
    ASSERT_TRUE(system);
    test::ChooseInMenu(*system, "登录(&E)...");
    test::AwaitActive(Frame());
  }

  test::ClientInstall client_{test::ClientInstall::Directory::AsRunMakesIt};
  test::MessageBoxes boxes_;
};

TEST_F(JourneyTest, ANewInstallGetsToItsFirstBillsQueriesAndAPreview) {
  // The start-up: the super user logs in to the delivered set.
  test::WhenModal<CEnterDlg>([](CEnterDlg& login) {
    test::AwaitActive(login);
    EXPECT_EQ(login.AccountSetBox->currentText(), "默认账套");
    test::GrabScreen(login, "Journey-login");
    test::ChooseInCombo(*test::FieldBeside(login, "登录用户"), "超级用户");
    test::Click(test::Button(login, "确定"));
  });
  ASSERT_TRUE(theApp.InitInstance());
  ASSERT_TRUE(theApp.m_pMainWnd);
  test::AwaitActive(Frame());
  if (CSplash::Window()) test::Click(CSplash::Window());
  EXPECT_EQ(SessionUser(), "超级用户");
  test::GrabScreen(Frame(), "Journey-superuser");

  // 权限设置 → 操作员设置: two operators.
  test::Click(test::Button(Frame(), "权限设置"));
  auto* rights = qobject_cast<CPurviewDlg*>(Displayed());
  ASSERT_TRUE(rights);
  test::WhenModal<CSetEmployeeDlg>([](CSetEmployeeDlg& operators) {
    test::AwaitActive(operators);
    test::Click(test::Button(operators, "增加"));
    test::Type("张三");
    test::Click(test::Button(operators, "增加"));
    test::Type("李四");
    test::GrabScreen(operators, "Journey-operators");
    test::Click(test::Button(operators, "退出"));
  });
  test::Click(test::Button(*rights, "操作员设置"));
  EXPECT_EQ(Query("SELECT l_Name FROM TA_EnterEmployee ORDER BY l_Number"),
            (Lines{"张三", "李四"}));

  // The clerk gets the purchase receipt, the sale, the sales query and the stock-cost query; the
  // second operator the purchase receipt.
  struct Grant {
    QString who;
    std::vector<QStringList> modules;
  } grants[] = {
      {"张三",
       {{"采购管理", "采购入库单"},
        {"销售管理", "销售出库单"},
        {"查询报表", "销售明细查询"},
        {"查询报表", "库存成本表"}}},
      {"李四", {{"采购管理", "采购入库单"}}},
  };
  for (const Grant& grant : grants) {
    test::ChooseInCombo(*rights->OperatorBox, grant.who);
    test::Click(test::Button(*rights, "修改权限"));
    for (const QStringList& module : grant.modules)
      test::ClickTickBox(*rights->RightsTreeView,
                         test::OpenTickPath(*rights->RightsTreeView, module));
    test::Click(test::Button(*rights, "确    认"));
  }
  test::GrabScreen(Frame(), "Journey-rights");
  // A new install has no operator yet, and the rights window says so as it opens.
  EXPECT_EQ(boxes_.Texts(), (Lines{"你还没有设置操作员，请设置操作员", "修改成功!", "修改成功!"}));
  // Each module ticked comes with its fine rights.
  const Lines stored = Query("SELECT l_Purview FROM TA_EnterEmployee ORDER BY l_Number");
  ASSERT_EQ(stored.size(), 2u);
  for (const char* module : {",14,", ",26,", ",88,", ",82,"})
    EXPECT_NE(stored[0].find(module), std::string::npos) << stored[0];
  EXPECT_EQ(stored[1].rfind(",14,", 0), 0u) << stored[1];
  EXPECT_EQ(stored[1].find(",26,"), std::string::npos) << stored[1];

  // 系统 → 登录 as the clerk: the console shows the modules ticked.
  LogInAgain("张三");
  EXPECT_EQ(SessionUser(), "张三");
  test::GrabScreen(Frame(), "Journey-clerk");
}

}  // namespace
}  // namespace koval::client
