/*
 * Turns the picker's grid into a flat vector of items linked by index, and keeps two views of the
 * operator's choice: a mark on each item and the id list treeIds_. Load empties both and fills the
 * items. The click handlers change marks and list together, mostly through Mark and Unmark, while
 * MarkPicked rebuilds both from given ids. For output, CollectCheckedIds reads the marks and
 * BuildTreeIdList the list.
 */
#include "client/query/CategoryTree.h"

#include <algorithm>
#include <cstdio>

#include "common/PackedGrid.h"
#include "platform/text/Gbk.h"
#include "platform/text/Trim.h"

namespace koval::client::query {
namespace {

// The record's text fields hold at most this many bytes (GBK), as the fixed record did.
std::string Cut(const std::string& utf8, size_t bytes) {
  // The limit counts GBK bytes, where a Chinese character takes two: 56 bytes hold 28 of them.
  const std::string gbk = text::Utf8ToGbk(utf8);
  return text::GbkToUtf8(text::GbkTruncate(gbk, bytes));
}

}  // namespace

bool CategoryTree::Load(const Variant& answer) {
  items_.clear();
  treeIds_.clear();
  flatList_ = false;
  Item root;
  root.text = "产品";
  items_.push_back(root);
  auto grid = PackedGrid::FromVariant(answer);
  if (!grid) return false;
  const bool withDetail = grid->Columns() >= 12;
  // Slot n holds the item that rows of level n hang under, so parents must arrive before their
  // children. A category of level 0 goes under the root and fills slot 1; a detail row, also of
  // level 0, counts as level 1 and lands under that category.
  std::vector<int> parentOfLevel(16, kRoot);
  for (int r = 0; r < grid->Rows(); ++r) {
    auto cell = [&](int c) { return c < grid->Columns() ? grid->CellString(r, c) : std::string(); };
    auto number = [&](int c) { return text::LeadingInt(cell(c)); };
    Item item;
    CategoryNode& node = item.node;
    node.nodeId = number(0);
    node.level = number(1);
    node.name = Cut(cell(2), 56);
    node.detailId = number(3);
    if (withDetail) {
      for (int t = 0; t < 4; ++t) node.texts[t] = Cut(cell(4 + t), 49);
      node.number = number(8);
      node.code = Cut(cell(10), 49);
      node.mnemonic = Cut(cell(11), 49);
      item.text = node.code + " " + node.name;
      if (node.detailId != 0 && !node.texts[0].empty() && !node.texts[1].empty()) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%03d", node.number);
        // The number is appended in at least three digits: code "A1" with number 7 becomes
        // "A1007".
        node.code += suffix;
        item.text = node.code + " " + node.name + " " + node.texts[0] + " " + node.texts[1] + " " +
                    node.texts[2] + " " + node.texts[3];
      }
    } else {
      node.texts[0] = Cut(cell(4), 49);
      node.kind = number(5);
      node.code = Cut(cell(7), 49);
      item.text = node.code + " " + node.name;
      if (node.kind == -2) flatList_ = true;
    }
    // The clamp to 14 keeps level + 1 inside the 16 slots.
    const int level = std::clamp(node.level + (node.detailId != 0 ? 1 : 0), 0, 14);
    const int parent = parentOfLevel[level] < Count() ? parentOfLevel[level] : kRoot;
    item.parent = parent;
    items_.push_back(std::move(item));
    const int added = Count() - 1;
    items_[parent].children.push_back(added);
    parentOfLevel[level + 1] = added;
  }
  // The last row carries the root's caption. A grid without rows gives an empty one; the text set
  // at the start stays only when the answer is no grid.
  items_[kRoot].text =
      grid->Rows() > 0 ? grid->CellString(grid->Rows() - 1, withDetail ? 9 : 6) : std::string();
  return true;
}

// Walks depth first with its own stack. Children are pushed last to first so that the first is
// popped next: a root with children 1 and 3, and 2 under 1, gives 0, 1, 2, 3.
std::vector<int> CategoryTree::DisplayOrder() const {
  std::vector<int> order;
  if (items_.empty()) return order;
  std::vector<int> stack{kRoot};
  while (!stack.empty()) {
    const int item = stack.back();
    stack.pop_back();
    order.push_back(item);
    const auto& children = items_[item].children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return order;
}

int32_t CategoryTree::LeafId(int item) const {
  const CategoryNode& node = items_[item].node;
  return node.detailId != 0 ? node.detailId : node.nodeId;
}

// Looks at no more than seven ancestors, the root among them; the root's parent of -1 ends the
// walk.
bool CategoryTree::HasMarkedAncestor(int item) const {
  int ancestor = items_[item].parent;
  for (int steps = 0; ancestor >= 0 && steps < 7; ++steps, ancestor = items_[ancestor].parent)
    if (items_[ancestor].marked) return true;
  return false;
}

void CategoryTree::AddUnlessListed(int32_t id) {
  if (std::find(treeIds_.begin(), treeIds_.end(), id) == treeIds_.end()) treeIds_.push_back(id);
}

void CategoryTree::RemoveAll(int32_t id) {
  treeIds_.erase(std::remove(treeIds_.begin(), treeIds_.end(), id), treeIds_.end());
}

// Marks one item and lists it: a leaf its id, a top-level node its node id.
void CategoryTree::Mark(int item) {
  items_[item].marked = true;
  if (item == kRoot) return;
  if (IsLeaf(item))
    AddUnlessListed(LeafId(item));
  else if (items_[item].parent == kRoot)
    treeIds_.push_back(items_[item].node.nodeId);
}

void CategoryTree::Unmark(int item) {
  items_[item].marked = false;
  // A leaf's id stays listed while a marked ancestor is found, so unmarking a whole branch has to
  // clear the upper mark before it goes down to the leaves.
  if (item != kRoot && IsLeaf(item) && !HasMarkedAncestor(item)) RemoveAll(LeafId(item));
}

void CategoryTree::MarkSubtree(int item, int mode) {
  for (int child : items_[item].children) {
    if (mode == 1) {
      // Skipping marked children keeps Mark from listing a top-level node id twice, since that
      // push has no duplicate check. The walk still goes on below them.
      if (!items_[child].marked) Mark(child);
    } else {
      Unmark(child);
    }
    MarkSubtree(child, mode);
  }
}

bool CategoryTree::ClickMark(int item) {
  // A tree never loaded (a query without a category tree) has not even its root.
  if (item < 0 || item >= Count()) return false;
  if (item == kRoot && items_[kRoot].children.empty()) return false;
  if (!items_[item].marked) {
    Mark(item);
    if (!IsLeaf(item)) MarkSubtree(item, 1);
    return true;
  }
  if (IsLeaf(item)) {
    Unmark(item);
    return true;
  }
  items_[item].marked = false;
  if (item == kRoot) {
    MarkSubtree(kRoot, 2);
    // Unmark takes only leaf ids off the list, so the top-level node ids have to be cleared here.
    treeIds_.clear();
    return true;
  }
  if (items_[item].parent == kRoot && items_[item].node.nodeId != 0) {
    auto it = std::find(treeIds_.begin(), treeIds_.end(), items_[item].node.nodeId);
    if (it != treeIds_.end()) treeIds_.erase(it);
  }
  MarkSubtree(item, 2);
  return true;
}

void CategoryTree::RightClickMark(int item) {
  if (item < 0 || item >= Count()) return;
  if (!items_[item].marked) {
    Mark(item);
    return;
  }
  Unmark(item);
  // An unmarked top-level node leaves the list as the left button's unmark takes it out, so
  // what is sent never holds an item that shows unmarked.
  if (item != kRoot && !IsLeaf(item) && items_[item].parent == kRoot) {
    auto it = std::find(treeIds_.begin(), treeIds_.end(), items_[item].node.nodeId);
    if (it != treeIds_.end()) treeIds_.erase(it);
  }
}

// Ids of 0 are left out, so categories without a detail id drop away when detail ids are asked
// for. An id shared by several marked items is given once.
std::vector<int32_t> CategoryTree::PickedIds(bool byNodeId) const {
  std::vector<int32_t> ids;
  for (int item : DisplayOrder()) {
    if (item == kRoot || !items_[item].marked) continue;
    const CategoryNode& node = items_[item].node;
    const int32_t id = byNodeId ? node.nodeId : node.detailId;
    if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}

void CategoryTree::MarkPicked(const std::vector<int32_t>& ids, bool byNodeId) {
  for (Item& item : items_) item.marked = false;
  treeIds_.clear();
  // Every picked id is looked for from the root, whatever order the picker gave them in, so
  // every id listed is also marked.
  const std::vector<int> order = DisplayOrder();
  for (int32_t id : ids) {
    treeIds_.push_back(id);
    for (int item : order) {
      const CategoryNode& node = items_[item].node;
      if (item != kRoot && (byNodeId ? node.nodeId : node.detailId) == id) {
        items_[item].marked = true;
        break;
      }
    }
  }
}

std::string CategoryTree::CollectCheckedIds() const {
  std::string ids;
  for (int item : DisplayOrder()) {
    if (!items_[item].marked) continue;
    ids += item == kRoot ? std::string("-1,") : std::to_string(LeafId(item)) + ",";
  }
  return ids;
}

std::string CategoryTree::BuildTreeIdList() const {
  // The leading comma puts every id between two commas: 3 and 7 give ",3,7," and an empty list
  // gives ",".
  std::string list = ",";
  for (int32_t id : treeIds_) list += std::to_string(id) + ",";
  return list;
}

}  // namespace koval::client::query
