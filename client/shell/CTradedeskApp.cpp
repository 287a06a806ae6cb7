#include "client/shell/CTradedeskApp.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QObject>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

#include "addins/sitecard/IClientGloble.h"
#include "client/shell/CAppInfoDlg.h"
#include "client/shell/CEnterDlg.h"
#include "client/shell/CMainFrame.h"
#include "client/shell/CSettingDlg.h"
#include "client/shell/CSplash.h"
#include "client/shell/SchemaUpgrade.h"
#include "client/shell/SessionRow.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "client/widgets/WaitingProgram.h"
#include "common/FineRights.h"
#include "common/PackedGrid.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/ipc/RuntimeFolder.h"
#include "platform/system/ComputerName.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "server/admin/rightsdesk/ILoc.h"
#include "server/session/ICNewInfo.h"

namespace koval::client {

CTradedeskApp theApp;

namespace {

using ui::MessageIcon;

// Offers every event of the program to the application object first.
class AppEventFilter : public QObject {
 public:
  explicit AppEventFilter(CTradedeskApp& app) : app_(app) {}
  bool eventFilter(QObject* receiver, QEvent* event) override {
    return app_.PreTranslateMessage(receiver, event);
  }

 private:
  CTradedeskApp& app_;
};

// The splash shows unless the program was started as an automation server or embedded.
bool SplashWanted() {
  for (const QString& argument : QCoreApplication::arguments()) {
    const QString flag = argument.mid(1);
    if ((argument.startsWith('-') || argument.startsWith('/')) &&
        (flag.compare("Embedding", Qt::CaseInsensitive) == 0 ||
         flag.compare("Automation", Qt::CaseInsensitive) == 0))
      return false;
  }
  return true;
}

}  // namespace

CTradedeskApp::CTradedeskApp() {
  WaitingProgram::ShowInstallFolder(&SoftPath);
}

CTradedeskApp::~CTradedeskApp() {
  WaitingProgram::ShowInstallFolder(nullptr);
}

bool CTradedeskApp::InitInstance() {
  // The splash, and every event offered to it first.
  CSplash::EnableSplash(SplashWanted());
  if (QCoreApplication* application = QCoreApplication::instance()) {
    eventFilter_ = std::make_unique<AppEventFilter>(*this);
    application->installEventFilter(eventFilter_.get());
  }
  if (!FetchSoftPath()) return false;
  // The system database must answer, with new server settings if need be.
  const std::string computerName = sys::ComputerName();
  if (!ProbeSystemDatabase(computerName)) return false;
  if (!UpgradeSystemSchema()) return false;
  // One client per workstation.
  if (!TakeRunMutex()) return false;
  // The login writes the session row and publishes it.
  {
    CEnterDlg enter;
    enter.ReloginFlag = 0;
    if (enter.exec() != QDialog::Accepted) return EndStartup();
  }
  // From here on an end of the start-up ends the login too.
  if (!ReadSessionRecord() || !ReadSessionRights(computerName)) return EndLoggedInStartup();
  // The console groups, before the main window exists.
  if (!BuildConsoleGroups()) return EndLoggedInStartup();
  if (!MakeMainWindow()) return false;
  // Its normal place is the whole screen too, for a desktop that does not maximise windows.
  if (QScreen* screen = m_pMainWnd->screen()) m_pMainWnd->setGeometry(screen->availableGeometry());
  m_pMainWnd->showMaximized();
  m_pMainWnd->update();
  ShowStartAlarms();
  return true;
}

bool CTradedeskApp::MakeMainWindow() {
  // Document, main frame (which shows the splash) and view.
  auto frame = std::make_unique<CMainFrame>();
  if (!frame->OnCreate()) return EndLoggedInStartup();
  m_pMainWnd = frame.release();
  // The module menus on the new main window's menu bar.
  if (!BuildModuleMenus()) {
    // The frame's end removes the session row.
    delete m_pMainWnd.data();
    return EndStartup();
  }
  return true;
}

bool CTradedeskApp::EndStartup() {
  RunMutex.reset();
  return false;
}

bool CTradedeskApp::EndLoggedInStartup() {
  WorkstationRow.End(RemovalFailure::Silent);
  SessionHostInfo.reset();
  return EndStartup();
}

bool CTradedeskApp::ProbeSystemDatabase(const std::string& computerName) {
  ServerAsk<ICNewInfo> info("gatehouse.cnewinfo");
  if (!info) return false;
  const auto probeOf = [&](ICNewInfo& c) { return c.GetTextInfo(computerName); };
  // A call that did not complete answers nothing to go on, whatever it left in the answer.
  Variant probe = info(probeOf).value_or(Variant());
  if (!probe.isString()) {
    std::optional<server::SystemSettings> settings = server::ReadSystemSettings(SoftPath);
    if (!settings) {
      // No settings file: there is nothing to offer the operator, only the reason to give.
      Prompt("无法打开系统设置文件" + server::SystemSettingsPath(SoftPath).string() + "!",
             MessageIcon::Warning);
      return false;
    }
    Prompt(settings->service + "的数据库没有打开!请选择SQL服务器!", MessageIcon::Warning);
    CSettingDlg setting;
    if (setting.exec() != QDialog::Accepted) return false;
    probe = info(probeOf).value_or(Variant());
  }
  if (probe.isEmpty()) {
    Prompt("您所选择的服务器的数据库并没有打开,请重新设置服务器!", MessageIcon::Warning);
    return false;
  }
  return true;
}

bool CTradedeskApp::UpgradeSystemSchema() {
  // Without the upgrade service the start-up ends; its creation has told why.
  auto upgrade = CreateSchemaUpgrade();
  if (!upgrade) return false;
  // Without an answer the object is not asked again: the server date stays unknown.
  if (!TellSchemaUpgrade(upgrade([](IAddDataBaseField& u) { return u.AddField1(0); }))) return true;
  if (const std::optional<Variant> now =
          upgrade([](IAddDataBaseField& u) { return u.DataBaseDate(); }))
    ServerDate = ServerDateOf(*now);
  return true;
}

bool CTradedeskApp::TakeRunMutex() {
  RunMutex = std::make_unique<ipc::NamedMutex>(kRunMutexName);
  switch (RunMutex->state()) {
    case ipc::NamedMutex::State::Owned:
      return true;
    case ipc::NamedMutex::State::AlreadyExists:
      Prompt("程序已经运行或正在更新!", MessageIcon::Warning);
      break;
    case ipc::NamedMutex::State::Failed:
      Prompt(ipc::WithRuntimeFolderFault("创建互斥变量失败，程序将自动关闭!"),
             MessageIcon::Warning);
      break;
  }
  RunMutex.reset();
  return false;
}

int CTradedeskApp::ExitInstance() {
  if (m_pMainWnd) delete m_pMainWnd.data();
  if (eventFilter_ && QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(eventFilter_.get());
  eventFilter_.reset();
  CSplash::HideSplash();
  SoftPath.clear();
  ServerDate.clear();
  SessionProperty = 0;
  SessionRightsText.clear();
  RightIdList.clear();
  HostID = 0;
  SessionHostInfo.reset();
  RunMutex.reset();
  DesignerProbe.reset();
  EnterMapping.reset();
  WorkstationRow.Forget();
  ConsoleGroupNames.clear();
  ConsoleGroupItems.clear();
  ConsoleGroupPictures.clear();
  ConsoleGroupCommands.clear();
  ModuleMenus.clear();
  moduleMenuPlan_.clear();
  ModuleTable.clear();
  CellReportTableIds.clear();
  AlarmTableNames.clear();
  AlarmTableIds.clear();
  AlarmTwoHeaderRows.clear();
  LoginDate.clear();
  EditState = CurrentModuleKind = TwoHeaderRows = ModuleOrderFlag = ChartCompareFlag = 0;
  CopiedRows.clear();
  CopiedRowIds = {};
  return 0;
}

void CTradedeskApp::ShowAppInfo() {
  CAppInfoDlg about(m_pMainWnd);
  about.exec();
}

bool CTradedeskApp::PreTranslateMessage(QObject*, QEvent* event) {
  return CSplash::FilterAppMessage(event);
}

int CTradedeskApp::FetchSoftPath() {
  ServerAsk<IClientGloble> card("sitecard.ClientGloble");
  if (!card) return 0;
  const std::optional<Variant> folder = card([&](IClientGloble& c) { return c.GetSoftPath(); });
  if (!folder) {
    Prompt("数据不正确!", MessageIcon::Error);
    return 0;
  }
  SoftPath = folder->str();
  return 1;
}

bool CTradedeskApp::ReadSessionRecord() {
  ServerAsk<IClientGloble> card("Sitecard.ClientGloble");
  if (!card) return false;
  const std::optional<Variant> info = card([](IClientGloble& c) { return c.GetGlobleInfo(); });
  std::optional<HostInfoRecord> record =
      info && info->isString() ? HostInfoRecord::FromBytes(info->str()) : std::nullopt;
  const std::optional<Variant> hostId =
      record ? card([](IClientGloble& c) { return c.GetHostID(); }) : std::nullopt;
  if (!record || !hostId) {
    Prompt("数据不正确!", MessageIcon::Error);
    return false;
  }
  SessionHostInfo = std::make_unique<HostInfoRecord>(*record);
  HostID = hostId->asInt();
  return true;
}

bool CTradedeskApp::ReadSessionRights(const std::string& computerName,
                                      const CreationFailure& failure) {
  const ServerAsk<ICNewInfo> info("gatehouse.cnewinfo", failure);
  if (!info) return false;
  // Nothing of an earlier session survives an answer without rows, nor a failed reading.
  SessionRightsText.clear();
  SessionProperty = 0;
  RightIdList.clear();
  const std::optional<Variant> answer =
      info([&](ICNewInfo& i) { return i.getNewOutInfo1(computerName); });
  if (!answer) return false;
  if (std::optional<fineright::SessionHolding> holding = fineright::HoldingOf(*answer)) {
    SessionRightsText = std::move(holding->rightsText);
    SessionProperty = holding->property;
    RightIdList = std::move(holding->ids);
  }
  return true;
}

bool CTradedeskApp::HasRight(int32_t rightId) const {
  return std::find(RightIdList.begin(), RightIdList.end(), rightId) != RightIdList.end();
}

bool CTradedeskApp::HasSystemRight(int32_t rightId) const {
  if (!HasSession()) return false;
  return IsSuperUser() || HasRight(rightId);
}

void CTradedeskApp::DropSession() {
  SessionRightsText.clear();
  RightIdList.clear();
  SessionProperty = 0;
  SessionHostInfo.reset();
  HostID = 0;
  for (QPointer<QMenu>& menu : ModuleMenus) delete menu.data();
  ModuleMenus.clear();
  moduleMenuPlan_.clear();
  ConsoleGroupNames.clear();
  ConsoleGroupItems.assign(kConsoleGroups, {});
  ConsoleGroupPictures.assign(kConsoleGroups, {});
  ConsoleGroupCommands.assign(kConsoleGroups, {});
  ModuleTable.clear();
  CellReportTableIds.clear();
  AlarmTableNames.clear();
  AlarmTableIds.clear();
  AlarmTwoHeaderRows.clear();
  CurrentModuleKind = TwoHeaderRows = ModuleOrderFlag = ChartCompareFlag = 0;
}

int32_t CTradedeskApp::OperatorId() const {
  return SessionHostInfo ? SessionHostInfo->userId : kNoOperator;
}

std::vector<int32_t> CTradedeskApp::RightIdsOf(std::string_view rightsText) {
  return fineright::HeldIdsOf(rightsText);
}

std::string CTradedeskApp::ServerDateOf(const Variant& databaseDate) {
  std::string date;
  if (auto grid = PackedGrid::FromVariant(databaseDate)) {
    for (int row = 0; row < grid->Rows(); ++row) {
      std::string_view now = grid->Cell(row, 0);
      date = std::string(now.substr(0, now.find(' ')));
    }
  }
  return date;
}

DesignerState HoldDesignerProbe() {
  theApp.DesignerProbe = std::make_unique<ipc::NamedMutex>(kDesignerMutexName);
  switch (theApp.DesignerProbe->state()) {
    case ipc::NamedMutex::State::Owned:
      return DesignerState::NotRunning;
    case ipc::NamedMutex::State::AlreadyExists:
      theApp.DesignerProbe.reset();
      return DesignerState::Running;
    case ipc::NamedMutex::State::Failed:
      break;
  }
  theApp.DesignerProbe.reset();
  Prompt(ipc::WithRuntimeFolderFault("创建互斥变量失败!程序出现异常!"), MessageIcon::Warning);
  return DesignerState::ProbeFailed;
}

DesignerState ProbeDesigner() {
  const DesignerState state = HoldDesignerProbe();
  theApp.DesignerProbe.reset();
  return state;
}

int CTradedeskApp::WriteOperationLog(std::string text, int32_t flag) {
  if (SessionProperty != 1) return 0;
  std::string computerName = sys::ComputerName().substr(0, 255);
  const ServerAsk<ILoc> loc("rightsdesk.loc",
                            CreationFailure::Text("创建操作日志中间层失败,将退出系统!"));
  // Without its log the client may not go on; it ends at once, saving and asking nothing, but
  // the login ends with it: other programs must not take the workstation as still logged in.
  if (!loc) {
    WorkstationRow.End(RemovalFailure::Silent);
    RunMutex.reset();
    std::_Exit(EXIT_FAILURE);
  }
  // The log service has told the operator why its line was not written.
  return loc([&](ILoc& l) { l.AddToLog(1, OperatorId(), text, computerName, flag); }) ? 1 : 0;
}

}  // namespace koval::client
