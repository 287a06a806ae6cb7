#include "client/shell/CMainFrame.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QPropertyAnimation>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "client/shell/CAboutOurSoftDlg.h"
#include "client/shell/CSplash.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CTradedeskView.h"
#include "client/shell/CommandIds.h"
#include "client/shell/SessionRow.h"
#include "client/widgets/AltKeys.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "common/serverframe/NetworkFault.h"
#include "platform/registry/Registry.h"
#include "platform/system/ComputerName.h"
#include "server/session/ICNewInfo.h"

namespace koval::client {
namespace {

// Where the bars' places are kept between runs.
constexpr std::string_view kBarStateKey =
    "HKEY_CURRENT_USER\\Software\\Local AppWizard-Generated Applications\\Tradedesk\\MyTool";

struct ToolButton {
  int command;  // 0: a separator
  QStyle::StandardPixmap icon;
  const char* tip;
  // The text under the picture; the tip's text before its "(" when none is given. The long tips
  // get a short one, so that both bars fit a 1024-pixel screen side by side.
  const char* label = nullptr;
};

const ToolButton kMainButtons[] = {
    {command::kNew, QStyle::SP_FileIcon, "新建(快捷键 ALT+C)"},
    {command::kAddRecord, QStyle::SP_FileDialogNewFolder, "增加记录(快捷键 ALT+A)"},
    {command::kInsertRecord, QStyle::SP_ArrowRight, "在单据中插入一条记录(快捷键 ALT+E)",
     "插入记录"},
    {command::kDelete, QStyle::SP_TrashIcon, "删除(快捷键 ALT+D)"},
    {command::kSave, QStyle::SP_DialogSaveButton, "保存(快捷键 ALT+S)"},
    {0, {}, nullptr},
    {command::kShowQuery, QStyle::SP_FileDialogContentsView, "显示查询记录或类目汇总(快捷键 ALT+H)",
     "显示查询"},
    {command::kRefresh, QStyle::SP_BrowserReload, "刷新(快捷键 ALT+X)"},
    {command::kFilterColumns, QStyle::SP_FileDialogDetailedView, "过滤查询列 (快捷键 ALT+V)"},
    {0, {}, nullptr},
    {command::kPreview, QStyle::SP_FileDialogInfoView, "预览(快捷键 ALT+R)"},
    {command::kPrint, QStyle::SP_DialogApplyButton, "打印(快捷键 ALT+P)"},
    {0, {}, nullptr},
    {command::kAudit, QStyle::SP_DialogYesButton, "审核(快捷键 ALT+K)"},
    {command::kExport, QStyle::SP_DriveFDIcon, "导出(快捷键 ALT+I)"},
    {command::kCalculator, QStyle::SP_ComputerIcon, "计算器"},
    {0, {}, nullptr},
    {command::kCloseModule, QStyle::SP_DialogCloseButton, "退出"},
};

const ToolButton kNavigationButtons[] = {
    {command::kFirstBill, QStyle::SP_MediaSkipBackward, "第一张"},
    {command::kPreviousBill, QStyle::SP_MediaSeekBackward, "上一张"},
    {command::kNextBill, QStyle::SP_MediaSeekForward, "下一张"},
    {command::kLastBill, QStyle::SP_MediaSkipForward, "最后一张"},
};

// A bar paints all of its area, so a change inside it (the clock) repaints only the bar.
void MakeOpaque(QWidget* widget) {
  widget->setAutoFillBackground(true);
}

// A toolbar picture, looked up in the icon themes on disk once for the program's life instead of
// at every main window made. Never destroyed: an icon outliving the application object would be
// destroyed after it.
QIcon ToolIcon(const QStyle& style, QStyle::StandardPixmap icon) {
  static auto* icons = new QHash<std::pair<QString, int>, QIcon>;
  const std::pair<QString, int> key(style.name(), icon);
  auto found = icons->constFind(key);
  if (found == icons->constEnd()) found = icons->insert(key, style.standardIcon(icon));
  return *found;
}

}  // namespace

CMainFrame::CMainFrame() : keys_(new AltKeys(*this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  // The frame has no menu of its own: a right click nothing inside took (on a toolbar, say)
  // opens nothing, never Qt's list of the bars by their untranslated names.
  setContextMenuPolicy(Qt::NoContextMenu);
}

CMainFrame::~CMainFrame() {
  OnDestroy();
}

bool CMainFrame::OnCreate() {
  if (!document_.OnNewDocument()) return false;
  CreateSystemMenu();
  CreateToolBars();
  auto* status = statusBar();
  MakeOpaque(status);
  ClockPane = new QLabel(status);
  // As wide as the longest time it shows, in the font it shows it with.
  const QString longest = ClockText(QDateTime(QDate(2088, 12, 28), QTime(18, 58, 58)));
  ClockPane->setFixedWidth(ClockPane->fontMetrics().horizontalAdvance(longest) +
                           ClockPane->contentsMargins().left() +
                           ClockPane->contentsMargins().right() + 2 * ClockPane->margin() + 8);
  status->addPermanentWidget(ClockPane);

  view_ = new CTradedeskView(document_, this);
  setCentralWidget(view_);

  connect(&clock_, &QTimer::timeout, this, &CMainFrame::OnTimer);
  connect(CommandAction(command::kAbout), &QAction::triggered, this, &CMainFrame::OnAbout);
  clock_.start(1000);
  OnTimer();

  menuBar()->setStyleSheet(
      QStringLiteral("QMenu { background-color: rgb(212,208,220); }"
                     "QMenu::item:selected { color: rgb(0,0,127); }"));
  CSplash::ShowSplash(this);
  LoadBarState();
  // The view's commands come from the bars and menus made above.
  view_->OnInitialUpdate();
  return true;
}

QAction* CMainFrame::AddCommand(int commandId, const QString& text, const QString& prompt) {
  auto* action = new QAction(text, this);
  action->setData(commandId);
  action->setStatusTip(prompt);
  commands_[commandId] = action;
  return action;
}

QAction* CMainFrame::CommandAction(int commandId) const {
  auto found = commands_.find(commandId);
  return found == commands_.end() ? nullptr : found->second;
}

std::vector<int> CMainFrame::CommandIds() const {
  std::vector<int> ids;
  for (const auto& [id, action] : commands_) ids.push_back(id);
  return ids;
}

void CMainFrame::CreateSystemMenu() {
  struct Entry {
    int command;  // 0: a separator
    const char* text;
    const char* prompt;
  };
  static const Entry kEntries[] = {
      {command::kRelogin, "登录(&E)...", "重新登录"},
      {0, nullptr, nullptr},
      {command::kAccountWizard, "建账向导(&C)...", "建账向导"},
      {command::kAccountSets, "账套管理(&M)...", "账套管理"},
      {command::kRightsSetup, "权限设置(&P)...", "权限设置"},
      {command::kOperationLog, "操作日志(&O)...", "操作日志"},
      {command::kBackup, "数据备份(&B)...", "数据备份"},
      {command::kMonthSettle, "月末结账(&S)...", "月末结账"},
      {command::kOtherPrograms, "其他程序接口(&D)...", "其他程序接口"},
      {0, nullptr, nullptr},
      {command::kAbout, "关于Koval运行平台(&A)...", "关于Koval运行平台"},
      {0, nullptr, nullptr},
      {command::kExit, "退出(&X)", "退出应用程序"},
  };
  SystemMenu = menuBar()->addMenu(QStringLiteral("系统"));
  for (const Entry& entry : kEntries) {
    if (!entry.command) {
      SystemMenu->addSeparator();
      continue;
    }
    SystemMenu->addAction(
        AddCommand(entry.command, QString::fromUtf8(entry.text), QString::fromUtf8(entry.prompt)));
  }
}

void CMainFrame::CreateToolBars() {
  // A bar's place is kept by its object name; a reader and a floating bar say its title.
  auto makeBar = [this](const QString& name, const QString& title, auto& buttons) {
    auto* bar = new QToolBar(title, this);
    bar->setObjectName(name);
    bar->setAccessibleName(title);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    MakeOpaque(bar);
    for (const ToolButton& button : buttons) {
      if (!button.command) {
        bar->addSeparator();
        continue;
      }
      const QString tip = QString::fromUtf8(button.tip);
      QAction* action = CommandAction(button.command);
      const QString label =
          button.label ? QString::fromUtf8(button.label) : tip.section(u'(', 0, 0).trimmed();
      if (!action) action = AddCommand(button.command, label, tip);
      action->setIcon(ToolIcon(*style(), button.icon));
      action->setToolTip(tip);
      // What the tip promises, the key does.
      keys_->Promise(AltKeys::PromisedKey(tip), action);
      bar->addAction(action);
    }
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
  };
  MainToolBar = makeBar(QStringLiteral("MainToolBar"), QStringLiteral("主工具栏"), kMainButtons);
  NavigationToolBar = makeBar(QStringLiteral("NavigationToolBar"), QStringLiteral("导航工具栏"),
                              kNavigationButtons);
}

void CMainFrame::OnTimer() {
  ClockPane->setText(ClockText(QDateTime::currentDateTime()));
}

QString CMainFrame::ClockText(const QDateTime& now) {
  const QDate d = now.date();
  const QTime t = now.time();
  // Minutes and seconds in two digits: "16:1:0" reads as a different time.
  return QStringLiteral("%1-%2-%3  %4:%5:%6")
      .arg(d.year())
      .arg(d.month())
      .arg(d.day())
      .arg(t.hour())
      .arg(t.minute(), 2, 10, QChar('0'))
      .arg(t.second(), 2, 10, QChar('0'));
}

QString CMainFrame::TitleText(const QString& ztName, const QString& userName,
                              const QString& loginDate) {
  return QStringLiteral("%1-[账套:%2][用户:%3][日期:%4]")
      .arg(QString::fromUtf8(kProductTitle.data(), kProductTitle.size()), ztName, userName,
           loginDate);
}

void CMainFrame::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  // The title is read after the paint: a message box may not open inside one.
  if (titlePending_) return;
  titlePending_ = true;
  QMetaObject::invokeMethod(this, &CMainFrame::OnPaint, Qt::QueuedConnection);
}

void CMainFrame::OnPaint() {
  titlePending_ = false;
  // A dropped session names nobody, whatever row the failed login left behind.
  if (!theApp.HasSession()) return;
  ServerAsk<ICNewInfo> info("gatehouse.cnewinfo");
  if (!info) return;
  const server::NetworkFaultSeen fault;
  const std::optional<Variant> answer =
      info([&](ICNewInfo& c) { return c.GetTextInfo(sys::ComputerName()); });
  auto grid = !answer ? std::nullopt : PackedGrid::FromVariant(*answer);
  if (!grid) {
    // A paint is no operator's doing: a server out of reach is told when it answers again (the
    // view's ServerReturn). Any other failure is told once until the session row can be read
    // again, not at every paint.
    if (fault.Seen()) return;
    if (!titleFailureTold_) Prompt("数据库没有打开", ui::MessageIcon::Warning);
    titleFailureTold_ = true;
    return;
  }
  titleFailureTold_ = false;
  QString ztName, userName;
  for (int row = 0; row < grid->Rows(); ++row) {
    ztName = QString::fromStdString(grid->CellString(row, 0));
    userName = QString::fromStdString(grid->CellString(row, 1));
    theApp.LoginDate = grid->CellString(row, 2);
  }
  setWindowTitle(TitleText(ztName, userName, QString::fromStdString(theApp.LoginDate)));
}

const char* CMainFrame::CloseRefusal(int editState) {
  switch (editState) {
    case 1:
      return "您正在增加单据,不能退出程序!";
    case 3:
      return "您正在修改单据,不能退出程序!";
    case 2:
      return "您正在对物料组成进行改动,不能退出程序!";
    default:
      return nullptr;
  }
}

bool CMainFrame::OnClose() {
  switch (ProbeDesigner()) {
    case DesignerState::ProbeFailed:
      return false;
    case DesignerState::Running:
      Prompt("Koval设计平台正在运行,暂时不能关闭当前程序!", ui::MessageIcon::Warning);
      return false;
    case DesignerState::NotRunning:
      break;
  }
  // What is typed in a cell of the window on display is unsaved work as well.
  if (View() && !View()->SettleDisplayedEdits()) return false;
  if (const char* refusal = CloseRefusal(theApp.EditState)) {
    Prompt(refusal, ui::MessageIcon::Information);
    return false;
  }
  if (Prompt("您真的要退出程序吗?", ui::MessageIcon::Question, ui::MessageButtons::YesNo) !=
      ui::MessageResult::Yes)
    return false;
  ShrinkAway();
  theApp.RunMutex.reset();
  theApp.DesignerProbe.reset();
  return true;
}

void CMainFrame::DestroyWindow() {
  destroying_ = true;
  close();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (destroying_ || OnClose())
    event->accept();
  else
    event->ignore();
}

void CMainFrame::ShrinkAway() {
  if (!isVisible()) return;
  QPropertyAnimation shrink(this, "geometry");
  shrink.setDuration(1000);
  shrink.setStartValue(geometry());
  shrink.setEndValue(QRect(geometry().center(), QSize(1, 1)));
  QEventLoop wait;
  connect(&shrink, &QPropertyAnimation::finished, &wait, &QEventLoop::quit);
  shrink.start();
  wait.exec();
}

void CMainFrame::OnDestroy() {
  clock_.stop();
  SaveBarState();
  // The session row goes with the window.
  theApp.WorkstationRow.End();
  theApp.SessionHostInfo.reset();
  for (QPointer<QMenu>& menu : theApp.ModuleMenus) delete menu.data();
  theApp.ModuleMenus.clear();
}

void CMainFrame::OnAbout() {
  CAboutOurSoftDlg about(this);
  about.exec();
}

void CMainFrame::LoadBarState() {
  if (auto state = registry::GetValue(kBarStateKey, "State"))
    restoreState(QByteArray::fromBase64(QByteArray::fromStdString(*state)));
}

void CMainFrame::SaveBarState() {
  registry::SetValue(kBarStateKey, "State", saveState().toBase64().toStdString());
}

}  // namespace koval::client
