#pragma once
// What the main-console settings CMainControlSetDlg compute and do, without widgets: the module
// groups, the modules of the chosen group with their console pictures, giving a module another
// picture (at most eight of a group show one of their own) and storing the group's pictures,
// which the console shows from the next login on.
#include <cstdint>
#include <string>
#include <vector>

#include "client/admin/ConsolePictureChoice.h"
#include "client/shell/ClientSession.h"

namespace koval::client {

class MainControlModel {
 public:
  explicit MainControlModel(ClientSession& session) : session_(session) {}

  // Start-up: the groups, then the first group's modules; "此账套内容为空,请进入设计平台设计!"
  // when the set has no group.
  void OnInitDialog();
  // False when the set has no group (or Billcore cannot be created).
  bool FillGroups();
  const std::vector<std::string>& Groups() const { return groups_; }
  int SelectedGroup() const { return selectedGroup_; }
  // Another group: asks about unsaved pictures first, then loads its modules.
  void SelectGroup(int index);
  void LoadModules();
  const ConsolePictureChoice& Layout() const { return layout_; }

  // 更改: the module gets the picture; false (after saying so for a ninth picture) when not.
  bool Change(int module, int32_t picture);
  // 保存: every module's picture of the group; false when nothing was stored.
  bool Save();
  // 退出 and closing: the question about unsaved pictures, module by module until a Yes.
  void AskToSaveChanges();

 private:
  ClientSession& session_;
  std::vector<std::string> groups_;
  int selectedGroup_ = -1;
  ConsolePictureChoice layout_;
};

}  // namespace koval::client
