#pragma once
// The rights tree of the rights window, without widgets: the root "模块", the module groups, their
// modules (and the system functions) and the fine rights under each module, each item ticked or
// not. An operator's rights text is "," followed by "%d," per ticked item; the window shows it,
// lets the administrator tick and clear items and makes the text to store again.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/PackedGrid.h"

namespace koval::client {

struct RightsItem {
  std::string name;
  int32_t id = 0;     // the item data: group, module, system function or fine-right id
  int32_t grade = 0;  // 0 the root, 1 a group, 2 a module or function, 3 a fine right
  int32_t kind = 0;   // the module's l_type; 0 for the rest
  int parent = -1;
  std::vector<int> children;
  bool ticked = false;
};

// A grade-2 row: what the rights subdivision makes fine rights for.
struct RightsModule {
  std::string name;
  int32_t id = 0;
  int32_t kind = 0;
};

class RightsTree {
 public:
  static constexpr int kRoot = 0;

  // The root and the rows of IShowTitle::NewTitle (l_name, l_ID, l_Grade, l_type) in the order
  // answered, each under the latest item of the grade above.
  void Build(const std::optional<PackedGrid>& rows);
  // No item at all, not even the root.
  void Clear();

  bool Empty() const { return items_.empty(); }
  int Count() const { return static_cast<int>(items_.size()); }
  const RightsItem& Item(int index) const { return items_.at(index); }
  // Every item in pre-order from the root.
  std::vector<int> PreOrder() const;
  // The grade-2 rows in tree order (ModuleNames, ModuleIds, ModuleKinds).
  const std::vector<RightsModule>& Modules() const { return modules_; }
  // The kind of the module with that id; 0 when it is none.
  int32_t KindOf(int32_t moduleId) const;

  // Ticks every item whose id the rights text holds as ",%d,"; a module that is not ticked clears
  // its group and the root, so they show ticked only when nothing below them is missing.
  void ShowRights(const std::string& rightsText);
  // The item and everything below it that `changes` lets change (all when it is empty).
  void SetCheckDown(int index, bool ticked, const std::function<bool(int)>& changes = {});
  // A left click on the tick box: the item flips and everything below it follows.
  void Toggle(int index);
  // A right click on the tick box: the item alone flips.
  void ToggleAlone(int index);
  // One item's tick, nothing else.
  void SetTicked(int index, bool ticked) { items_.at(index).ticked = ticked; }
  // "," followed by "%d," for every ticked item, in pre-order from the root.
  std::string RightsText() const;

 private:
  void AddItem(RightsItem item, int parent);
  int Depth(int index) const;

  std::vector<RightsItem> items_;
  std::vector<RightsModule> modules_;
};

}  // namespace koval::client
