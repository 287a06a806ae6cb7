/*
 * Drives the rights window: it lists the operators, shows the chosen one's rights as ticks in
 * rights_, and stores edited ticks or newly made fine rights through the server. The choice in
 * selected_ leads to OperatorRights, the stored text, and from there to the ticks; rightsRead_
 * records whether that text was really read. Editing gates each change of a tick and the save.
 * OnInitDialog has to run before the permission checks, because it has the fine-right ids read
 * into the members those checks use. Subdivision stores new rows and then reloads the tree, so the
 * new rights appear under their modules.
 */
#include "client/admin/PurviewModel.h"

#include <optional>

#include "client/admin/FineRight.h"
#include "client/admin/FineRightRows.h"
#include "client/admin/ListAnswer.h"
#include "client/shell/ModuleCatalog.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/WaitingProgram.h"
#include "platform/text/Trim.h"
#include "server/admin/staffrights/ISetEmployee.h"
#include "server/billcore/IShowTitle.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

constexpr int32_t kRightsFunction = 10001;
constexpr const char* kNoOperators = "你还没有设置操作员，请设置操作员";
constexpr const char* kSubdivided = "执行细分权限操作";

ServerAsk<ISetEmployee> CreateStaffrights() {
  return ServerAsk<ISetEmployee>("Staffrights.SetEmployee");
}

// A fine-right store that completed: the call went through and did not answer the failure 1.
bool Stored(const std::optional<Variant>& answer) {
  return answer && *answer != Variant::Int(1);
}

// The next free fine-right id; nullopt when it cannot be read.
std::optional<int32_t> NextFineRightId() {
  ServerAsk<IShowTitle> title("Billcore.ShowTitle");
  if (!title) return std::nullopt;
  const std::optional<Variant> greatest = title([&](IShowTitle& s) { return s.GetMaxPurview(); });
  // A missing or non-integer answer gives nullopt, so the callers stop before making rows with a
  // wrong first id. A greatest id of 120 gives 121.
  if (!greatest || !greatest->isInt()) return std::nullopt;
  return greatest->asInt() + 1;
}

}  // namespace

void PurviewModel::OnInitDialog() {
  WaitingProgram waiting("装载数据");
  Editing = 0;
  FillOperators();
  // Start-up goes on after this notice: with no operator chosen, LoadOperatorRights still builds
  // the tree, without ticks, and the fine-right ids are still read. The waiting program is ended
  // first so that it does not stand over the message.
  if (operators_.empty()) {
    waiting.End();
    Prompt(kNoOperators, MessageIcon::Warning);
  }
  LoadOperatorRights();
  waiting.End();
  ReadFineRights(kRightsFunction, {{"操作员设置", &OperatorRight},
                                   {"修改权限", &ModifyRight},
                                   {"控制台设置", &ConsoleRight},
                                   {"报警设置", &AlarmRight},
                                   {"权限细分", &SubdivideRight}});
}

void PurviewModel::FillOperators() {
  operators_.clear();
  selected_ = -1;
  auto employee = CreateStaffrights();
  if (!employee) return;
  const std::optional<Variant> answer =
      employee([&](ISetEmployee& s) { return s.Employee(session_.HostID()); });
  if (auto rows = ListAnswer(answer))
    for (int r = 0; r < rows->Rows(); ++r)
      operators_.push_back({text::LeadingInt(rows->Cell(r, 0)), rows->CellString(r, 2)});
  if (operators_.empty()) return;
  const std::string loggedIn = session_.UserName();
  // The first operator is the fallback when no name equals the logged-in one; among equal names
  // the first listed wins.
  selected_ = 0;
  for (size_t i = 0; i < operators_.size(); ++i)
    if (operators_[i].name == loggedIn) {
      selected_ = static_cast<int>(i);
      break;
    }
}

void PurviewModel::RefillOperators() {
  // The id is taken before FillOperators, which resets selected_. When the operator is found again
  // the tree is not touched, so its present ticks remain.
  const int32_t chosen = SelectedOperatorId();
  FillOperators();
  for (size_t i = 0; i < operators_.size(); ++i)
    if (operators_[i].id == chosen) {
      selected_ = static_cast<int>(i);
      return;
    }
  LoadOperatorRights();
}

// Id 0 belongs to the super user and is valid, so "no operator" has to be -1 and callers test for
// a negative id, not for zero.
int32_t PurviewModel::SelectedOperatorId() const {
  return selected_ >= 0 && selected_ < static_cast<int>(operators_.size())
             ? operators_[static_cast<size_t>(selected_)].id
             : -1;
}

void PurviewModel::SelectOperator(int index) {
  selected_ = index >= 0 && index < static_cast<int>(operators_.size()) ? index : -1;
  LoadOperatorRights();
}

void PurviewModel::LoadOperatorRights() {
  // An operator that is gone shows no rights, never those of the operator chosen before.
  OperatorRights.clear();
  rightsRead_ = false;
  auto employee = CreateStaffrights();
  if (!employee) return;
  if (const int32_t id = SelectedOperatorId(); id >= 0) {
    const std::optional<Variant> answer =
        employee([&](ISetEmployee& s) { return s.Purview(session_.HostID(), id); });
    if (auto rows = ListAnswer(answer)) {
      for (int r = 0; r < rows->Rows(); ++r) OperatorRights = rows->CellString(r, 0);
      // No row means the stored rights are unknown, which is different from a stored text that is
      // empty. SaveRights refuses to store in the first case.
      rightsRead_ = rows->Rows() > 0;
    }
  }
  // The tree comes before the ticks because ShowRights works on the items already in it. Freshly
  // built items are unticked, so an empty text needs no further pass.
  FillRightsTree();
  if (!OperatorRights.empty()) rights_.ShowRights(OperatorRights);
}

// The result tells only whether the service was created: an answer that is no list empties the
// tree and still returns true.
bool PurviewModel::FillRightsTree() {
  ServerAsk<IShowTitle> title("Billcore.ShowTitle", CreationFailure::Text("创建中间层组件失败"));
  if (!title) return false;
  const std::optional<Variant> answer = title([&](IShowTitle& s) { return s.NewTitle(); });
  if (auto rows = ListAnswer(answer))
    rights_.Build(rows);
  else
    rights_.Clear();
  return true;
}

bool PurviewModel::MayChange(int index) const {
  // The range check comes first because Item throws for an index outside the tree.
  if (index < 0 || index >= rights_.Count()) return false;
  return session_.OperatorId() == 0 || session_.HoldsRight(rights_.Item(index).id);
}

// Asks the server anew instead of looking at operators_, which may be older. A call without an
// answer returns false without the notice, which is kept for an answer that lists no operator.
bool PurviewModel::OperatorsExist() const {
  auto employee = CreateStaffrights();
  if (!employee) return false;
  const std::optional<Variant> answer =
      employee([&](ISetEmployee& s) { return s.Employee(session_.HostID()); });
  if (!answer) return false;
  auto rows = ListAnswer(answer);
  if (rows && rows->Rows() > 0) return true;
  Prompt(kNoOperators, MessageIcon::Warning);
  return false;
}

bool PurviewModel::StartEditing() {
  if (!OperatorsExist() || !CheckFineRight(session_, ModifyRight)) return false;
  Editing = 1;
  return true;
}

bool PurviewModel::Toggle(int index) {
  if (Editing != 1 || !MayChange(index)) return false;
  // The items below take the clicked item's new state and do not flip one by one: clearing a
  // ticked group leaves an already clear module clear.
  rights_.SetCheckDown(index, !rights_.Item(index).ticked, [this](int i) { return MayChange(i); });
  return true;
}

bool PurviewModel::ToggleAlone(int index) {
  if (Editing != 1 || !MayChange(index)) return false;
  rights_.ToggleAlone(index);
  return true;
}

bool PurviewModel::SaveRights() {
  if (Editing != 1) return false;
  const int32_t id = SelectedOperatorId();
  // Without the stored text, the items the logged-in operator may not change could not be restored
  // below. The restoring matters because ShowRights clears a group with an unticked module: with
  // ",3,10," stored and module 11 missing from group 3, the tree shows 3 clear, and an operator
  // who does not hold 3 would otherwise remove it by saving.
  if (id < 0 || !rightsRead_) return false;
  // What the logged-in operator may not change stays as the chosen operator holds it.
  for (int index : rights_.PreOrder())
    if (!MayChange(index))
      rights_.SetTicked(index, RightsAllow(OperatorRights, rights_.Item(index).id));
  const std::string rightsText = rights_.RightsText();
  auto employee = CreateStaffrights();
  if (!employee) return false;
  const std::optional<Variant> answer =
      employee([&](ISetEmployee& s) { return s.AddToPurview(session_.HostID(), id, rightsText); });
  // A failed store leaves Editing on and OperatorRights unchanged, so the ticks can be sent again.
  if (!answer || *answer == Variant::Int(1)) return false;
  Editing = 0;
  // The stored text becomes the base from which the next save restores the items that are not open
  // to change.
  OperatorRights = rightsText;
  Prompt("修改成功!", MessageIcon::Information);
  session_.WriteOperationLog("执行修改权限操作");
  return true;
}

bool PurviewModel::MayOpenOperators() const {
  // No operators check here, since it would bar the way to the operators dialog while the set has
  // none.
  return CheckFineRight(session_, OperatorRight);
}

bool PurviewModel::MayOpenConsole() const {
  return OperatorsExist() && CheckFineRight(session_, ConsoleRight);
}

bool PurviewModel::MayOpenAlarms() const {
  return OperatorsExist() && CheckFineRight(session_, AlarmRight);
}

bool PurviewModel::Subdivide(int selected) {
  if (!OperatorsExist() || !CheckFineRight(session_, SubdivideRight)) return false;
  if (rights_.Modules().empty()) {
    Prompt("帐套内容为空,请使用设计平台进行设计!", MessageIcon::Warning);
    return false;
  }
  const bool item = selected > 0 && selected < rights_.Count();
  // The root stands for the whole set, a direct child of the root for a group, and a deeper item
  // for itself. No selection goes on as -1, which SubdivideModule turns down with its own message.
  // The system settings are refused before the group test, which could otherwise take them.
  if (selected == RightsTree::kRoot && !rights_.Empty()) return SubdivideWholeSet();
  if (item && rights_.Item(selected).name == "系统设置") {
    Prompt("您不能单独划分系统设置模块权限!", MessageIcon::Warning);
    return false;
  }
  if (item && rights_.Item(selected).parent == RightsTree::kRoot) return SubdivideGroup(selected);
  return SubdivideModule(item ? selected : -1);
}

bool PurviewModel::SubdivideWholeSet() {
  if (Prompt("此功能将细分全部模块权限，一旦执行请您重新设置操作员的权限!是否要细分权限?",
             MessageIcon::Question, ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
    return false;
  WaitingProgram waiting("细分权限");
  const std::string rows = WholeSetFineRightRows(rights_.Modules());
  // The waiting program ends before a failure is told (it would stand over the message).
  const ServerAsk<IShowTitle> title("Billcore.ShowTitle");
  if (!title) return false;
  // The operators' old fine rights go in the same store.
  if (!Stored(title([&](IShowTitle& t) { return t.SetPurview(rows, 1); }))) return false;
  LoadOperatorRights();
  waiting.End();
  session_.WriteOperationLog(kSubdivided);
  return true;
}

bool PurviewModel::StoreFineRights(const std::string& rows, int32_t flag) {
  ServerAsk<IShowTitle> title("Billcore.ShowTitle");
  if (!title) return false;
  const std::optional<Variant> answer =
      title([&](IShowTitle& s) { return s.SetPurview(rows, flag); });
  if (!Stored(answer)) return false;
  // Reloading gives the subdivided modules their children, and those children are what keeps a
  // module from being subdivided twice. Ticks not yet stored are replaced by the stored ones.
  LoadOperatorRights();
  session_.WriteOperationLog(kSubdivided);
  return true;
}

bool PurviewModel::SubdivideGroup(int group) {
  std::optional<int32_t> nextId = NextFineRightId();
  if (!nextId) return false;
  std::string rows;
  // Only the modules that have no fine rights yet.
  for (int child : rights_.Item(group).children) {
    const RightsItem& module = rights_.Item(child);
    if (module.children.empty())
      rows += ModuleFineRightRows(rights_.KindOf(module.id), module.id, *nextId);
  }
  // When each module of the group already has fine rights, rows stays empty and nothing is sent.
  return !rows.empty() && StoreFineRights(rows, 0);
}

bool PurviewModel::SubdivideModule(int module) {
  std::optional<int32_t> nextId = NextFineRightId();
  if (!nextId) return false;
  const int32_t id = module >= 0 ? rights_.Item(module).id : 0;
  // No selection gives id 0 and is refused here, as are ids from kFirstFineRight up, which are
  // fine rights themselves. The check also keeps a module of -1 from reaching Item below.
  if (id <= 0 || id >= kFirstFineRight) {
    Prompt("不能细分此权限!", MessageIcon::Warning);
    return false;
  }
  if (!rights_.Item(module).children.empty()) return false;
  const std::string rows = ModuleFineRightRows(rights_.KindOf(id), id, *nextId);
  return !rows.empty() && StoreFineRights(rows, 0);
}

}  // namespace koval::client
