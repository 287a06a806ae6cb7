#include "client/shell/CModuleWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <map>

#include "client/shell/CTradedeskView.h"

namespace koval::client {
namespace {

std::map<int, ModuleWindowMaker>& ModuleMakers() {
  static std::map<int, ModuleWindowMaker> makers;
  return makers;
}

std::map<SystemWindow, ModuleWindowMaker>& SystemMakers() {
  static std::map<SystemWindow, ModuleWindowMaker> makers;
  return makers;
}

// Marks the copies of the view's items in a window's menu, which the view carries out.
constexpr char kHostItem[] = "kovalHostItem";

// The items of `from`, its submenus' too, as new actions of `to` with the same texts, command ids
// and enabling. (An action shown in two menus is carried out by both.)
void CopyItems(const QMenu& from, QMenu& to) {
  for (QAction* item : from.actions()) {
    if (item->isSeparator()) {
      to.addSeparator();
    } else if (item->menu()) {
      CopyItems(*item->menu(), *to.addMenu(item->text()));
    } else {
      QAction* copy = to.addAction(item->text());
      copy->setData(item->data());
      copy->setEnabled(item->isEnabled());
      copy->setProperty(kHostItem, true);
    }
  }
}

// A right click beside the open menu closes it and goes where it was aimed, the press and then
// the menu of what is there, as on the desktop; left to Qt, the click beside a menu is swallowed
// or opens the menu again where it stood. A child of the menu it watches.
class RightClickBeside : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || event->type() != QEvent::MouseButtonPress) return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::RightButton || menu->rect().contains(press->position().toPoint()))
      return false;
    // Qt's own replay of the press would come on top of this one.
    menu->setAttribute(Qt::WA_NoMouseReplay);
    const QPoint global = press->globalPosition().toPoint();
    QWidget* aimed = QApplication::widgetAt(global);
    if (aimed && aimed->window() != menu) {
      const QPoint local = aimed->mapFromGlobal(global);
      QCoreApplication::postEvent(
          aimed, new QMouseEvent(QEvent::MouseButtonPress, local, local, global, Qt::RightButton,
                                 Qt::RightButton, press->modifiers()));
      QCoreApplication::postEvent(aimed, new QContextMenuEvent(QContextMenuEvent::Mouse, local,
                                                               global, press->modifiers()));
    }
    return false;  // the menu closes as at any click beside it
  }
};

CTradedeskView* HostingView(const QWidget& window) {
  for (QWidget* holder = window.parentWidget(); holder; holder = holder->parentWidget())
    if (auto* view = dynamic_cast<CTradedeskView*>(holder)) return view;
  return nullptr;
}

}  // namespace

void CModuleWindow::CommandStatesChanged() {
  if (CTradedeskView* view = HostingView(*this)) view->UpdateCommandStates();
}

void CModuleWindow::PopUpHostMenu(const QPoint& globalPos, const QList<QAction*>& own) {
  // One menu for the window's life, made again each time: a menu deleted once it hides could go
  // while the command it carries out still runs (a dialog's own event loop deletes it).
  if (!hostMenu_) {
    hostMenu_ = new QMenu(this);
    hostMenu_->installEventFilter(new RightClickBeside(hostMenu_));
    connect(hostMenu_, &QMenu::triggered, this, [this](QAction* chosen) {
      if (!chosen->property(kHostItem).toBool()) return;
      if (CTradedeskView* view = HostingView(*this)) view->OnCommand(chosen->data().toInt());
    });
  }
  hostMenu_->clear();
  for (QMenu* submenu : hostMenu_->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) delete submenu;
  CTradedeskView* view = HostingView(*this);
  const int popup = view && view->CurrentWindow == this ? view->ContextPopupNumber() : 0;
  if (popup >= 1 && popup <= static_cast<int>(view->ContextMenu.size())) {
    view->UpdateCommandStates();
    CopyItems(*view->ContextMenu[popup - 1], *hostMenu_);
    if (!own.isEmpty()) hostMenu_->addSeparator();
  }
  hostMenu_->addActions(own);
  hostMenu_->setAttribute(Qt::WA_NoMouseReplay, false);
  hostMenu_->popup(globalPos);
}

void RegisterModuleWindow(int kind, ModuleWindowMaker maker) {
  ModuleMakers()[kind] = std::move(maker);
}

void RegisterSystemWindow(SystemWindow slot, ModuleWindowMaker maker) {
  SystemMakers()[slot] = std::move(maker);
}

CModuleWindow* MakeModuleWindow(int kind, QWidget* parent) {
  return HasModuleWindow(kind) ? ModuleMakers()[kind](parent) : nullptr;
}

CModuleWindow* MakeSystemWindow(SystemWindow slot, QWidget* parent) {
  return HasSystemWindow(slot) ? SystemMakers()[slot](parent) : nullptr;
}

bool HasModuleWindow(int kind) {
  auto it = ModuleMakers().find(kind);
  return it != ModuleMakers().end() && it->second;
}

bool HasSystemWindow(SystemWindow slot) {
  auto it = SystemMakers().find(slot);
  return it != SystemMakers().end() && it->second;
}

std::string WindowNotBuiltText(const std::string& name) {
  return name + "的窗口尚未提供,暂时不能打开!";
}

ModuleWindowRegistration::ModuleWindowRegistration(std::initializer_list<int> kinds,
                                                   const ModuleWindowMaker& maker) {
  for (int kind : kinds) RegisterModuleWindow(kind, maker);
}

ModuleWindowRegistration::ModuleWindowRegistration(SystemWindow slot,
                                                   const ModuleWindowMaker& maker) {
  RegisterSystemWindow(slot, maker);
}

}  // namespace koval::client
