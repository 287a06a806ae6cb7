#pragma once
// What the two trees of the left bar share (the modify tree ModifyTreeDlg and the preview tree
// CMyDlg): one root "模块", a group item per module group and a definition item per definition
// under its group, all from Billcore's module titles, and a double click that opens the chosen
// definition through the frame in the tree's mode. A refresh message fills the tree again.
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QGroupBox;
class QTreeWidget;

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
// the same object); nullopt after telling the user that the object cannot be created. An answer
// that is no grid gives no groups (or no definitions).
std::optional<std::vector<DefinitionGroup>> ReadDefinitionGroups();
// The first record of that definition name under that group name (byte for byte).
const TreeItemRecord* FindTreeItem(const std::vector<TreeItemRecord>& items,
                                   const std::string& definitionName, const std::string& groupName);

class DefinitionTreeDlg : public QWidget {
  Q_OBJECT

 public:
  // The tree fills itself at once and the dialog makes itself the tree window of its kind.
  DefinitionTreeDlg(int mode, int refreshMessage, const QString& frameTitle, QWidget* parent);

  void FillTree();
  void OnTreeDblClk();
  void OnRefresh() { FillTree(); }

  // The message a double click on a definition of this kind sends to the frame in this mode
  // (0: none). Detail ledgers and orders have designers but no preview; a tree query without
  // detail is previewed by the tree-query preview.
  static int KindMessage(int32_t kind, int mode);

  QTreeWidget* Tree = nullptr;
  QGroupBox* Frame = nullptr;
  int32_t SelectedTableId = 0;
  int32_t SelectedKind = 0;
  std::vector<TreeItemRecord> Items;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int mode_;
  int refreshMessage_;
};

}  // namespace koval::designer
