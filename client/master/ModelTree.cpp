/*
 * A handle is an index into the node vector, so removal unlinks a node and marks its subtree dead
 * but erases nothing; indexes start over only when the vector is cleared for a new generation.
 */
#include "client/master/ModelTree.h"

#include <algorithm>

namespace koval::client::master {

void ModelTree::Reset(std::string rootLabel) {
  nodes_.clear();
  nodes_.push_back(Node{.label = std::move(rootLabel), .expanded = true});
  ++generation_;
}

int ModelTree::Add(int parent, std::string label, int picture) {
  const int node = static_cast<int>(nodes_.size());
  nodes_.push_back(Node{.parent = parent, .label = std::move(label), .picture = picture});
  At(parent).children.push_back(node);
  return node;
}

void ModelTree::Remove(int node) {
  if (!Valid(node) || node == kRoot) return;
  std::vector<int>& siblings = At(At(node).parent).children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
  // The removed node keeps its own child list, so the walk still reaches the whole subtree after
  // the unlinking.
  Walk(node, [this](int n) { At(n).alive = false; });
}

void ModelTree::SortChildren(int parent) {
  std::vector<int>& children = At(parent).children;
  std::stable_sort(children.begin(), children.end(),
                   [this](int a, int b) { return At(a).label < At(b).label; });
}

void ModelTree::Walk(int node, const std::function<void(int)>& visit) const {
  std::vector<int> pending{node};
  while (!pending.empty()) {
    const int n = pending.back();
    pending.pop_back();
    visit(n);
    const std::vector<int>& children = At(n).children;
    // Pushed in reverse, so the first child is popped next and its subtree finishes before its
    // sibling.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

}  // namespace koval::client::master
