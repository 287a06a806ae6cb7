#pragma once
// The design platform's only top-level window. It builds every window of the program while the
// waiting program shows "装载数据": a left bar whose tabs hold the navigation tree (创建表), the
// modify tree (修改表) and the preview tree (预览视图), a hidden bottom bar, and the child view
// that fills the client area. The trees' requests reach it as FM_* messages, which it turns into
// VM_* messages for the view while keeping DesignMode. It refuses to close during an edit and
// releases the mutex "Nadrel-2005" however it ends.
#include <QMainWindow>
#include <map>

class QDockWidget;
class QTextEdit;
class QToolBar;
class QTreeWidget;

namespace koval::designer {

class CCoolTabCtrl;
class ChildView;

namespace command {
inline constexpr int kBasicTable = 32774;
inline constexpr int kTree = 32775;
inline constexpr int kBill = 32776;
inline constexpr int kQueryBill = 32777;
inline constexpr int kTreeQuery = 32778;
inline constexpr int kDeleteTable = 32779;
inline constexpr int kShowWorkspace = 32780;
inline constexpr int kDetail = 32781;
inline constexpr int kEasyTreeQuery = 32782;
inline constexpr int kAbout = 57664;
inline constexpr int kExit = 57665;
}  // namespace command

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame();
  // Every way the frame goes releases the mutex.
  ~CMainFrame() override;

  // The whole window, the designers made once on the way; false when it cannot be built.
  bool OnCreate();
  // 显示工作区: the left bar shown when hidden, hidden when shown.
  void OnShowWorkspace();
  // 退出: refused while an edit is in progress, as closing is; else the mutex released and the
  // frame gone at once.
  void OnAppExit();
  // Whether the frame may close: not while an edit is in progress.
  bool OnClose();

  QAction* CommandAction(int commandId) const;
  ChildView* View() const { return view_; }

  CCoolTabCtrl* TabCtrl = nullptr;
  QTreeWidget* NavTree = nullptr;
  QTextEdit* BottomEdit = nullptr;
  QDockWidget* LeftBar = nullptr;
  QDockWidget* BottomBar = nullptr;
  QToolBar* ToolBar = nullptr;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The focus goes on to the child view.
  void focusInEvent(QFocusEvent* event) override;
  // The frame stays maximized: a restore is taken back unless the frame was minimized.
  void changeEvent(QEvent* event) override;

 private:
  void CreateMenus();
  void CreateBars();
  void CreatePages();
  QAction* AddCommand(QMenu* menu, int commandId, const QString& text, const QString& prompt);
  void ShrinkAway();

  std::map<int, QAction*> commands_;
  ChildView* view_ = nullptr;
};

}  // namespace koval::designer
