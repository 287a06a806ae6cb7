/*
 * Loads the module groups and the chosen group's modules from Billcore, holds picture changes in
 * layout_ and writes them back on request. Changes stay local until Save, and loading another
 * group replaces layout_, so the question about unsaved changes has to come before any reload. A
 * failed load leaves no group chosen or no new modules rather than stopping the window.
 */
#include "client/admin/MainControlModel.h"

#include "client/admin/ListAnswer.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "server/billcore/IAlterMainControl.h"
#include "server/billcore/IShowTitle.h"

namespace koval::client {

using ui::MessageIcon;

void MainControlModel::OnInitDialog() {
  if (!FillGroups()) {
    Prompt("此账套内容为空,请进入设计平台设计!", MessageIcon::Warning);
    return;
  }
  LoadModules();
}

bool MainControlModel::FillGroups() {
  groups_.clear();
  selectedGroup_ = -1;
  ServerAsk<IShowTitle> title("Billcore.ShowTitle");
  if (!title) return false;
  const std::optional<Variant> answer = title([&](IShowTitle& s) { return s.Title(); });
  auto groups = ListAnswer(answer);
  if (!groups || groups->Rows() == 0) return false;
  for (int r = 0; r < groups->Rows(); ++r) groups_.push_back(groups->CellString(r, 0));
  selectedGroup_ = 0;
  return true;
}

// The question comes first because Save sends whatever layout_ holds, and LoadModules replaces
// that. An index out of range becomes -1, for which LoadModules asks the server nothing.
void MainControlModel::SelectGroup(int index) {
  AskToSaveChanges();
  selectedGroup_ = index >= 0 && index < static_cast<int>(groups_.size()) ? index : -1;
  LoadModules();
}

// The number of questions is fixed at the start: three changed modules answered No each time give
// three prompts, while the first Yes saves the whole layout and ends the loop, even if that save
// fails.
void MainControlModel::AskToSaveChanges() {
  for (size_t changed = layout_.ChangedModules().size(); changed > 0; --changed)
    if (Prompt("您已经改变了主控台的设置,是否保存?", MessageIcon::Question,
               ui::MessageButtons::YesNo) == ui::MessageResult::Yes) {
      Save();
      return;
    }
}

void MainControlModel::LoadModules() {
  // Loading an absent list first keeps the early returns below from leaving the former group's
  // modules in place.
  layout_.Load(std::nullopt);
  if (selectedGroup_ < 0) return;
  ServerAsk<IShowTitle> title("Billcore.ShowTitle");
  if (!title) return;
  const std::optional<Variant> answer = title(
      [&](IShowTitle& s) { return s.ChileTitle(groups_[static_cast<size_t>(selectedGroup_)]); });
  layout_.Load(ListAnswer(answer));
}

bool MainControlModel::Change(int module, int32_t picture) {
  if (!layout_.RoomFor(picture)) {
    Prompt("主控台最多只能显示8个模块!", MessageIcon::Warning);
    return false;
  }
  if (module < 0 || module >= layout_.Count()) return false;
  layout_.SetPicture(module, picture);
  return true;
}

bool MainControlModel::Save() {
  ServerAsk<IAlterMainControl> console("Billcore.AlterMainControl",
                                       CreationFailure::Text("创建中间层组件失败"));
  if (!console) return false;
  const std::optional<Variant> answer = console([&](IAlterMainControl& a) {
    return a.AlterPic(Variant::Bytes(layout_.PicIdBytes()),
                      Variant::Bytes(layout_.ModuleIdBytes()));
  });
  // Only the integer 0 counts as stored. Any other outcome returns before MarkSaved, so the
  // changes still count as unsaved.
  if (!answer || *answer != Variant::Int(0)) {
    Prompt("保存失败!", MessageIcon::Warning);
    return false;
  }
  layout_.MarkSaved();
  Prompt("保存成功!", MessageIcon::Information);
  session_.WriteOperationLog("执行更改主控制台设置操作");
  return true;
}

}  // namespace koval::client
