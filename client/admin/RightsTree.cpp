/*
 * Keeps the rights as a flat vector of items linked by index, builds it from graded rows and
 * converts between ticks and the comma-separated rights text. Build comes first, since ticks are
 * set on existing items and a rebuild drops them. Display, ticking and text all follow the parent
 * and child links, and PreOrder fixes the order of the text.
 */
#include "client/admin/RightsTree.h"

#include "platform/text/Trim.h"

namespace koval::client {

void RightsTree::Clear() {
  items_.clear();
  modules_.clear();
}

void RightsTree::AddItem(RightsItem item, int parent) {
  item.parent = parent;
  items_.push_back(std::move(item));
  // Links are indexes, not pointers, because push_back may move the items.
  if (parent >= 0) items_[parent].children.push_back(Count() - 1);
}

void RightsTree::Build(const std::optional<PackedGrid>& rows) {
  Clear();
  AddItem({.name = "模块"}, -1);
  if (!rows) return;
  // The latest item of each grade, the root standing for grade 0.
  int latest[3] = {kRoot, -1, -1};
  for (int r = 0; r < rows->Rows(); ++r) {
    RightsItem item{.name = rows->CellString(r, 0),
                    .id = text::LeadingInt(rows->Cell(r, 1)),
                    .grade = text::LeadingInt(rows->Cell(r, 2)),
                    .kind = text::LeadingInt(rows->Cell(r, 3))};
    // A row without a grade above it hangs under the root.
    int parent = kRoot;
    // Rows of grades 1, 2, 3, 3, 2 become items 1 to 5 with parents 0, 1, 2, 2, 1.
    if (item.grade >= 1 && item.grade <= 3 && latest[item.grade - 1] >= 0)
      parent = latest[item.grade - 1];
    if (item.grade == 2) modules_.push_back({item.name, item.id, item.kind});
    // The grade is copied because item is moved from in the next call.
    const int grade = item.grade;
    AddItem(std::move(item), parent);
    if (grade >= 1 && grade <= 2) latest[grade] = Count() - 1;
  }
}

std::vector<int> RightsTree::PreOrder() const {
  std::vector<int> order;
  if (Empty()) return order;
  std::function<void(int)> visit = [&](int index) {
    order.push_back(index);
    for (int child : items_[index].children) visit(child);
  };
  visit(kRoot);
  return order;
}

int32_t RightsTree::KindOf(int32_t moduleId) const {
  for (const RightsModule& module : modules_)
    if (module.id == moduleId) return module.kind;
  return 0;
}

// Counts real links, not the grade: a grade-2 row hung under the root has depth 1.
int RightsTree::Depth(int index) const {
  int depth = 0;
  for (int i = index; items_[i].parent >= 0; i = items_[i].parent) ++depth;
  return depth;
}

void RightsTree::ShowRights(const std::string& rightsText) {
  for (int index : PreOrder()) {
    RightsItem& item = items_[index];
    // The commas on both sides keep id 12 from matching inside ",112,".
    item.ticked = rightsText.find("," + std::to_string(item.id) + ",") != std::string::npos;
    // Pre-order sets the group and the root before their modules, so a tick cleared here is not
    // set again later. A missing fine right has depth 3 and leaves its module ticked.
    if (!item.ticked && Depth(index) == 2) {
      items_[item.parent].ticked = false;
      items_[kRoot].ticked = false;
    }
  }
}

void RightsTree::SetCheckDown(int index, bool ticked, const std::function<bool(int)>& changes) {
  // An item that may not change keeps its tick, but the walk still goes on to its children.
  if (!changes || changes(index)) items_[index].ticked = ticked;
  for (int child : items_[index].children) SetCheckDown(child, ticked, changes);
}

void RightsTree::Toggle(int index) {
  SetCheckDown(index, !items_[index].ticked);
}

void RightsTree::ToggleAlone(int index) {
  items_[index].ticked = !items_[index].ticked;
}

std::string RightsTree::RightsText() const {
  // The leading comma lets the first id be found like the others: ids 3 and 10 give ",3,10,", and
  // no tick gives ",".
  std::string text = ",";
  for (int index : PreOrder())
    if (items_[index].ticked) text += std::to_string(items_[index].id) + ",";
  return text;
}

}  // namespace koval::client
