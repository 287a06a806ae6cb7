#pragma once
// The main view: it fills the main frame's client area for the whole run. It is the home screen
// (a coloured left panel, a banner picture and a moving banner text), it carries the module
// console (group buttons on the left, the chosen group's function buttons beside them), and it
// hosts every module and system window the operator opens: each is a child of the view, shown
// filling it, one at a time; the view keeps one window per table id (one per system slot) and
// routes the frame's commands to the one on display.
//
// The view's sources, by topic: CTradedeskView.cpp (construction, banner, painting, teardown),
// CTradedeskViewModules.cpp (the save question, opening modules), CTradedeskViewSystem.cpp
// (system windows, closing a module), CTradedeskViewConsole.cpp (console buttons),
// CTradedeskViewRouting.cpp (routed commands, enabling, context menu, exit) and
// CTradedeskViewRelogin.cpp (re-login).
#include <QFont>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/shell/CModuleWindow.h"
#include "client/shell/CommandRouting.h"
#include "client/shell/ServerReturn.h"
#include "client/shell/ShowCellDllDriver.h"
#include "common/serverframe/MethodFrame.h"

class QLabel;
class QMenu;
class QToolButton;

namespace koval::client {

class CTradedeskDoc;
class CXPButton;
struct ModuleRecord;

class CTradedeskView : public QWidget {
  Q_OBJECT

 public:
  explicit CTradedeskView(CTradedeskDoc& document, QWidget* parent = nullptr);
  ~CTradedeskView() override;

  CTradedeskDoc* GetDocument() const { return document_; }
  // The extent of the view's form: 493 by 300 dialog units of its 9-point font.
  QSize sizeHint() const override;

  // --- Construction, home screen, teardown ---
  // The first update: the Gridbook driver, the fonts, the group buttons, the first group, the
  // banner timer.
  void OnInitialUpdate();
  // Tears the kept windows down (the view's destruction runs it too).
  void OnDestroy();
  // 0 at 1024 by 768, 1 at 800 by 600; -1 before the first paint at one of them.
  static int BannerModeFor(const QSize& screen, int current);

  // --- Opening modules ---
  // The save question before the view leaves the window on display: step 1 for a bill or cell
  // report being added or modified, step 2 (when asked for) for a bill of materials being
  // changed. False when the operator cancelled or the save failed: the command stops. What an
  // editor open in the window holds counts as changed (SettleDisplayedEdits first).
  bool SaveQuestion(bool billOfMaterialsToo);
  // The window on display's open editors settled by the one rule of leaving a window
  // (SettleOpenEdits), then a new row it offers unnamed (SettleOfferedRow); false when a commit
  // was refused or the operator stays on the row, and the command stops.
  bool SettleDisplayedEdits();
  // Its first part: the open editors and the focused field settled, no question asked; false
  // when a commit was refused.
  bool SettleDisplayedTyping();
  // Opens the module of a module command (10001 to 10500): 1 when its window is shown or its
  // kind opens nothing, 0 when it stopped.
  int OnOpenModule(int commandId);
  // Whether the module's window can be made here: a library offers the window of its kind (for
  // the cell report: Gridbook answered). Kinds that open no window at all can be chosen.
  bool CanOpenModule(const ModuleRecord& module) const;
  // Whether a library offers the system window, or it is open already.
  bool CanOpenSystemWindow(SystemWindow which) const;

  // --- System windows and closing ---
  // 1 when the window is shown, 0 when it stopped (the operator has been told why).
  int OpenSystemWindow(SystemWindow which);
  // The close command: closes the window on display, or on the home screen ends the program.
  void OnCloseModule();

  // --- Re-login ---
  void OnRelogin();
  // A call found this workstation's login ended (the operator has been told): the session's
  // windows go and the login dialog comes.
  void OnSessionEnded();

  // --- Console ---
  void OnModuleGroup(int commandId);
  void OnFunctionButton(int commandId);
  void LayoutFunctionButtons(int count);
  void ShowConsoleButtons();
  void HideConsoleButtons();
  void OnSize();
  // The system menu's commands whose window no library offers are disabled, saying why.
  void EnableSystemCommands();
  void OnTimer();
  void StepBanner();

  // --- Routed commands ---
  // Every command of the frame's menus and toolbars, the context menus and the module menus.
  void OnCommand(int commandId);
  // The slot the window on display is held in; None on the home screen.
  ViewSlot DisplayedSlot() const;
  // Enables the frame's toolbar buttons and the context menus' items for the window on display
  // and its answers; a window calls it through CModuleWindow::CommandStatesChanged.
  void UpdateCommandStates();
  // The popup (1 to 18) the window on display gets, 0 for none.
  int ContextPopupNumber() const;
  void OnContextMenu(const QPoint& globalPos);
  void OnAppExit();
  void OnOtherPrograms();
  void OnStockCostVoucher();
  void OnSalesCostVoucher();
  void OnCalculator();

  // --- Members ---
  std::vector<QMenu*> ContextMenu;  // popups 1 to 18 at index 0 to 17
  QPointer<QWidget> CellReportWindow;
  ShowCellDllDriver CellReportDriver;
  std::vector<QToolButton*> FunctionButtons;
  QLabel* ConsolePicture;
  int BannerMode = -1;
  QString BannerText;
  QTimer BannerTimer;
  int BannerTextX = 500;
  std::vector<CXPButton*> GroupButtons;
  std::vector<QRect> FunctionButtonRects;
  int CurrentGroupIndex = -1;
  std::vector<std::pair<int32_t, QPointer<QWidget>>> ModuleWindowList;
  QPointer<QWidget> CurrentWindow;
  QPointer<CModuleWindow> ProductWindow;
  QPointer<CModuleWindow> CodeTableWindow;
  QPointer<CModuleWindow> LogWindow;
  QPointer<CModuleWindow> AccountSetsWindow;
  QPointer<CModuleWindow> RightsWindow;
  QPointer<CModuleWindow> WizardWindow;
  QPointer<CModuleWindow> BillWindow;
  QPointer<CModuleWindow> BomWindow;
  QPointer<CModuleWindow> BillQueryWindow;
  QPointer<CModuleWindow> TreeQueryWindow;
  QPointer<CModuleWindow> BackupWindow;
  QPointer<CModuleWindow> AccountDetailWindow;
  QPointer<CModuleWindow> SettleWindow;
  QFont GroupButtonFont;
  QFont FunctionButtonFont;
  QFont BannerFont;
  int FunctionButtonCount = 0;
  int MaximizingFlag = 0;

  // The band the banner text moves in.
  static constexpr QRect kBannerBand{450, 540, 400, 40};

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The member that holds a slot's window: the one mapping of slots to members, which the
  // others read; nullptr for None and the cell report, which is no module window.
  static QPointer<CModuleWindow> CTradedeskView::*SlotMember(ViewSlot slot);
  // The slot of a kind's module window; nullptr for kinds without one (the cell report too).
  QPointer<CModuleWindow>* KindSlot(int kind);
  QPointer<CModuleWindow>& SystemSlot(SystemWindow which);
  // Which slot holds `window`.
  ViewSlot SlotOf(const QWidget* window) const;
  CModuleWindow* WindowOfSlot(ViewSlot slot) const;

  void SetCurrentWindow(QWidget* window);
  void ShowFilling(QWidget* window);
  void MaximizeMainWindow();
  void HideDisplayedWindow();
  bool ShowKindWindow(const ModuleRecord& module, const std::string& stamp);
  // False, after telling the operator, when the window on display was made from a definition
  // that Formsmith has changed or deleted since; a window changed under typing not saved is made
  // again with the typing (RemakeCarryingTyping).
  bool DisplayedDefinitionCurrent();
  // True when the window on display, holding typing not saved, was made from a definition that
  // Formsmith has changed since and has been made again with it: the command that met it stops.
  bool TypingCarriedIntoRemade();
  bool HoldsTypingToCarry(const CModuleWindow& window) const;
  // `stale` made again from the definition as it stands (`stamp`), what was typed on it carried
  // in by field and shown unsaved, the operator told what became of it.
  void RemakeCarryingTyping(CModuleWindow& stale, const std::string& stamp);
  bool ShowCellReport(const ModuleRecord& module);
  // Ends the program on the operator's word; false when it goes on. With `askSaveQuestion` the
  // window on display's typing is settled first (a refusal ends the command before the question),
  // and the questions of the window (an unnamed new row, the save) follow the exit's.
  bool ConfirmExit(bool askSaveQuestion);
  void DeleteSessionWindows();
  // The login dialog for a re-login; true when a login was stored.
  bool RunLogin();
  // The session's windows go (shown or hidden, the cell report too).
  void EndSessionWindows();
  // The session in force has ended (its row gone while the login dialog was up): its windows,
  // row, rights, menus and console go.
  void EndSession();
  // After a login: the new session read, the main window and console made for it.
  void ReadNewSession();
  // A re-login that failed after the new login: no rights, menus or console remain (the
  // operator has been told why); the "系统" menu's login is the way on.
  void DropSession();
  void RemoveModuleMenus();
  // Gridbook destroys its window; the view only lets go of it.
  void DestroyCellReport();
  void RebuildGroupButtons();
  void DeleteConsoleButtons();
  void RouteToWindow(int commandId, const CommandRoute& route);
  void RunCellFun(const CommandRoute& route);
  void ShowBannerBitmap(int resourceId);
  // The tree query window while it shows the stock-cost query, else null.
  const CModuleWindow* CostQueryWindow() const;
  void ConnectFrameCommands();

  CTradedeskDoc* document_;
  // Hears of calls that found the login ended, from whatever thread made them.
  std::unique_ptr<server::SessionEndWatch> sessionEndWatch_;
  // After a network fault, tells the operator once the database server answers again.
  std::unique_ptr<ServerReturn> serverReturn_;
  bool bannerLibraryMissing_ = false;
  bool destroyed_ = false;
};

}  // namespace koval::client
