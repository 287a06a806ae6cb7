// The module console: the save question, and opening a module as the window of its kind.
#include <QApplication>
#include <QLabel>
#include <algorithm>
#include <memory>

#include "client/shell/CTradedeskApp.h"
#include "client/shell/CTradedeskView.h"
#include "client/shell/ConsoleModel.h"
#include "client/shell/ModuleCatalog.h"
#include "client/widgets/InPlaceEditor.h"
#include "client/widgets/Prompt.h"

namespace koval::client {
namespace {

using ui::MessageButtons;
using ui::MessageIcon;
using ui::MessageResult;

constexpr int kCodeTableKind = 1;
constexpr int kCellReportKind = 15;

// What the operator is told of a module Formsmith has deleted, or changed under a window.
std::string ModuleGoneText(const std::string& name) {
  return "模块'" + name + "'已经在设计平台中被删除,请重新登录!";
}
std::string ModuleChangedText(const std::string& name) {
  return "模块'" + name + "'已经在设计平台中被修改,请重新打开它后再保存!";
}

// The slot of a kind's module window; None for kinds without one (the cell report too).
ViewSlot SlotOfKind(int kind) {
  switch (kind) {
    case kCodeTableKind:
      return ViewSlot::CodeTable;
    case 2:
    case 7:
      return ViewSlot::Product;
    case 4:
    case 11:
      return ViewSlot::Bill;
    case 6:
      return ViewSlot::BillQuery;
    case 8:
    case 9:
      return ViewSlot::TreeQuery;
    case 10:
      return ViewSlot::AccountDetail;
    case 13:
      return ViewSlot::Bom;
    default:
      return ViewSlot::None;
  }
}

}  // namespace

bool CTradedeskView::SettleDisplayedTyping() {
  if (!CurrentWindow) return true;
  if (!SettleOpenEdits(*CurrentWindow)) return false;
  auto* window = dynamic_cast<CModuleWindow*>(CurrentWindow.data());
  if (window && !window->SettleFocusedField()) return false;
  // A head field or a date counts its typing when it loses the focus, and a toolbar button takes
  // none: the focus leaves the window here, so the question that follows sees that typing and
  // none of it turns up after the window has gone.
  if (CurrentWindow->isAncestorOf(QApplication::focusWidget())) setFocus();
  return true;
}

bool CTradedeskView::SettleDisplayedEdits() {
  if (!SettleDisplayedTyping()) return false;
  auto* window = dynamic_cast<CModuleWindow*>(CurrentWindow.data());
  return !window || window->SettleOfferedRow();
}

bool CTradedeskView::SaveQuestion(bool billOfMaterialsToo) {
  // A window made from a definition changed since could save its typing in no shape.
  if (TypingCarriedIntoRemade()) return false;
  if (!SettleDisplayedEdits()) return false;
  const int state = theApp.EditState;
  if (state == 1 || state == 3) {
    const MessageResult answer =
        Prompt(state == 1 ? "您正在增加单据,是否保存?" : "您正在修改单据,是否保存?",
               MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer == MessageResult::Cancel) return false;
    if (answer == MessageResult::Yes && CurrentWindow) {
      if (CurrentWindow == BillWindow.data()) {
        if (!BillWindow->SaveForQuestion()) return false;
      } else if (CurrentWindow == CellReportWindow.data()) {
        CellReportDriver.EmployeeID(theApp.OperatorId());
        if (!CellReportDriver.UseCellFun(static_cast<int32_t>(CellFun::Save))) return false;
      }
    }
    theApp.EditState = 0;
  }
  if (billOfMaterialsToo && theApp.EditState == 2) {
    const MessageResult answer = Prompt("您正在对物料组成进行改动,是否保存?", MessageIcon::Question,
                                        MessageButtons::YesNoCancel);
    if (answer == MessageResult::Cancel) return false;
    if (answer == MessageResult::Yes && BomWindow && !BomWindow->SaveForQuestion()) return false;
    theApp.EditState = 0;
  }
  return true;
}

int CTradedeskView::OnOpenModule(int commandId) {
  if (!SaveQuestion(true)) return 0;
  const std::optional<ModuleRecord> entered = ConsoleModel(theApp).EnterModule(
      commandId, [this](const ModuleRecord& module) { return CanOpenModule(module); });
  if (!entered) return 0;
  const ModuleRecord& module = *entered;
  // The session's menus are what the definitions were at its login: one Formsmith has deleted
  // since opens nothing (its window would have no fields to show).
  const std::optional<std::string> stamp = ReadDefinitionStamp(module.TableId);
  if (!stamp) return 0;
  if (stamp->empty()) {
    Prompt(ModuleGoneText(module.Name), MessageIcon::Warning);
    return 0;
  }
  setUpdatesEnabled(false);
  HideConsoleButtons();
  setUpdatesEnabled(true);
  MaximizeMainWindow();

  bool shown = false;
  if (module.Kind == kCellReportKind) {
    shown = ShowCellReport(module);
  } else if (KindSlot(module.Kind)) {
    if (!ShowKindWindow(module, *stamp)) return 0;
    shown = true;
  }
  // A kind that opens nothing leaves the console as it was.
  if (!shown && !CurrentWindow) ShowConsoleButtons();
  UpdateCommandStates();
  return 1;
}

bool CTradedeskView::DisplayedDefinitionCurrent() {
  auto* window = dynamic_cast<CModuleWindow*>(CurrentWindow.data());
  if (!window || window->Module.TableId == 0) return true;
  const std::optional<std::string> stamp = ReadDefinitionStamp(window->Module.TableId);
  if (!stamp) return false;
  if (*stamp == window->DefinitionStamp) return true;
  if (!stamp->empty() && HoldsTypingToCarry(*window)) {
    RemakeCarryingTyping(*window, *stamp);
    return false;
  }
  Prompt(
      stamp->empty() ? ModuleGoneText(window->Module.Name) : ModuleChangedText(window->Module.Name),
      MessageIcon::Warning);
  return false;
}

bool CTradedeskView::TypingCarriedIntoRemade() {
  auto* window = dynamic_cast<CModuleWindow*>(CurrentWindow.data());
  if (!window || !HoldsTypingToCarry(*window)) return false;
  // A stamp that cannot be read leaves the question as it was (the operator has been told why).
  const std::optional<std::string> stamp = ReadDefinitionStamp(window->Module.TableId);
  // A module deleted keeps its window, which refuses the save saying so.
  if (!stamp || stamp->empty() || *stamp == window->DefinitionStamp) return false;
  RemakeCarryingTyping(*window, *stamp);
  return true;
}

bool CTradedeskView::HoldsTypingToCarry(const CModuleWindow& window) const {
  return window.Module.TableId != 0 && window.CarriesTyping() &&
         (theApp.EditState == 1 || theApp.EditState == 3);
}

void CTradedeskView::RemakeCarryingTyping(CModuleWindow& stale, const std::string& stamp) {
  const std::unique_ptr<CModuleWindow::Typing> typing = stale.TakeTyping();
  if (!typing) return;
  const ModuleRecord module = stale.Module;
  // The window of the old definition goes; its typing is all it held that was not saved.
  if (!ShowKindWindow(module, stamp)) return;
  const std::string told = (*KindSlot(module.Kind))->ShowTyping(*typing);
  UpdateCommandStates();
  Prompt(told, MessageIcon::Warning);
}

bool CTradedeskView::CanOpenModule(const ModuleRecord& module) const {
  if (module.Kind == kCellReportKind) return CellReportDriver.connected();
  if (SlotOfKind(module.Kind) != ViewSlot::None) return HasModuleWindow(module.Kind);
  return true;
}

bool CTradedeskView::ShowKindWindow(const ModuleRecord& module, const std::string& stamp) {
  HideDisplayedWindow();
  QPointer<CModuleWindow>& slot = *KindSlot(module.Kind);
  for (auto kept = ModuleWindowList.begin(); kept != ModuleWindowList.end(); ++kept) {
    auto* window = dynamic_cast<CModuleWindow*>(kept->second.data());
    if (kept->first != module.TableId || !window) continue;
    if (window->DefinitionStamp != stamp || window->OnlyDiscardedTyping()) {
      // Made from the definition as it was, or left holding typing the operator let go: the
      // window goes, and one of the definition as it is now is made in its place.
      if (slot == window) slot = nullptr;
      ModuleWindowList.erase(kept);
      delete window;
      break;
    }
    slot = window;
    window->ApplyModule(module, CModuleWindow::Moment::EveryTime);
    window->Reused();
    ShowFilling(window);
    return true;
  }
  CModuleWindow* window = MakeModuleWindow(module.Kind, this);
  window->Module = module;
  window->DefinitionStamp = stamp;
  window->hide();
  window->ApplyModule(module, CModuleWindow::Moment::EveryTime);
  window->ApplyModule(module, CModuleWindow::Moment::BeforeCreation);
  slot = window;
  if (module.Kind != kCodeTableKind && !window->HasGrid()) {
    Prompt("MSFLXGRD.OCX控件没有注册!", MessageIcon::Warning);
    delete window;
    slot = nullptr;
    return false;
  }
  window->ApplyModule(module, CModuleWindow::Moment::AfterCreation);
  ShowFilling(window);
  window->FirstShown();
  ModuleWindowList.emplace_back(module.TableId, window);
  return true;
}

// All cell-report modules share Gridbook's one window; it is pointed at the chosen table.
bool CTradedeskView::ShowCellReport(const ModuleRecord& module) {
  if (!CellReportDriver.connected()) return false;
  HideDisplayedWindow();
  CellReportWindow = nullptr;
  for (auto& [tableId, kept] : ModuleWindowList) {
    const auto& ids = theApp.CellReportTableIds;
    if (kept && std::find(ids.begin(), ids.end(), tableId) != ids.end()) {
      CellReportWindow = kept;
      break;
    }
  }
  if (CellReportWindow) {
    CellReportDriver.ShowCellMainDlg(module.Name);
    ShowFilling(CellReportWindow);
    CellReportDriver.AlterAppFlag(1);
    CellReportDriver.TurnCellBill(module.TableId);
    CellReportWindow->raise();
    CellReportWindow->setFocus();
    return true;
  }
  const int32_t handle = CellReportDriver.ShowDlg(static_cast<int32_t>(winId()));
  CellReportDriver.ShowCellMainDlg(module.Name);
  // Window ids travel as 32 bits, as the handles did.
  QWidget* window =
      handle ? QWidget::find(static_cast<WId>(static_cast<uint32_t>(handle))) : nullptr;
  if (!window) return false;
  CellReportWindow = window;
  ShowFilling(window);
  CellReportDriver.AlterAppFlag(0);
  CellReportDriver.TurnCellBill(module.TableId);
  window->raise();
  window->setFocus();
  ModuleWindowList.emplace_back(module.TableId, window);
  return true;
}

QPointer<CModuleWindow> CTradedeskView::*CTradedeskView::SlotMember(ViewSlot slot) {
  switch (slot) {
    case ViewSlot::CodeTable:
      return &CTradedeskView::CodeTableWindow;
    case ViewSlot::Product:
      return &CTradedeskView::ProductWindow;
    case ViewSlot::Bill:
      return &CTradedeskView::BillWindow;
    case ViewSlot::BillQuery:
      return &CTradedeskView::BillQueryWindow;
    case ViewSlot::TreeQuery:
      return &CTradedeskView::TreeQueryWindow;
    case ViewSlot::AccountDetail:
      return &CTradedeskView::AccountDetailWindow;
    case ViewSlot::Bom:
      return &CTradedeskView::BomWindow;
    case ViewSlot::Log:
      return &CTradedeskView::LogWindow;
    case ViewSlot::AccountSets:
      return &CTradedeskView::AccountSetsWindow;
    case ViewSlot::Rights:
      return &CTradedeskView::RightsWindow;
    case ViewSlot::Wizard:
      return &CTradedeskView::WizardWindow;
    case ViewSlot::Backup:
      return &CTradedeskView::BackupWindow;
    case ViewSlot::Settle:
      return &CTradedeskView::SettleWindow;
    case ViewSlot::None:
    case ViewSlot::CellReport:
      break;
  }
  return nullptr;
}

QPointer<CModuleWindow>* CTradedeskView::KindSlot(int kind) {
  QPointer<CModuleWindow> CTradedeskView::*member = SlotMember(SlotOfKind(kind));
  return member ? &(this->*member) : nullptr;
}

QPointer<CModuleWindow>& CTradedeskView::SystemSlot(SystemWindow which) {
  return this->*SlotMember(SystemItemOf(which).slot);
}

ViewSlot CTradedeskView::SlotOf(const QWidget* window) const {
  if (!window) return ViewSlot::None;
  if (window == CellReportWindow.data()) return ViewSlot::CellReport;
  for (int n = 0; n <= static_cast<int>(ViewSlot::kLast); ++n) {
    const auto slot = static_cast<ViewSlot>(n);
    if (window == WindowOfSlot(slot)) return slot;
  }
  return ViewSlot::None;
}

CModuleWindow* CTradedeskView::WindowOfSlot(ViewSlot slot) const {
  QPointer<CModuleWindow> CTradedeskView::*member = SlotMember(slot);
  return member ? (this->*member).data() : nullptr;
}

ViewSlot CTradedeskView::DisplayedSlot() const {
  return SlotOf(CurrentWindow);
}

void CTradedeskView::SetCurrentWindow(QWidget* window) {
  CurrentWindow = window;
  if (window)
    ConsolePicture->hide();
  else if (!bannerLibraryMissing_ && !ConsolePicture->pixmap().isNull())
    ConsolePicture->show();
  UpdateCommandStates();
}

void CTradedeskView::ShowFilling(QWidget* window) {
  window->setGeometry(rect());
  window->show();
  window->raise();
  window->setFocus();
  SetCurrentWindow(window);
}

void CTradedeskView::HideDisplayedWindow() {
  if (CurrentWindow) CurrentWindow->hide();
}

void CTradedeskView::MaximizeMainWindow() {
  QWidget* frame = window();
  if (frame == this) return;
  MaximizingFlag = 1;
  frame->showMaximized();
  MaximizingFlag = 0;
}

}  // namespace koval::client
