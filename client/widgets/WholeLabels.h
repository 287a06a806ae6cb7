#pragma once
// A tree pane that shows every label whole: its one column is as wide as the labels in view
// need, and the pane scrolls sideways when they are wider than it, instead of cutting every
// deep label of a large catalogue to "001002 成品…".
//
//   ShowWholeLabels(*m_tree);
class QTreeView;

namespace koval::client {

void ShowWholeLabels(QTreeView& tree);

}  // namespace koval::client
