// The system windows of the "系统" menu and the close command.
#include <QLabel>
#include <algorithm>

#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CTradedeskView.h"
#include "client/shell/CommandIds.h"
#include "client/shell/ConsoleModel.h"
#include "client/widgets/Prompt.h"

namespace koval::client {
namespace {

using ui::MessageButtons;
using ui::MessageIcon;
using ui::MessageResult;

// Only these four kinds of window have their column widths written when they close; OnCloseModule
// asks here before it deletes the window.
bool SavesColumnWidths(ViewSlot slot) {
  return slot == ViewSlot::Bill || slot == ViewSlot::BillQuery || slot == ViewSlot::TreeQuery ||
         slot == ViewSlot::AccountDetail;
}

}  // namespace

// Returns 1 once the window is shown and 0 when the save question, the entry check or a missing
// grid stops it. The question and the check come first, so a refusal there leaves the window on
// display and the console untouched.
int CTradedeskView::OpenSystemWindow(SystemWindow which) {
  const SystemItem& item = SystemItemOf(which);
  if (!SaveQuestion(true)) return 0;
  if (!ConsoleModel(theApp).MayEnterSystemWindow(item.right, item.name, CanOpenSystemWindow(which)))
    return 0;
  // A reference into the view's own slot: assigning to it below keeps the new window for the next
  // opening. Being a QPointer, it reads null once its window has been deleted, and the window is
  // then made again.
  QPointer<CModuleWindow>& slot = SystemSlot(which);
  setUpdatesEnabled(false);
  HideConsoleButtons();
  setUpdatesEnabled(true);
  MaximizeMainWindow();
  HideDisplayedWindow();
  if (!slot) {
    CModuleWindow* window = MakeSystemWindow(which, this);
    window->hide();
    slot = window;
    if (item.needsGrid && !window->HasGrid()) {
      Prompt("MSFLXGRD.OCX控件没有注册!", MessageIcon::Warning);
      delete window;
      slot = nullptr;
      return 0;
    }
  }
  ShowFilling(slot);
  theApp.WriteOperationLog(std::string("进入") + item.name + "模块", 1);
  return 1;
}

// A window that already stands in its slot can be opened even if HasSystemWindow denies its kind.
bool CTradedeskView::CanOpenSystemWindow(SystemWindow which) const {
  return HasSystemWindow(which) || WindowOfSlot(SystemItemOf(which).slot);
}

// Works one way: it disables the commands whose window cannot be opened and leaves the others as
// they are.
void CTradedeskView::EnableSystemCommands() {
  auto* frame = qobject_cast<CMainFrame*>(parentWidget());
  if (!frame) return;
  for (const SystemItem& item : kSystemItems) {
    QAction* action = frame->CommandAction(item.commandId);
    if (!action || CanOpenSystemWindow(item.window)) continue;
    action->setEnabled(false);
    action->setStatusTip(QString::fromStdString(WindowNotBuiltText(item.name)));
  }
}

void CTradedeskView::OnCloseModule() {
  if (!SaveQuestion(true)) return;
  try {
    // With nothing on display the close command becomes the exit question. It passes false because
    // the save question has just been asked above.
    if (!CurrentWindow) {
      ConfirmExit(false);
      return;
    }
    QPointer<QWidget> closing = CurrentWindow;
    const ViewSlot slot = SlotOf(closing);
    // System windows are deleted directly, without a search of ModuleWindowList; their slot
    // empties itself through its QPointer.
    if (SystemItemOf(slot)) {
      closing->hide();
      delete closing.data();
      SetCurrentWindow(nullptr);
      ShowConsoleButtons();
      return;
    }
    auto* moduleWindow = dynamic_cast<CModuleWindow*>(closing.data());
    // The widths are read from the live grid, so they must be saved before the window is deleted.
    if (moduleWindow && SavesColumnWidths(slot) && moduleWindow->HasGrid())
      moduleWindow->SaveColumnWidths();
    closing->hide();
    // The window goes with its own slot, whatever module was opened last.
    if (slot == ViewSlot::CellReport) {
      DestroyCellReport();
    } else {
      // The entry is looked up while the window still exists: deleting it empties closing, and the
      // comparison would no longer find it.
      const auto entry =
          std::find_if(ModuleWindowList.begin(), ModuleWindowList.end(),
                       [&closing](const auto& kept) { return kept.second == closing; });
      if (entry != ModuleWindowList.end()) {
        delete closing.data();
        ModuleWindowList.erase(entry);
      }
    }
    SetCurrentWindow(nullptr);
    ShowConsoleButtons();
    update();
  } catch (...) {
    Prompt("关闭窗口失败!", MessageIcon::Error);
  }
}

// Returns true only after the frame has been told to go. Past the switch, each way out resets
// DesignerProbe, whether the operator leaves or stays; a new return needs the same.
bool CTradedeskView::ConfirmExit(bool askSaveQuestion) {
  switch (HoldDesignerProbe()) {
    case DesignerState::ProbeFailed:
      return false;
    case DesignerState::Running:
      Prompt("Koval设计平台正在运行,暂时不能关闭当前程序!", MessageIcon::Warning);
      return false;
    case DesignerState::NotRunning:
      break;
  }
  // Typing the window refuses is told before anything is asked: the operator stays with it.
  if (askSaveQuestion && (TypingCarriedIntoRemade() || !SettleDisplayedTyping())) {
    theApp.DesignerProbe.reset();
    return false;
  }
  // An unsaved bill of materials is asked about as well: leaving without the question would lose
  // its changes.
  const bool confirmed = Prompt("您真的要退出程序吗?", MessageIcon::Question,
                                MessageButtons::YesNo) == MessageResult::Yes &&
                         (!askSaveQuestion || SaveQuestion(true));
  // Answering No skips the save question, since the && stops at the first refusal; cancelling the
  // save question also keeps the program running.
  if (!confirmed) {
    theApp.DesignerProbe.reset();
    return false;
  }
  theApp.RunMutex.reset();
  theApp.DesignerProbe.reset();
  if (auto* frame = qobject_cast<CMainFrame*>(window())) frame->DestroyWindow();
  return true;
}

}  // namespace koval::client
