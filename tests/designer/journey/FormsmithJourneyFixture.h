#pragma once
// Tradedesk and Formsmith on one workstation, started as their programs start, on an account set
// made as the run command makes it (QueryFixture's, with its little master data), driven by the
// mouse and the keyboard: the clerk 王五 logged in to Tradedesk with every right, Formsmith on
// that login's account set.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <cmath>
#include <map>

#include "client/bill/CBillDlg.h"
#include "client/query/CQueryTreeDlg.h"
#include "client/shell/CEnterDlg.h"
#include "client/shell/CMainFrame.h"
#include "client/shell/CSplash.h"
#include "client/shell/CTradedeskView.h"
#include "client/shell/CommandIds.h"
#include "designer/shell/CFormsmithApp.h"
#include "designer/shell/CreateBill.h"
#include "designer/shell/FormulaDlg.h"
#include "designer/treedesign/QueryDesignerView.h"
#include "platform/com/CreateObject.h"
#include "tests/client/query/QueryFixture.h"
#include "tests/designer/shell/FormsmithFixture.h"
#include "tests/designer/treedesign/QueryDesignInput.h"
#include "tests/support/TempInstall.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"

namespace koval::designer {

namespace cmd = client::command;
using client::query::QueryFixture;

class FormsmithJourney : public QueryFixture, protected FormsmithHand {
 protected:
  FormsmithJourney() : FormsmithHand(formsmith_) {
    // The run command registers the cell-report window and the printing engine as well.
    for (const char* library : {"Gridbook", "Pressroom"}) {
      std::string whyNot;
      EXPECT_EQ(com::RegisterServerLibrary(test::TempInstall::LibraryPath(library), &whyNot), 0)
          << library << ": " << whyNot;
    }
  }
  ~FormsmithJourney() override {
    if (formsmith_) delete formsmith_.data();
    theApp.ExitInstance();
    AttachDefaultNoAsker({});
    client::theApp.ExitInstance();
  }

  // The clerk's login in the login dialog the start-up or 系统 > 登录 shows.
  static void LogInWhenAsked() {
    test::WhenModal<client::CEnterDlg>([](client::CEnterDlg& login) {
      test::ChooseInCombo(*test::FieldBeside(login, "注册账套"), test::ClientInstall::kZtName);
      test::ChooseInCombo(*test::FieldBeside(login, "登录用户"), "王五");
      test::ReplaceText(*test::FieldBeside(login, "用户密码"), "secret");
      test::Click(login.OkButton);
      // A step that failed leaves the dialog: it goes, so the test goes on to tell.
      if (login.isVisible()) test::Click(login.CancelButton);
    });
  }
  void LogInAgain() {
    test::ShowOnDesktop(*tradedesk_);
    LogInWhenAsked();
    test::ChooseInMenuBar(*tradedesk_->menuBar(), "系统", "登录...");
  }
  void ClickTool(int commandId) {
    test::Click(tradedesk_->MainToolBar->widgetForAction(tradedesk_->CommandAction(commandId)));
    test::AwaitInputHandled();
  }
  template <class Window>
  Window* Module(const QString& group, const QString& name) {
    test::ShowOnDesktop(*tradedesk_);
    test::ChooseInMenuBar(*tradedesk_->menuBar(), group, name);
    // The window on display: the view keeps one window per module.
    auto* window = qobject_cast<Window*>(tradedesk_->View()->CurrentWindow.data());
    EXPECT_TRUE(window && window->isVisible()) << name.toStdString() << " did not open";
    return window;
  }
  void ShowFormsmith() { test::ShowOnDesktop(*formsmith_, {1600, 1000}); }
  // Tradedesk started and logged in as the clerk, then Formsmith on its account set.
  void StartBoth() {
    LogInWhenAsked();
    ASSERT_TRUE(client::theApp.InitInstance()) << ::testing::PrintToString(boxes_.Texts());
    tradedesk_ = qobject_cast<client::CMainFrame*>(client::theApp.m_pMainWnd.data());
    ASSERT_TRUE(tradedesk_);
    // Its splash takes the first click or key while it stands: the clerk waits for it to go.
    ASSERT_TRUE(QTest::qWaitFor([] { return !client::CSplash::Window(); }));
    InstallMessageBoxes();
    ASSERT_TRUE(theApp.InitInstance()) << ::testing::PrintToString(boxes_.Texts());
    formsmith_ = theApp.m_pMainWnd;
    ShowFormsmith();
    boxes_.Clear();
  }

  // The tree query opened in Tradedesk's window from 查询报表 and run: every category marked,
  // 显示查询. Null when it did not open.
  client::CQueryTreeDlg* ShowTreeQuery(const QString& name) {
    auto* window = Module<client::CQueryTreeDlg>("查询报表", name);
    if (!window) return nullptr;
    QTreeWidgetItem* root = window->m_tree->topLevelItem(0);
    const QRect at = window->m_tree->visualItemRect(root);
    test::Click(window->m_tree->viewport(), QPoint(at.left() + 8, at.center().y()));
    ClickTool(cmd::kShowQuery);
    return window;
  }
  // The February-style run of the query in Tradedesk's window: per category name its figures
  // as shown.
  std::map<std::string, std::vector<double>> RunQuery(const QString& name) {
    auto* window = ShowTreeQuery(name);
    if (!window) return {};
    const ui::FlexGrid& grid = *window->m_gridSummary;
    std::map<std::string, std::vector<double>> figures;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
      std::vector<double> values;
      for (int c = 3; c < grid.Cols(); ++c)
        values.push_back(grid.TextMatrix(r, c).remove(',').trimmed().toDouble());
      figures[grid.TextMatrix(r, 2).trimmed().toStdString()] = values;
    }
    test::GrabScreen(*tradedesk_, "journey_tree_query_" + name.toStdString());
    return figures;
  }
  // The quantity sold this month, of the products under the category (all of them for 0).
  double SoldThisMonth(int32_t category) {
    return std::stod(
        Query("select coalesce(sum(b.l_236), 0) from ta_55 b join ta_54 h on h.l_billid ="
              " b.l_billid join ta_9 p on p.l_id = b.l_230 where ($1 = 0 or p.l_firstid = $1)"
              " and h.l_date >= date_trunc('month', current_date) and h.l_date <= current_date",
              {category})
            .at(0));
  }
  int32_t IdOf(const std::string& name, int kind) {
    const Lines ids =
        Query("select l_id from ta_tablename where l_name = $1 and l_type = $2", {name, kind});
    return ids.empty() ? 0 : std::stoi(ids.front());
  }

  test::MessageBoxes boxes_;
  QPointer<client::CMainFrame> tradedesk_;
  QPointer<CMainFrame> formsmith_;
};

}  // namespace koval::designer
