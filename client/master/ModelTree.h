#pragma once
// The tree pane of a master-data window as its model keeps it: nodes addressed by a handle that
// is never given to another node while the tree lives, each with its label, its children in
// order and whether it is to be shown expanded. The view mirrors it into its tree control; a
// reload starts a new generation, which the view rebuilds from scratch.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace koval::client::master {

class ModelTree {
 public:
  static constexpr int kRoot = 0;

  struct Node {
    int parent = -1;
    std::vector<int> children;
    std::string label;
    int picture = 0;
    bool expanded = false;
    bool alive = true;
  };

  ModelTree() { Reset({}); }

  // Only the root, with its label; a new generation.
  void Reset(std::string rootLabel);
  // Room for this many nodes, so that a large tree is filled without moving its nodes.
  void Reserve(int nodes) { nodes_.reserve(static_cast<size_t>(nodes)); }
  // A node appended as the last child of `parent`; answers its handle.
  int Add(int parent, std::string label, int picture = 0);
  // The node and its subtree leave the tree; their handles stay dead.
  void Remove(int node);
  // The children of `parent` ordered by their labels' bytes (the code comes first in a label).
  void SortChildren(int parent);

  bool Valid(int node) const {
    return node >= 0 && node < static_cast<int>(nodes_.size()) && nodes_[node].alive;
  }
  const Node& At(int node) const { return nodes_[static_cast<size_t>(node)]; }
  Node& At(int node) { return nodes_[static_cast<size_t>(node)]; }
  int Parent(int node) const { return Valid(node) ? At(node).parent : -1; }
  bool HasChildren(int node) const { return Valid(node) && !At(node).children.empty(); }
  void SetLabel(int node, std::string label) { At(node).label = std::move(label); }
  // Handles are below this.
  int Capacity() const { return static_cast<int>(nodes_.size()); }
  uint64_t Generation() const { return generation_; }

  // Every node of the subtree, the node first, depth-first in child order.
  void Walk(int node, const std::function<void(int)>& visit) const;

 private:
  std::vector<Node> nodes_;
  uint64_t generation_ = 0;
};

}  // namespace koval::client::master
