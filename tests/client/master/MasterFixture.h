#pragma once
// What the master-data window tests share: a client workstation logged in as an operator whose
// rights the test chooses, a message recorder, the windows made the way the main view makes them,
// and reading the account set back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/shell/CModuleWindow.h"
#include "client/shell/ClientSession.h"
#include "platform/ui/MessageHook.h"
#include "platform/ui/qt/FlexGrid.h"
#include "tests/support/client/ClientInstall.h"
#include "tests/support/client/MainWindowHost.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client::master {

using Lines = std::vector<std::string>;

class MasterTest : public ::testing::Test {
 protected:
  MasterTest();
  ~MasterTest() override;

  // Logs an operator in with the rights text built from the module table ids and fine rights
  // (by module and name) given.
  struct FineRightName {
    int32_t table;
    std::string name;
  };
  void LogIn(const std::vector<int32_t>& modules, const std::vector<FineRightName>& fineRights);
  // Every fine right of the modules.
  void LogInWithAllRights(const std::vector<int32_t>& modules);
  // The code table 计量单位 (ta_1) holding 个 (row 10000) and 米 (row 20000), its window's kind
  // chosen and an operator logged in with every right of it, as the code-table window's tests
  // begin.
  void LogInOverUnits();
  // Only the two units stored, the window's kind chosen; nobody logged in.
  void StoreUnits();
  // The operator logged in here, logging in at another workstation as it is stored: the same
  // id, password and rights.
  test::Workstation::Login SameOperatorElsewhere() const;
  int32_t FineRightId(int32_t table, const std::string& name) const;

  // The window of a module, made, given its record and shown as the main view does.
  template <class Window>
  std::unique_ptr<Window> Open(int32_t kind, int32_t tableId, int32_t sourceTableId = 0) {
    std::unique_ptr<CModuleWindow> made(MakeModuleWindow(kind, nullptr));
    auto* window = dynamic_cast<Window*>(made.get());
    EXPECT_NE(window, nullptr);
    if (!window) return nullptr;
    made.release();
    ModuleRecord record;
    record.TableId = tableId;
    record.Kind = kind;
    record.SourceTableId = sourceTableId;
    window->ApplyModule(record, CModuleWindow::Moment::EveryTime);
    window->ApplyModule(record, CModuleWindow::Moment::BeforeCreation);
    window->ApplyModule(record, CModuleWindow::Moment::AfterCreation);
    // The operator works in it: focus moves between its controls as he clicks.
    test::ShowOnDesktop(*window, {1000, 700});
    window->FirstShown();
    return std::unique_ptr<Window>(window);
  }

  // The module's window as the operator opens it: the client's main window on the desktop, with
  // the menus of the operator's rights and its toolbar, and the module chosen in its menu.
  template <class Window>
  Window* OpenFromMenu(const QString& entry) {
    desk_ = std::make_unique<test::MainWindowHost>();
    return desk_->OpenModule<Window>(entry);
  }

  // A left click on the grid's cell, scrolled into view first as the operator scrolls to it.
  static void Click(ui::FlexGrid& grid, int row, int col);
  // Each of `typed` typed on the grid's current cell, which has no editor: told by `told` alone
  // (in `boxes`), the current cell kept and `edit` still hidden.
  static void ExpectTypingRefused(ui::FlexGrid& grid, const QWidget& edit, test::MessageBoxes& boxes,
                                  const std::vector<QString>& typed, const std::string& told);
  // The window as it looks now, into the build folder's screens/<name>.png; false when the
  // picture could not be written.
  static bool SaveScreen(QWidget& window, const std::string& name);

  Lines Query(const std::string& sql, const db::Params& params = {}) const;
  void Exec(const std::string& sql, const db::Params& params = {}) const;
  // The texts of the messages shown since the last call, and forgets them.
  Lines Shown();
  // The operation log's texts, oldest first.
  Lines Logged() const;

  test::ClientInstall client_;
  int clerk_ = 0;
  ui::MessageRecorder messages_;
  std::unique_ptr<test::MainWindowHost> desk_;
  // The logged-in client's session, for the windows that work in it.
  AppSession app_;
};

}  // namespace koval::client::master
