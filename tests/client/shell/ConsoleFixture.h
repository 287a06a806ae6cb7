#pragma once
// A logged-in client with its main frame and view, and module windows of the test's own: every
// module kind and system slot is served by TestWindow, which records what the view asks of it.
// The module table is the test's own too: one module per kind, all of them among the rights.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/shell/CMainFrame.h"
#include "client/shell/CModuleWindow.h"
#include "client/shell/CTradedeskView.h"
#include "client/widgets/CXPButton.h"
#include "platform/ipc/NamedMutex.h"
#include "tests/client/shell/LoginFixture.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {

// A module or system window of the test: a real widget with a grid, answering the view's calls
// as the test sets it up and keeping a record of them.
class TestWindow : public CModuleWindow {
 public:
  explicit TestWindow(QWidget* parent) : CModuleWindow(parent), grid(new ui::FlexGrid(this)) {}

  void ApplyModule(const ModuleRecord& record, Moment moment) override {
    applied.emplace_back(moment, record.TableId);
    tableId = record.TableId;
  }
  bool HandleCommand(int commandId) override {
    if (!handles.empty() && !handles.count(commandId)) return false;
    handled.push_back(commandId);
    return true;
  }
  std::optional<bool> CommandAvailable(int commandId) const override {
    auto found = available.find(commandId);
    if (found == available.end()) return std::nullopt;
    return found->second;
  }
  bool SaveForQuestion() override {
    ++saveCalls;
    return saves;
  }
  void Reused() override { ++reused; }
  void FirstShown() override { ++firstShown; }
  int ContextPopup() const override { return popup; }
  bool HasGrid() const override { return hasGrid; }
  void SaveColumnWidths() override;
  const ui::FlexGrid* MainGrid() const override { return grid; }
  std::optional<std::string> TotalOfField(std::string_view fieldName) const override {
    auto found = totals.find(std::string(fieldName));
    if (found == totals.end()) return std::nullopt;
    return found->second;
  }

  std::vector<std::pair<Moment, int32_t>> applied;
  std::vector<int> handled;
  std::set<int> handles;          // empty: every command has a handler
  std::map<int, bool> available;  // the window's answers; none for the other commands
  std::map<std::string, std::string> totals;  // its totals row, by field name
  int32_t tableId = 0;
  bool saves = true;
  int saveCalls = 0;
  int reused = 0;
  int firstShown = 0;
  int popup = -1;
  bool hasGrid = true;
  ui::FlexGrid* grid;
};

// What the makers registered by the fixture have made, and how the next window comes out.
struct TestWindows {
  static std::vector<QPointer<TestWindow>>& Made() {
    static std::vector<QPointer<TestWindow>> made;
    return made;
  }
  // The table ids of the windows that saved their column widths, in order.
  static std::vector<int32_t>& WidthsSaved() {
    static std::vector<int32_t> saved;
    return saved;
  }
  static bool& NextHasGrid() {
    static bool hasGrid = true;
    return hasGrid;
  }
  static CModuleWindow* Make(QWidget* parent) {
    auto* window = new TestWindow(parent);
    window->hasGrid = NextHasGrid();
    Made().emplace_back(window);
    return window;
  }
  // Takes back what the fixture registered for a kind or slot: its window is not built then.
  static void Unregister(int kind) { RegisterModuleWindow(kind, {}); }
  static void Unregister(SystemWindow slot) { RegisterSystemWindow(slot, {}); }
  static void RegisterAll() {
    for (int kind : {1, 2, 4, 6, 7, 8, 9, 10, 11, 13}) RegisterModuleWindow(kind, &Make);
    for (SystemWindow slot : {SystemWindow::Log, SystemWindow::AccountSets, SystemWindow::Rights,
                              SystemWindow::Wizard, SystemWindow::Backup, SystemWindow::Settle})
      RegisterSystemWindow(slot, &Make);
    Made().clear();
    WidthsSaved().clear();
    NextHasGrid() = true;
  }
};

// Answers the message boxes in turn with the answers given; Ok once they are used up.
class ScriptedAnswers {
 public:
  explicit ScriptedAnswers(std::vector<ui::MessageResult> answers = {})
      : answers_(answers.begin(), answers.end()) {
    previous_ = ui::SetMessageHandler([this](const ui::Message& message) {
      messages_.push_back(message.text);
      if (answers_.empty()) return ui::MessageResult::Ok;
      const ui::MessageResult answer = answers_.front();
      answers_.pop_front();
      return answer;
    });
  }
  ~ScriptedAnswers() { ui::SetMessageHandler(previous_); }
  ScriptedAnswers(const ScriptedAnswers&) = delete;
  ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;

  const std::vector<std::string>& Texts() const { return messages_; }

 private:
  std::deque<ui::MessageResult> answers_;
  std::vector<std::string> messages_;
  ui::MessageHandler previous_;
};

inline void TestWindow::SaveColumnWidths() {
  TestWindows::WidthsSaved().push_back(tableId);
}

class ConsoleTest : public LoginTest {
 protected:
  // Table ids of the test's modules, by kind: 900 + kind.
  static int32_t TableOf(int kind) { return 900 + kind; }
  static int32_t CommandOf(int kind) { return 10000 + kind; }

  void SetUp() override {
    TestWindows::RegisterAll();
    // The test's modules are definitions of the account set (hidden from its module lists), as
    // the view asks before it opens one: rows alone, of all sixteen kinds, which no designer makes
    // (the view reads only these rows, and opens a test window for each).
    client_.accountSet().Exec(
        "insert into ta_tablename (l_id, l_name, l_type, l_extern, l_IsShow)"
        " select 900 + k, '模块' || k, k, '测试模块', 1 from generate_series(1, 16) as k");
    ASSERT_TRUE(client_.LogIn(clerk_, "secret"));
    theApp.RunMutex = std::make_unique<ipc::NamedMutex>(kRunMutexName);
    UseTestModules();
    MakeFrame();
    messages_.Clear();
  }

  // The main frame and view as the start-up makes them, with the module menus of the catalog.
  void MakeFrame() {
    ASSERT_TRUE(theApp.MakeMainWindow());
    frame_ = theApp.m_pMainWnd.data();
    ASSERT_TRUE(frame_);
    frame_->resize(1024, 700);
    frame_->show();
    view_ = frame_->View();
  }

  // One of the test's modules, by kind.
  static ModuleRecord TestModule(int kind) {
    ModuleRecord module;
    module.CommandId = CommandOf(kind);
    module.TableId = TableOf(kind);
    module.Kind = kind;
    module.Name = "模块" + std::to_string(kind);
    module.DoubleGridHead = kind % 2;
    module.SelectDetail = kind == 4 ? 1 : 0;
    module.ShowChart = kind == 8 ? 1 : 0;
    return module;
  }

  // The test's module groups and module table, as Billcore would answer them for rights on all
  // of its modules: one module per kind (and `more`, after them or, with `moreFirst`, before
  // them), all in the menu 测试模块, the kinds 4, 6 and 8 pictured on the console. Where the frame
  // exists already, its module menus are made anew.
  void UseTestModules(std::vector<ModuleRecord> more = {}, bool moreFirst = false) {
    ModuleCatalog catalog;
    catalog.groupNames = {"系统设置", "测试模块"};
    catalog.groupItems.assign(CTradedeskApp::kConsoleGroups, {});
    catalog.groupPictures.assign(CTradedeskApp::kConsoleGroups, {});
    catalog.groupCommands.assign(CTradedeskApp::kConsoleGroups, {});
    catalog.groupItems[0] = {"建账向导", "账套管理", "权限设置",
                             "操作日志", "数据备份", "月末结账"};
    catalog.groupPictures[0] = {484, 485, 483, 480, 482, 481};
    std::vector<ModuleRecord> modules;
    for (int kind = 1; kind <= 16; ++kind) modules.push_back(TestModule(kind));
    modules.insert(moreFirst ? modules.begin() : modules.end(), more.begin(), more.end());
    ModuleGroupMenu menu{"测试模块", {}};
    for (const ModuleRecord& module : modules) {
      menu.items.push_back({module.Name, module.CommandId, false});
      theApp.RightIdList.push_back(module.TableId);
      const bool own = module.TableId == TableOf(module.Kind);
      if (own && (module.Kind == 4 || module.Kind == 6 || module.Kind == 8)) {
        catalog.groupItems[1].push_back(module.Name);
        catalog.groupPictures[1].push_back(490 + module.Kind);
        catalog.groupCommands[1].push_back(module.CommandId);
      }
    }
    catalog.menus = {menu};
    catalog.modules = modules;
    theApp.ApplyCatalog(std::move(catalog));
    if (!frame_) return;
    for (QPointer<QMenu>& old : theApp.ModuleMenus) delete old.data();
    theApp.ModuleMenus.clear();
    ASSERT_TRUE(theApp.BuildModuleMenus());
  }

  // --- A person at the console ---
  // The module of a kind among the console's 测试模块 (4, 6 or 8): its group button, then its
  // function button.
  void OpenFromConsole(int kind) {
    test::Click(test::Button(*view_, "测试模块"));
    test::Click(test::Button(*view_, QString::fromStdString("模块" + std::to_string(kind))));
    test::AwaitInputHandled();
  }
  // A module of the 测试模块 menu, by its name.
  void OpenFromMenu(const QString& name) {
    test::AwaitActive(*frame_);
    test::ChooseInMenuBar(*frame_->menuBar(), "测试模块", name);
  }
  void OpenFromMenu(int kind) {
    OpenFromMenu(QString::fromStdString("模块" + std::to_string(kind)));
  }
  // The module menu's item of that name.
  QAction* MenuItem(const QString& name) const {
    for (QPointer<QMenu>& menu : theApp.ModuleMenus)
      for (QAction* action : menu->actions())
        if (action->text() == name) return action;
    return nullptr;
  }
  // An item of the 系统 menu ("权限设置(&P)...", "登录(&E)...").
  void ChooseSystem(const QString& item) {
    test::AwaitActive(*frame_);
    QMenu* system = test::OpenMenuBarMenu(*frame_->menuBar(), "系统");
    ASSERT_TRUE(system);
    test::ChooseInMenu(*system, item);
  }
  // The toolbar's 退出: the window on display closes, or on the home screen the program asks to
  // end.
  void ClickClose() {
    test::Click(test::Button(*frame_, "退出"));
    test::AwaitInputHandled();
  }

  TestWindow* Made(size_t i) const {
    return i < TestWindows::Made().size() ? TestWindows::Made()[i].data() : nullptr;
  }
  TestWindow* Displayed() const { return dynamic_cast<TestWindow*>(view_->CurrentWindow.data()); }
  bool ConsoleShown() const {
    for (CXPButton* button : view_->GroupButtons)
      if (!button->isVisibleTo(view_)) return false;
    return !view_->GroupButtons.empty();
  }
  // The account set's operation log, oldest first.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    for (db::Recordset rs = client_.QueryAccountSet("SELECT l_Operate FROM TA_Log ORDER BY l_ID");
         !rs.IsEOF(); rs.MoveNext())
      lines.push_back(rs.Fields(0).AsText());
    return lines;
  }
  static void DeleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QPointer<CMainFrame> frame_;
  CTradedeskView* view_ = nullptr;
};

}  // namespace koval::client
