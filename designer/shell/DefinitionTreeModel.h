#pragma once
// What the two trees of the left bar do, without widgets (the modify tree 修改表 and the preview
// tree 预览视图): one root "模块", a group per module group and a definition under its group,
// all from Billcore's module titles; a double click on a definition opens it through the frame in
// the tree's mode (1 modify, 2 preview).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace koval::designer {

// One definition item of a tree.
struct TreeItemRecord {
  std::string groupName;
  std::string definitionName;
  int32_t tableId = 0;
  int32_t kind = 0;
};

// One module group with its definitions, in the server's order.
struct DefinitionGroup {
  std::string name;
  std::vector<TreeItemRecord> items;
};

// The groups and definitions from "billcore.ShowTitle" (Title, then ChileTitle of each group on
// the same object); nullopt after telling the user that the object cannot be created or that a
// call failed. An answer that is no grid gives no groups (or no definitions).
std::optional<std::vector<DefinitionGroup>> ReadDefinitionGroups();
// The first record of that definition name under that group name (byte for byte).
const TreeItemRecord* FindTreeItem(const std::vector<TreeItemRecord>& items,
                                   const std::string& definitionName, const std::string& groupName);

class DefinitionTreeModel {
 public:
  // `sendToFrame` delivers a message to the frame and returns once it was handled.
  DefinitionTreeModel(int mode, std::function<void(int message)> sendToFrame);

  void FillTree();
  const std::vector<DefinitionGroup>& Groups() const { return groups_; }

  // A double click on an item with that text under a parent with that text; `hasChildren` for
  // the root and a group with definitions, which open nothing.
  void OnTreeDblClk(const std::string& itemText, const std::string& parentText, bool hasChildren);

  // The message a double click on a definition of this kind sends to the frame in this mode
  // (0: none). Detail ledgers and orders have designers but no preview; a tree query without
  // detail is previewed by the tree-query preview.
  static int KindMessage(int32_t kind, int mode);

  int32_t SelectedTableId = 0;
  int32_t SelectedKind = 0;
  std::vector<TreeItemRecord> Items;

 private:
  int mode_;
  std::function<void(int)> send_;
  std::vector<DefinitionGroup> groups_;
};

}  // namespace koval::designer
