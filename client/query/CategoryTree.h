#pragma once
// The category tree of the tree query window as plain data: the items loaded from the tree
// picker's answer (ITree::ShowTreeDlgNew), their marks, and the ids the marks turn into: the
// TreeIdList sent as TREEID (kept as a list that only the mark handlers change) and the checked
// ids that pick the rows to show. The window mirrors it in a tree control.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/Variant.h"

namespace koval::client::query {

// One item below the root (CategoryNodeRecord).
struct CategoryNode {
  int32_t nodeId = 0;
  int32_t level = 0;
  std::string name;
  int32_t detailId = 0;
  std::string texts[4];
  int32_t number = 0;
  int32_t kind = 0;
  std::string code;
  std::string mnemonic;
};

class CategoryTree {
 public:
  static constexpr int kRoot = 0;

  // Empties the tree and loads an answer (8 or 12 columns); false for an answer that is no grid.
  // A row of kind -2 marks a flat list.
  bool Load(const Variant& answer);

  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& Text(int item) const { return items_[item].text; }
  const CategoryNode& Node(int item) const { return items_[item].node; }
  int Parent(int item) const { return items_[item].parent; }
  const std::vector<int>& Children(int item) const { return items_[item].children; }
  bool IsMarked(int item) const { return items_[item].marked; }
  bool FlatList() const { return flatList_; }
  // Items in display order (the root first, then each item before its children).
  std::vector<int> DisplayOrder() const;

  // The mark image clicked with the left button: the item and its subtree. False when the root
  // has no children.
  bool ClickMark(int item);
  // The right button: the item alone (unmarking a top-level node takes its id off the list).
  void RightClickMark(int item);
  // The picker's choice: every mark goes, then each id is looked for (by node id for a tree
  // query without detail, else by detail id), marked and listed.
  void MarkPicked(const std::vector<int32_t>& ids, bool byNodeId);
  // The ids MarkPicked takes for the marks as they stand, in display order: the picker opens
  // with them ticked.
  std::vector<int32_t> PickedIds(bool byNodeId) const;

  // "-1," for a marked root, the leaf or node id with "," of every marked item, in display order.
  std::string CollectCheckedIds() const;
  // "," and "%d," for every listed id.
  std::string BuildTreeIdList() const;
  const std::vector<int32_t>& TreeIds() const { return treeIds_; }

 private:
  struct Item {
    int parent = -1;
    std::vector<int> children;
    bool marked = false;
    std::string text;
    CategoryNode node;
  };

  bool IsLeaf(int item) const { return items_[item].children.empty(); }
  int32_t LeafId(int item) const;
  bool HasMarkedAncestor(int item) const;
  void Mark(int item);
  void Unmark(int item);
  void MarkSubtree(int item, int mode);
  void RemoveAll(int32_t id);
  void AddUnlessListed(int32_t id);

  std::vector<Item> items_;
  std::vector<int32_t> treeIds_;
  bool flatList_ = false;
};

}  // namespace koval::client::query
