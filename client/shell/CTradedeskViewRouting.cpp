// Command routing to the window on display, the toolbar's enabling, the context menu, and the
// commands the view carries out itself: exit, other programs, cost to voucher, calculator.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CTradedeskView.h"
#include "client/shell/CommandIds.h"
#include "client/shell/CostVoucherDialog.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/SentNumber.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/MyClass.h"
#include "server/billset/CostQueryFields.h"

namespace koval::client {
namespace {

using ui::MessageIcon;
namespace costquery = billset::costquery;

constexpr int32_t kOtherProgramsRight = 10006;
// The stock-cost tree query whose totals row the cost-to-voucher commands read.
constexpr int32_t kCostQueryTable = billset::billstorage::kStockCostQuery;

// The wait cursor while a navigation runs.
class WaitCursor {
 public:
  explicit WaitCursor(bool on) : on_(on) {
    if (on_) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursor() {
    if (on_) QApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool on_;
};

// Offers the command to the window; a window without a handler for that id gets the other ids
// of the same handler.
void Offer(CModuleWindow& window, int commandId, const CommandRoute& route) {
  if (window.HandleCommand(commandId)) return;
  for (const std::vector<int>* ids : {&route.ids, &route.aliases})
    for (int other : *ids)
      if (other != commandId && window.HandleCommand(other)) return;
}

// A stock-cost query a designer left without one of the figures a voucher is made of.
std::string NoCostFieldText(std::string_view field) {
  return "库存成本表中没有" + std::string(field) + "列!";
}

}  // namespace

void CTradedeskView::OnCommand(int commandId) {
  for (const SystemItem& item : kSystemItems) {
    if (item.commandId != commandId) continue;
    OpenSystemWindow(item.window);
    return;
  }
  switch (commandId) {
    case command::kRelogin:
      OnRelogin();
      return;
    case command::kOtherPrograms:
      OnOtherPrograms();
      return;
    case command::kExit:
      OnAppExit();
      return;
    case command::kCloseModule:
    case command::kCloseModuleToo:
      OnCloseModule();
      return;
    case command::kCalculator:
      OnCalculator();
      return;
    case command::kStockCostVoucher:
      OnStockCostVoucher();
      return;
    case command::kSalesCostVoucher:
      OnSalesCostVoucher();
      return;
    default:
      break;
  }
  if (commandId >= command::kFirstModule && commandId <= command::kLastModule) {
    OnOpenModule(commandId);
    return;
  }
  if (commandId >= command::kFirstGroupButton && commandId <= command::kLastGroupButton) {
    OnModuleGroup(commandId);
    return;
  }
  if (commandId >= command::kFirstFunctionButton && commandId <= command::kLastFunctionButton) {
    OnFunctionButton(commandId);
    return;
  }
  if (const CommandRoute* route = RouteOf(commandId))
    RouteToWindow(commandId, *route);
}

void CTradedeskView::RouteToWindow(int commandId, const CommandRoute& route) {
  if (route.presentWindow != ViewSlot::None) {
    if (CModuleWindow* window = WindowOfSlot(route.presentWindow)) Offer(*window, commandId, route);
    return;
  }
  if (route.focusFirst) {
    // A field of the window that takes its typing as the focus leaves it takes it here, and a
    // refusal stops the command before anything is asked.
    auto* window = dynamic_cast<CModuleWindow*>(CurrentWindow.data());
    if (window && !window->SettleFocusedField()) return;
    setFocus();
  }
  if (route.saveQuestion && !SaveQuestion(false)) return;
  WaitCursor wait(route.waitCursor);
  const ViewSlot displayed = DisplayedSlot();
  if (displayed == ViewSlot::None) return;
  if (displayed == ViewSlot::CellReport) {
    if (route.cellFun) RunCellFun(route);
    return;
  }
  if (std::find(route.windows.begin(), route.windows.end(), displayed) == route.windows.end())
    return;
  // A window made from a definition changed since would store what no longer fits it.
  const bool stores = commandId == command::kSave || commandId == command::kMenuSave;
  // A new bill asks first whether the one typed is to be saved.
  if (commandId == command::kNew && TypingCarriedIntoRemade()) return;
  if (stores && !DisplayedDefinitionCurrent()) return;
  Offer(*WindowOfSlot(displayed), commandId, route);
}

void CTradedeskView::RunCellFun(const CommandRoute& route) {
  const CellFun fun = *route.cellFun;
  // No deletion while a new bill is being entered.
  if (fun == CellFun::Delete && theApp.EditState == 1) return;
  CellReportDriver.EmployeeID(theApp.OperatorId());
  if (fun == CellFun::NewBill) CellReportDriver.AlterAppFlag(2);
  // The edit state follows only what the cell report did.
  if (!CellReportDriver.UseCellFun(static_cast<int32_t>(fun))) return;
  if (fun == CellFun::NewBill) theApp.EditState = 1;
  if (fun == CellFun::Save) theApp.EditState = 0;
}

void CTradedeskView::UpdateCommandStates() {
  const ViewSlot displayed = DisplayedSlot();
  CommandAnswer answer;
  if (auto* window = dynamic_cast<CModuleWindow*>(CurrentWindow.data()))
    answer = [window](int id) { return window->CommandAvailable(id); };
  auto enable = [&](QAction* action, int id) {
    action->setEnabled(CommandEnabled(id, displayed, answer));
  };
  if (auto* frame = qobject_cast<CMainFrame*>(parentWidget()))
    for (int id : RuledCommands())
      if (QAction* action = frame->CommandAction(id)) enable(action, id);
  // The context menus' commands routed to the window on display follow its answers too.
  std::vector<QMenu*> menus(ContextMenu.begin(), ContextMenu.end());
  while (!menus.empty()) {
    QMenu* menu = menus.back();
    menus.pop_back();
    for (QAction* action : menu->actions()) {
      if (action->menu()) menus.push_back(action->menu());
      if (!action->isSeparator() && RouteOf(action->data().toInt()))
        enable(action, action->data().toInt());
    }
  }
}

int CTradedeskView::ContextPopupNumber() const {
  const ViewSlot displayed = DisplayedSlot();
  return ContextPopupFor(displayed, theApp.CurrentModuleKind, BillWindow != nullptr,
                         BillWindow ? BillWindow->ContextPopup() : -1,
                         displayed == ViewSlot::TreeQuery && CostQueryWindow() != nullptr);
}

void CTradedeskView::OnContextMenu(const QPoint& globalPos) {
  const int popup = ContextPopupNumber();
  UpdateCommandStates();
  if (popup >= 1 && popup <= static_cast<int>(ContextMenu.size()))
    ContextMenu[popup - 1]->popup(globalPos);
}

void CTradedeskView::contextMenuEvent(QContextMenuEvent* event) {
  OnContextMenu(event->globalPos());
  event->accept();
}

void CTradedeskView::OnAppExit() {
  ConfirmExit(true);
}

void CTradedeskView::OnOtherPrograms() {
  if (!theApp.HasSystemRight(kOtherProgramsRight)) {
    Prompt("您没有进入此模块的权限", MessageIcon::Warning);
    return;
  }
  theApp.WriteOperationLog("进入其他程序接口", 1);
  Prompt("当前系统内并未引入其他程序!", MessageIcon::Warning);
}

const CModuleWindow* CTradedeskView::CostQueryWindow() const {
  if (!TreeQueryWindow) return nullptr;
  for (const auto& [tableId, window] : ModuleWindowList)
    if (window == TreeQueryWindow.data())
      return tableId == kCostQueryTable ? TreeQueryWindow.data() : nullptr;
  return nullptr;
}

void CTradedeskView::OnStockCostVoucher() {
  const CModuleWindow* query = CostQueryWindow();
  if (!query) return;
  const std::optional<std::string> amount = query->TotalOfField(costquery::kStockAtCost);
  if (!amount) {
    Prompt(NoCostFieldText(costquery::kStockAtCost), MessageIcon::Warning);
    return;
  }
  RunCostVoucherDialog({0, "库存成本转凭证", *amount}, this);
}

void CTradedeskView::OnSalesCostVoucher() {
  const CModuleWindow* query = CostQueryWindow();
  if (!query) return;
  MyClass numbers;
  auto value = [&](std::string_view field) -> std::optional<double> {
    const std::optional<std::string> total = query->TotalOfField(field);
    if (!total) {
      Prompt(NoCostFieldText(field), MessageIcon::Warning);
      return std::nullopt;
    }
    return SentNumber(numbers.RemoveCommas(*total));
  };
  const std::optional<double> sales = value(costquery::kSalesCost);
  const std::optional<double> returns = sales ? value(costquery::kReturnCost) : std::nullopt;
  if (!returns) return;
  RunCostVoucherDialog({1, "销售成本转凭证", numbers.FormatFigure(*sales - *returns, 2)}, this);
}

// The desktop's calculator; which one a workstation has is the installation's matter.
void CTradedeskView::OnCalculator() {
  for (const char* program : {"calc.exe", "gnome-calculator", "kcalc", "galculator", "xcalc"}) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
    if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
  }
}

}  // namespace koval::client
