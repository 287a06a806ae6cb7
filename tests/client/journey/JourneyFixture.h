#pragma once
// The journeys through the real client as main() makes it, on an install made as the run command
// makes it (the set's finance side included): the start-up's login dialog, 系统 → 登录, the
// module windows chosen in the menu bar and driven by the toolbar, and what the super user and a
// clerk do first on a new install (operators and their rights, warehouses, partners, products),
// every step by mouse and keyboard. The database is read between the steps.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <array>
#include <string>
#include <vector>

#include "client/bill/CBillDlg.h"
#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CTradedeskView.h"
#include "platform/db/Recordset.h"
#include "tests/support/FinanceDatabases.h"
#include "tests/support/client/ClientInstall.h"
#include "tests/support/qt/MessageBoxes.h"

namespace koval::client {

class Journey : public ::testing::Test {
 protected:
  using Lines = std::vector<std::string>;
  // An operator and the modules ticked for it in the rights window (group, module).
  struct Grant {
    QString who;
    std::vector<QStringList> modules;
  };

  // The set's finance side for this year, as the run command's makefinancedb makes it.
  Journey();

  // Rows of a query on the account set, columns joined by "|".
  Lines Query(const std::string& sql, const db::Params& params = {}) const;
  // The operator of this workstation's session.
  std::string SessionUser() const;

  CMainFrame& Frame() const { return *theApp.m_pMainWnd; }
  QWidget* Displayed() const { return Frame().View()->CurrentWindow; }
  template <class Window>
  Window* Open(const QString& group, const QString& entry) {
    ChooseInMenuBar(group, entry);
    auto* window = qobject_cast<Window*>(Displayed());
    if (!window) ADD_FAILURE() << entry.toStdString() << " opened no window of its kind";
    return window;
  }
  void ChooseInMenuBar(const QString& group, const QString& entry);

  // The program started as main() starts it, the super user chosen in its login dialog.
  void StartAsSuperUser();
  // The login dialog, once it opens, answered as `user` with `password`.
  static void LogInWhenAsked(const QString& user, const QString& password);
  // 系统 → 登录, as `user`.
  void LogInAgain(const QString& user);

  // Clicks the toolbar's button that reads `caption`.
  void Tool(const QString& caption);
  // The bill on display saved by the toolbar's 保存, the question answered 是.
  void Save();
  static QString Cell(CBillDlg& bill, int row, const QString& heading);

  // The super user's first steps in 权限设置: 操作员设置 adds the operators; each grant's
  // modules are ticked for its operator and 确认ed.
  void AddOperators(const QStringList& names, const std::string& screen = "");
  void GrantRights(const std::vector<Grant>& grants);
  // A clerk's: warehouses in 仓库 (增加记录, the name, Tab), partners in 往来单位 (增加下级, the
  // name in its cell), products under 产成品 in 产品资料 (明细, 增加明细, the name); each window
  // grabbed into screens/<screen>.png before 退出.
  void AddWarehouses(const QStringList& names, const std::string& screen);
  void AddPartners(const QStringList& names, const std::string& screen);
  void AddProducts(const QStringList& names, const std::string& screen);

  test::OwnFinanceDatabases finance_;
  test::ClientInstall client_{test::ClientInstall::Directory::AsRunMakesIt};
  test::MessageBoxes boxes_;
};

}  // namespace koval::client
