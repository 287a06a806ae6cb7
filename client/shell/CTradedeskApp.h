#pragma once
// The application object of Tradedesk, theApp. At start it runs the start-up sequence
// (InitInstance): install folder, probe and schema upgrade of the system database, the
// single-instance guard, login, the session, the main window. For the rest of the run it holds
// the session state that every client window reads and writes directly.
#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/shell/ModuleCatalog.h"
#include "client/shell/ModuleRecord.h"
#include "client/shell/SessionRow.h"
#include "client/widgets/ServerObject.h"
#include "common/HostInfoRecord.h"
#include "platform/com/Variant.h"
#include "platform/ipc/NamedMutex.h"
#include "platform/ipc/SharedMapping.h"

class QEvent;
class QMenu;
class QObject;
class QWidget;

namespace koval::client {

class CMainFrame;

// The names of the workstation's named objects.
inline constexpr std::string_view kRunMutexName = "Nadrelrun-2005";
inline constexpr std::string_view kDesignerMutexName = "Nadrel-2005";
// The product's name, in captions and the main window's title.
inline constexpr std::string_view kProductTitle = "Koval运行平台";
// The operator id of a workstation without a session: no operator, never the super user (0).
inline constexpr int32_t kNoOperator = -1;

class CTradedeskApp {
 public:
  CTradedeskApp();
  ~CTradedeskApp();
  CTradedeskApp(const CTradedeskApp&) = delete;
  CTradedeskApp& operator=(const CTradedeskApp&) = delete;

  // The start-up sequence. False, or true without a main window, ends the program.
  bool InitInstance();
  // After the message loop: the main window goes (ending the session) and every member is
  // as the constructor left it.
  int ExitInstance();
  // Every event of the program is offered to the splash window first: true when it took it.
  bool PreTranslateMessage(QObject* receiver, QEvent* event);
  // The framework's About box (CAppInfoDlg), modal over the main window. No menu, button or key
  // of the client asks for it: the "系统" menu's About is the frame's own.
  void ShowAppInfo();

  // The install folder from Sitecard into SoftPath: 1, or 0 after telling the operator that
  // Sitecard cannot be created.
  int FetchSoftPath();
  // One line of the account set's operation log, when the session logs operations: 1 when the
  // line was handed to the log service, 0 when logging is off. Ends the program when the log
  // service cannot be created.
  int WriteOperationLog(std::string text, int32_t flag);

  // The session's module groups, module menus and module table, rebuilt at a re-login: 1, or 0
  // when Billcore's module titles cannot be created (the fixed group is then all there is).
  int BuildModuleMenu();
  // The alarm window at the start of a session, for the operator's alarm tables that raise
  // alarms, unless the account set has its alarms switched off.
  void ShowStartAlarms();
  // Keeps only the alarm tables of the operator's alarm list; false when that list could not be
  // read (its call failed), and no alarm window is to be offered.
  bool FilterAlarmTables();
  // The module of a module command (10001 to 10500), or null.
  const ModuleRecord* ModuleOfCommand(int32_t commandId) const;

  // The module data of the session's rights (console groups, module table, cell-report and alarm
  // lists) before the main window exists, then the module menus on its menu bar from that one
  // reading of the module titles: the start-up's two passes, which a re-login also makes. The
  // first is false when Billcore's module titles cannot be read (the operator has been told), the
  // second without a main window.
  bool BuildConsoleGroups();
  bool BuildModuleMenus();
  // The start-up's main window once the console groups are built: the frame with its document
  // and view, then the module menus on its menu bar; not yet shown. False when either fails, the
  // start-up ended (the login with it).
  bool MakeMainWindow();
  // The session's module data from a catalog (BuildConsoleGroups reads one from Billcore), whose
  // menus BuildModuleMenus then puts on the menu bar.
  void ApplyCatalog(ModuleCatalog catalog);

  // The session as the middle tier sees it, read after a login (start-up and re-login):
  // SessionHostInfo and HostID through Sitecard; false after telling the operator.
  bool ReadSessionRecord();
  // SessionRightsText, SessionProperty and RightIdList from this workstation's session row;
  // false after telling the operator (in the words of `failure`) that Gatehouse cannot be
  // created.
  bool ReadSessionRights(const std::string& computerName, const CreationFailure& failure = {});

  // A re-login that failed after the new login was stored: the session's rights, host record,
  // modules, module menus and console groups go, so nothing of either login can be used until
  // the operator logs in again.
  void DropSession();
  // Whether a session was read after a login and not dropped since.
  bool HasSession() const { return SessionHostInfo != nullptr; }

  // Whether the operator holds the right (RightIdList holds it).
  bool HasRight(int32_t rightId) const;
  // The same for a system function (10000 to 10006), which the super user (operator 0) always
  // holds; without a session nobody holds it.
  bool HasSystemRight(int32_t rightId) const;
  // The session's operator id (l_UserID of the host record), kNoOperator without a session.
  int32_t OperatorId() const;
  // Whether a session is read and its operator is the super user (operator 0).
  bool IsSuperUser() const { return HasSession() && SessionHostInfo->userId == 0; }

  // The right ids of a rights text: the number before each "," (an empty piece gives 0); text
  // after the last "," is not used. ",5,7," gives 0, 5, 7.
  static std::vector<int32_t> RightIdsOf(std::string_view rightsText);
  // The date part of the server time "%4d-%02d-%02d %02d-%02d-%02d" that DataBaseDate answers:
  // the last row's first column up to its first blank; empty for an answer without rows.
  static std::string ServerDateOf(const Variant& databaseDate);

  // --- Session state (shared) ---
  std::string SoftPath;         // the install folder
  std::string ServerDate;       // the server's date, the login dialog's default date
  int32_t SessionProperty = 0;  // 1: the account set logs operations
  std::string SessionRightsText;
  std::vector<int32_t> RightIdList;
  int32_t HostID = 0;
  std::unique_ptr<HostInfoRecord> SessionHostInfo;  // freed by the main frame
  std::unique_ptr<ipc::NamedMutex> RunMutex;        // released by the main frame's close
  std::unique_ptr<ipc::NamedMutex> DesignerProbe;   // held only while a handler probes
  // "ERP-3.0-ENTER", which publishes the login to the other programs of the workstation; it
  // lives as long as the client keeps it.
  std::unique_ptr<ipc::SharedMapping> EnterMapping;
  // This workstation's session row: the one place that stores and removes it.
  SessionRow WorkstationRow;

  std::vector<std::string> ConsoleGroupNames;               // "系统设置" first
  std::vector<std::vector<std::string>> ConsoleGroupItems;  // 15 groups
  std::vector<std::vector<int32_t>> ConsoleGroupPictures;   // 15 groups
  // Per group, the module command of each item, parallel to ConsoleGroupItems: a function button
  // opens its own module, whatever other module has the same name (empty for "系统设置").
  std::vector<std::vector<int32_t>> ConsoleGroupCommands;  // 15 groups
  std::vector<QPointer<QMenu>> ModuleMenus;
  std::vector<ModuleRecord> ModuleTable;
  std::vector<int32_t> CellReportTableIds;
  std::vector<std::string> AlarmTableNames;
  std::vector<int32_t> AlarmTableIds;
  std::vector<int32_t> AlarmTwoHeaderRows;
  std::string LoginDate;  // the session's login date, "YYYY-MM-DD"
  int32_t EditState = 0;  // 0 none, 1 adding a bill, 2 changing a bill of materials, 3 modifying
  int32_t CurrentModuleKind = 0;
  int32_t TwoHeaderRows = 0;
  int32_t ModuleOrderFlag = 0;
  int32_t ChartCompareFlag = 0;
  // Rows copied from a bill query for pasting into a bill, and their six id lists.
  std::string CopiedRows;
  std::array<std::string, 6> CopiedRowIds;
  QPointer<QWidget> TurnVoucherSetWindow;
  QPointer<QWidget> TurnChuNaWindow;

  // The main window; Qt owns it (it is deleted when it closes).
  QPointer<CMainFrame> m_pMainWnd;

  static constexpr int kConsoleGroups = client::kConsoleGroups;

 private:
  bool ProbeSystemDatabase(const std::string& computerName);
  // False when the start-up must end: the upgrade service cannot be created.
  bool UpgradeSystemSchema();
  bool TakeRunMutex();
  // Every end of the start-up after the single-instance guard releases it first.
  bool EndStartup();
  // An end after the login removes its session row too.
  bool EndLoggedInStartup();

  std::unique_ptr<QObject> eventFilter_;
  // The module menus read with the console groups, until the main window's menu bar takes them.
  std::vector<ModuleGroupMenu> moduleMenuPlan_;
};

extern CTradedeskApp theApp;

// Whether the design platform runs on this workstation: theApp's DesignerProbe tries to take its
// mutex and lets it go at once. A probe that cannot be made has told the operator already.
enum class DesignerState { ProbeFailed, Running, NotRunning };
DesignerState ProbeDesigner();
// The same probe kept in theApp's DesignerProbe while NotRunning, so the design platform cannot
// start while the caller asks its question; the caller lets it go (DesignerProbe.reset()).
DesignerState HoldDesignerProbe();

}  // namespace koval::client
