/*
 * Drives the client's windows by simulated mouse and keyboard for the journey tests, and reads the
 * database directly so they can check what each step stored. Control starts in StartAsSuperUser,
 * which brings up the application and its main frame; the later steps find their window through
 * Frame() and Displayed(), so they need that start first. A modal dialog is answered by a handler
 * registered before the click that opens it. The message box recorder is shared between steps, so
 * its texts pile up until someone clears it.
 */
#include "tests/client/journey/JourneyFixture.h"

#include <QMenuBar>
#include <QMessageBox>
#include <QTreeWidget>

#include "client/admin/CPurviewDlg.h"
#include "client/admin/CSetEmployeeDlg.h"
#include "client/master/CCpDlg.h"
#include "client/shell/CEnterDlg.h"
#include "client/shell/CSplash.h"
#include "client/widgets/CMycombobox.h"
#include "client/widgets/CTamselGrid.h"
#include "standins/financedb/FinanceAccountSet.h"
#include "tests/client/admin/TickInput.h"
#include "tests/support/TestServer.h"
#include "tests/support/client/BillEntry.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {

// The members are built before this body runs, so client_ can already supply the account set's id
// here.
Journey::Journey() {
  const test::TestServer& server = test::TestServer::Get();
  const financedb::FinanceAccountSet finance{client_.accountSet().ztId(), "默认账套",
                                             server.Address(), server.user,
                                             test::ClientInstall::Today().year};
  financedb::MakeFinanceAccountSet({server.ConnectionString(), server.user, server.password},
                                   finance);
}

Journey::Lines Journey::Query(const std::string& sql, const db::Params& params) const {
  Lines rows;
  for (db::Recordset rs = client_.QueryAccountSet(sql, params); !rs.IsEOF(); rs.MoveNext()) {
    std::string row;
    for (int c = 0; c < rs.FieldCount(); ++c) row += (c ? "|" : "") + rs.Fields(c).AsText();
    rows.push_back(row);
  }
  return rows;
}

std::string Journey::SessionUser() const {
  // The session is looked up by computer name, so a workstation with no row in l_CurrUser gives an
  // empty string.
  db::Recordset rs = client_.QuerySystem(
      "SELECT l_UserName FROM l_CurrUser WHERE l_ComputerName = $1", {client_.computerName()});
  return rs.IsEOF() ? std::string() : rs.Fields(0).AsText();
}

void Journey::ChooseInMenuBar(const QString& group, const QString& entry) {
  test::ChooseInMenuBar(*Frame().menuBar(), group, entry);
}

void Journey::StartAsSuperUser() {
  // Registered before InitInstance because the login dialog opens inside that call, which cannot
  // go on until the dialog is answered.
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
  // The splash may already be gone by now, so it is clicked only if it still exists.
  if (CSplash::Window()) test::Click(CSplash::Window());
  EXPECT_EQ(SessionUser(), "超级用户");
}

void Journey::LogInWhenAsked(const QString& user, const QString& password) {
  // The handler runs after this method has returned, so user and password are captured by value;
  // references would dangle.
  test::WhenModal<CEnterDlg>([user, password](CEnterDlg& login) {
    test::AwaitActive(login);
    test::ChooseInCombo(*test::FieldBeside(login, "登录用户"), user);
    // An empty password leaves the field untouched.
    if (!password.isEmpty()) {
      test::Click(test::FieldBeside(login, "用户密码"));
      test::Type(password);
    }
    test::Click(test::Button(login, "确定"));
  });
}

void Journey::LogInAgain(const QString& user) {
  LogInWhenAsked(user, "");
  test::AwaitActive(Frame());
  QMenu* system = test::OpenMenuBarMenu(*Frame().menuBar(), "系统");
  ASSERT_TRUE(system);
  test::ChooseInMenu(*system, "登录(&E)...");
  test::AwaitActive(Frame());
  EXPECT_EQ(SessionUser(), user.toStdString());
}

void Journey::Tool(const QString& caption) {
  test::Click(test::Button(Frame(), caption));
  test::AwaitInputHandled();
}

void Journey::Save() {
  // Earlier boxes would otherwise stay in the list and break the exact comparison below, which
  // expects just the question and the success message.
  boxes_.Clear();
  boxes_.Answer(QMessageBox::Yes);
  Tool("保存");
  EXPECT_EQ(boxes_.Texts(), (Lines{"真的保存这张单据吗?", "保存成功!"}));
}

QString Journey::Cell(CBillDlg& bill, int row, const QString& heading) {
  return test::BillCell(bill, row, heading);
}

// Leaves the rights window on display, which is where GrantRights expects to find it.
void Journey::AddOperators(const QStringList& names, const std::string& screen) {
  test::Click(test::Button(Frame(), "权限设置"));
  auto* rights = qobject_cast<CPurviewDlg*>(Displayed());
  ASSERT_TRUE(rights);
  test::WhenModal<CSetEmployeeDlg>([names, screen](CSetEmployeeDlg& operators) {
    test::AwaitActive(operators);
    for (const QString& name : names) {
      test::Click(test::Button(operators, "增加"));
      // The text goes to whatever has the focus, so this relies on 增加 having put it on the new
      // operator's entry.
      test::Type(name);
    }
    if (!screen.empty()) test::GrabScreen(operators, screen);
    test::Click(test::Button(operators, "退出"));
  });
  test::Click(test::Button(*rights, "操作员设置"));
}

void Journey::GrantRights(const std::vector<Grant>& grants) {
  auto* rights = qobject_cast<CPurviewDlg*>(Displayed());
  ASSERT_TRUE(rights);
  // Each operator is confirmed before the next is chosen, so two grants bring up 修改成功! twice.
  for (const Grant& grant : grants) {
    test::ChooseInCombo(*rights->OperatorBox, grant.who);
    test::Click(test::Button(*rights, "修改权限"));
    for (const QStringList& module : grant.modules)
      test::ClickTickBox(*rights->RightsTreeView,
                         test::OpenTickPath(*rights->RightsTreeView, module));
    test::Click(test::Button(*rights, "确    认"));
  }
}

void Journey::AddWarehouses(const QStringList& names, const std::string& screen) {
  ChooseInMenuBar("基础资料", "仓库");
  for (const QString& name : names) {
    test::Click(test::Button(Frame(), "增加记录"));
    test::Type(name);
    test::Press(Qt::Key_Tab);
  }
  test::GrabScreen(Frame(), screen);
  Tool("退出");
}

namespace {

// Each name typed into a row of the master-data window's grid that the toolbar's button `add`
// gives it (`firstAdd` the first).
void EnterNames(CCpDlg& window, const QStringList& names, const QString& firstAdd,
                const QString& add) {
  for (const QString& name : names) {
    // With 甲公司 and 乙公司, the first is added by `firstAdd` and the second by `add`. The comparison
    // is by text, so the names should be distinct. The buttons are sought in the top-level window
    // because the toolbar lies outside `window`.
    test::Click(test::Button(*window.window(), name == names.front() ? firstAdd : add));
    // The row just added is taken to be the grid's last.
    test::ClickCell(*window.m_grid, window.m_grid->Rows() - 1, 2);
    test::Type(name);
    test::Press(Qt::Key_Tab);
  }
}

}  // namespace

void Journey::AddPartners(const QStringList& names, const std::string& screen) {
  auto* partners = Open<CCpDlg>("基础资料", "往来单位");
  ASSERT_TRUE(partners);
  // The first under the root, the others beside it.
  EnterNames(*partners, names, "增加下级", "增加同级");
  test::GrabScreen(Frame(), screen);
  Tool("退出");
}

void Journey::AddProducts(const QStringList& names, const std::string& screen) {
  auto* products = Open<CCpDlg>("产品资料", "产品资料");
  ASSERT_TRUE(products);
  // The search is recursive because the category may sit below the top level; exactly one match is
  // required, so the click below cannot land on another node.
  const QList<QTreeWidgetItem*> finished =
      products->m_tree->findItems("001 产成品", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(finished.size(), 1);
  // The category is selected before 明细 so that the products entered next belong to it.
  test::ClickItem(*products->m_tree, products->m_tree->indexFromItem(finished[0]));
  test::Click(test::Button(Frame(), "明细"));
  // Products are all added by the same button, so both captions are equal.
  EnterNames(*products, names, "增加明细", "增加明细");
  test::GrabScreen(Frame(), screen);
  Tool("退出");
}

}  // namespace koval::client
