/*
 * Reads the module groups and their definitions from the server and turns a double click into the
 * message that opens a definition. FillTree keeps the result twice, as groups_ for building the
 * tree and as the flat Items for the lookup, both from one read. OnTreeDblClk stores its choice in
 * the shared DesignMode and CurTableID before it sends the message, because the message is handled
 * before send_ returns and the designers load from that state.
 */
#include "designer/shell/DefinitionTreeModel.h"

#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "designer/shell/DesignState.h"
#include "designer/shell/DesignerCommon.h"
#include "platform/text/Trim.h"
#include "server/billcore/IShowTitle.h"

namespace koval::designer {

std::optional<std::vector<DefinitionGroup>> ReadDefinitionGroups() {
  const ServerAsk<IShowTitle> titles(
      "billcore.ShowTitle",
      client::CreationFailure::Text("创建中间层组件失败!", ui::MessageIcon::Warning), ReadFailed());
  if (!titles) return std::nullopt;
  std::vector<DefinitionGroup> groups;
  const std::optional<Variant> names = titles([](IShowTitle& t) { return t.Title(); });
  if (!names) return std::nullopt;
  const std::optional<PackedGrid> groupGrid = PackedGrid::FromVariant(*names);
  for (int g = 0; groupGrid && g < groupGrid->Rows(); ++g) {
    // The reference stays valid for the whole round, since nothing else is appended to groups
    // until the next one.
    DefinitionGroup& group = groups.emplace_back(DefinitionGroup{groupGrid->CellString(g, 0), {}});
    const std::optional<Variant> definitions =
        titles([&](IShowTitle& t) { return t.ChileTitle(group.name); });
    // One failed call gives up the groups already gathered, so the caller gets a complete list or
    // nullopt.
    if (!definitions) return std::nullopt;
    const std::optional<PackedGrid> rows = PackedGrid::FromVariant(*definitions);
    for (int r = 0; rows && r < rows->Rows(); ++r)
      group.items.push_back({group.name, rows->CellString(r, 1), text::LeadingInt(rows->Cell(r, 0)),
                             text::LeadingInt(rows->Cell(r, 2))});
  }
  return groups;
}

const TreeItemRecord* FindTreeItem(const std::vector<TreeItemRecord>& items,
                                   const std::string& definitionName,
                                   const std::string& groupName) {
  for (const TreeItemRecord& item : items)
    if (item.definitionName == definitionName && item.groupName == groupName) return &item;
  return nullptr;
}

DefinitionTreeModel::DefinitionTreeModel(int mode, std::function<void(int message)> sendToFrame)
    : mode_(mode), send_(std::move(sendToFrame)) {}

void DefinitionTreeModel::FillTree() {
  groups_.clear();
  Items.clear();
  // A failed fill leaves the root alone, and no double click opens anything.
  if (std::optional<std::vector<DefinitionGroup>> groups = ReadDefinitionGroups())
    groups_ = std::move(*groups);
  for (const DefinitionGroup& group : groups_)
    Items.insert(Items.end(), group.items.begin(), group.items.end());
}

void DefinitionTreeModel::OnTreeDblClk(const std::string& itemText, const std::string& parentText,
                                       bool hasChildren) {
  if (RefusedWhileEditing()) return;
  if (hasChildren) return;
  // Sent before the selection is stored, so nothing its handler does to DesignMode or CurTableID
  // can outlast the choice made below. Clearing the flag limits it to one message per switch.
  if (PageSwitched == 1) {
    send_(FM_MODE_NEW);
    PageSwitched = 0;
  }
  // Zeroed first, so that an item without a record stops at the test below instead of opening the
  // previous selection again.
  SelectedTableId = 0;
  if (const TreeItemRecord* found = FindTreeItem(Items, itemText, parentText)) {
    SelectedTableId = found->tableId;
    SelectedKind = found->kind;
  }
  if (SelectedTableId == 0) return;
  DesignMode = mode_;
  CurTableID = SelectedTableId;
  if (const int message = KindMessage(SelectedKind, mode_)) send_(message);
}

int DefinitionTreeModel::KindMessage(int32_t kind, int mode) {
  switch (kind) {
    case 1:
      return FM_BASICTABLE;
    // Both tree kinds share one message; the tree designer tells them apart by the kind it loads.
    case 2:
    case 7:
      return FM_TREE;
    case 4:
      return FM_BILL;
    case 6:
      return FM_QUERYBILL;
    case 8:
      return FM_TREEQUERY;
    case 9:
      return VM_EASYTREEQUERY;
    case 10:
      return mode == 1 ? VM_DETAIL : 0;
    case 11:
      return mode == 1 ? FM_ORDER : 0;
    default:
      return 0;
  }
}

}  // namespace koval::designer
