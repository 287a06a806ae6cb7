#include "designer/shell/CMainFrame.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QEventLoop>
#include <QLabel>
#include <QMenuBar>
#include <QPropertyAnimation>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <string_view>

#include "client/widgets/AltKeys.h"
#include "designer/shell/CCoolTabCtrl.h"
#include "designer/shell/CFormsmithApp.h"
#include "designer/shell/CMyDlg.h"
#include "designer/shell/ChildView.h"
#include "designer/shell/DesignMessages.h"
#include "designer/shell/DesignState.h"
#include "designer/shell/DesignWindow.h"
#include "designer/shell/ModifyTreeDlg.h"

namespace koval::designer {
namespace {

// The FM_* messages the frame passes on to the view, and what it sends for each.
constexpr std::pair<int, int> kRelays[] = {
    {FM_BASICTABLE, VM_BASICTABLE},
    {FM_TREE, VM_TREE},
    {FM_BILL, VM_BILL},
    {FM_QUERYBILL, VM_QUERYBILL},
    {FM_TREEQUERY, VM_TREEQUERY},
    {VM_EASYTREEQUERY, VM_EASYTREEQUERY},
    {VM_DETAIL, VM_DETAIL},
    {FM_DELETETABLE, VM_DELETETABLE},
    {FM_ORDER, VM_ORDER},
};

// The mode messages and the mode each sets.
constexpr std::pair<int, int> kModes[] = {
    {FM_MODE_NEW, 0}, {FM_MODE_MODIFY, 1}, {FM_MODE_PREVIEW, 2}};

const char* const kNavItems[] = {
    "创建基本表",   "创建树",     "创建单据",   "创建单据订单",
    "创建单据查询", "创建树查询", "创建明细账", "创建不带明细的树的查询",
    "删除表"};

// The designers that come from a library of their own: their command and navigation item are
// disabled while no library offers the window.
const struct {
  int command;
  const char* navItem;
  DesignSlot slot;
} kLibraryDesigners[] = {
    {command::kTreeQuery, "创建树查询", DesignSlot::TreeQueryDesigner},
    {command::kDetail, "创建明细账", DesignSlot::DetailDesigner},
    {command::kEasyTreeQuery, "创建不带明细的树的查询", DesignSlot::EasyTreeQueryDesigner},
};

bool Offered(int commandId, const char* navItem) {
  for (const auto& designer : kLibraryDesigners)
    if (designer.command == commandId || (navItem && std::string_view(navItem) == designer.navItem))
      return HasDesignWindow(designer.slot);
  return true;
}

}  // namespace

CMainFrame::CMainFrame() {
  setAttribute(Qt::WA_DeleteOnClose);
  // No Alt chord types its letter into a field or cell of the designers; the buttons' marked
  // letters (放   弃(&G)) are their keys.
  new client::AltKeys(*this);
}

CMainFrame::~CMainFrame() {
  AttachTitleSink(nullptr);
  theApp.ReleaseDesignMutex();
}

bool CMainFrame::OnCreate() {
  theApp.StartSplash("装载数据");
  AttachTitleSink(
      [this](const std::string& title) { setWindowTitle(QString::fromStdString(title)); });
  view_ = new ChildView(this);
  setCentralWidget(view_);
  // Every designer once, hidden: the bill designer ends the program here when no client is
  // logged in on this workstation.
  view_->CreateDesignersHidden();
  CreateMenus();
  CreateBars();
  CreatePages();
  SetMainTitle(kIdleTitle);
  // The first selection opens the basic-table designer, in create mode.
  NavTree->setCurrentItem(NavTree->topLevelItem(0)->child(0));
  TabCtrl->NavTargetWnd = this;
  theApp.EndSplash();
  return true;
}

QAction* CMainFrame::AddCommand(QMenu* menu, int commandId, const QString& text,
                                const QString& prompt) {
  QAction* action = menu->addAction(text);
  action->setData(commandId);
  action->setStatusTip(prompt);
  commands_[commandId] = action;
  return action;
}

QAction* CMainFrame::CommandAction(int commandId) const {
  auto found = commands_.find(commandId);
  return found == commands_.end() ? nullptr : found->second;
}

void CMainFrame::CreateMenus() {
  QMenu* file = menuBar()->addMenu("文件(&F)");
  AddCommand(file, command::kExit, "退出(&X)", "退出应用程序");
  QMenu* create = menuBar()->addMenu("创建模块(&C)");
  const struct {
    int id;
    const char *text, *prompt;
  } kCreate[] = {
      {command::kBasicTable, "创建基本表(&B)", "创建程序基本设置的表单"},
      {command::kTree, "创建树(&T)", "创建程序基本设置以树型结构显示的表单"},
      {command::kBill, "创建单据(&L)", "创建程序表单"},
      {command::kQueryBill, "创建单据查询(&Q)", "创建程序的单据查询"},
      {command::kTreeQuery, "创建树查询(&E)", "创建程序树查询"},
      {command::kDetail, "创建明细账(&I)", "创建程序明细账"},
      {command::kEasyTreeQuery, "创建不带明细的树查询(&N)", "创建不带明细的树查询"},
      {command::kDeleteTable, "删除表(&D)", "删除已经创建的表"},
  };
  for (const auto& item : kCreate)
    AddCommand(create, item.id, QString::fromUtf8(item.text), QString::fromUtf8(item.prompt))
        ->setEnabled(Offered(item.id, nullptr));
  QMenu* window = menuBar()->addMenu("窗口(&W)");
  QAction* workspace = AddCommand(window, command::kShowWorkspace, "显示工作区(&S)", {});
  workspace->setCheckable(true);
  QMenu* help = menuBar()->addMenu("帮助(&H)");
  AddCommand(help, command::kAbout, "关于 Koval设计平台(&A)...", "显示程序信息，版本号和版权");

  // The view is offered the create commands; the frame keeps the rest.
  for (const auto& item : kCreate)
    connect(CommandAction(item.id), &QAction::triggered, view_,
            [view = view_, id = item.id] { view->OnCommand(id); });
  connect(CommandAction(command::kExit), &QAction::triggered, this, &CMainFrame::OnAppExit);
  connect(workspace, &QAction::triggered, this, &CMainFrame::OnShowWorkspace);
  connect(CommandAction(command::kAbout), &QAction::triggered, this, [] { theApp.OnAppAbout(); });
}

void CMainFrame::CreateBars() {
  // The toolbar's two buttons serve no command; it stays hidden.
  ToolBar = addToolBar("工具栏");
  ToolBar->addAction(" 控制 ")->setData(32771);
  ToolBar->addAction(" 编辑 ")->setData(32772);
  ToolBar->hide();

  statusBar()->showMessage("就绪");
  for (const char* pane : {"大写", "数字", "滚动"})
    statusBar()->addPermanentWidget(new QLabel(QString::fromUtf8(pane), statusBar()));

  LeftBar = new QDockWidget("我的控制条", this);
  LeftBar->setObjectName("LeftBar");
  BottomBar = new QDockWidget("我的控制条2", this);
  BottomBar->setObjectName("BottomBar");
  BottomEdit = new QTextEdit(BottomBar);
  BottomEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  BottomBar->setWidget(BottomEdit);
  addDockWidget(Qt::LeftDockWidgetArea, LeftBar);
  addDockWidget(Qt::BottomDockWidgetArea, BottomBar);
  resizeDocks({LeftBar}, {230}, Qt::Horizontal);
  BottomBar->hide();

  QAction* workspace = CommandAction(command::kShowWorkspace);
  workspace->setChecked(true);
  // The frame's own members are gone when the bar hides as the frame closes: the bar tells the
  // item what it needs.
  connect(LeftBar, &QDockWidget::visibilityChanged, workspace, &QAction::setChecked);
}

void CMainFrame::CreatePages() {
  TabCtrl = new CCoolTabCtrl(this, LeftBar);
  LeftBar->setWidget(TabCtrl);

  NavTree = new QTreeWidget(TabCtrl);
  // Named as its page's tab.
  NavTree->setAccessibleName(QStringLiteral("创建表"));
  NavTree->setHeaderHidden(true);
  NavTree->setStyleSheet(
      "QTreeWidget { background-color: rgb(90,90,90); color: rgb(255,255,255); }");
  auto* root = new QTreeWidgetItem(NavTree, QStringList{"创建表"});
  for (const char* item : kNavItems)
    (new QTreeWidgetItem(root, QStringList{QString::fromUtf8(item)}))
        ->setDisabled(!Offered(0, item));
  root->setExpanded(true);
  TabCtrl->SetNavTree(NavTree);

  TabCtrl->AddPage(NavTree, "创建表", 136);
  TabCtrl->AddPage(new ModifyTreeDlg(TabCtrl), "修改表", 134);
  TabCtrl->AddPage(new CMyDlg(TabCtrl), "预览视图", 133);
}

bool CMainFrame::event(QEvent* event) {
  const int message = DesignMessageOf(event);
  if (message == 0) return QMainWindow::event(event);
  for (const auto& [received, relayed] : kRelays)
    if (message == received) SendDesignMessage(view_, relayed);
  for (const auto& [received, mode] : kModes)
    if (message == received) {
      DesignMode = mode;
      SendDesignMessage(view_, VM_CLOSEPREVIEWS);
    }
  return true;
}

void CMainFrame::OnShowWorkspace() {
  LeftBar->setVisible(!LeftBar->isVisible());
  CommandAction(command::kShowWorkspace)->setChecked(LeftBar->isVisible());
}

void CMainFrame::OnAppExit() {
  // An edit in progress is not lost without a word: 退出 refuses as closing does.
  if (RefusedWhileEditing()) return;
  theApp.ReleaseDesignMutex();
  deleteLater();
}

bool CMainFrame::OnClose() {
  if (RefusedWhileEditing()) return false;
  ShrinkAway();
  theApp.ReleaseDesignMutex();
  return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (OnClose())
    event->accept();
  else
    event->ignore();
}

void CMainFrame::focusInEvent(QFocusEvent* event) {
  QMainWindow::focusInEvent(event);
  if (view_) view_->setFocus();
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
  if (before.testFlag(Qt::WindowMaximized) && windowState() == Qt::WindowNoState)
    setWindowState(Qt::WindowMaximized);
}

void CMainFrame::ShrinkAway() {
  if (!isVisible()) return;
  QPropertyAnimation shrink(this, "geometry");
  shrink.setDuration(2000);
  shrink.setStartValue(geometry());
  shrink.setEndValue(QRect(geometry().center(), QSize(1, 1)));
  QEventLoop wait;
  connect(&shrink, &QPropertyAnimation::finished, &wait, &QEventLoop::quit);
  shrink.start();
  wait.exec();
  hide();
}

}  // namespace koval::designer
