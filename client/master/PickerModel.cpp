/*
 * Turns a packed server answer into row arrays and an item tree, and answers searches, filters and
 * choices from them. Items and list entries hold row indexes, and texts are read from the kept
 * answer on demand. Opening loads the first level or everything; a tree search, and so a filter,
 * first loads the rest. Each load replaces the rows and items and empties the filtered list, so
 * row pointers and list positions do not outlive it. Items exist only after a load, so opening
 * comes before any search or choice.
 */
#include "client/master/PickerModel.h"

#include <algorithm>

#include "client/master/MasterCalls.h"
#include "client/master/MasterText.h"
#include "client/master/ProductFilterModel.h"
#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "platform/text/Gbk.h"
#include "server/bills/ICreateBOM.h"
#include "server/trees/ITree.h"

namespace koval::client::master {
namespace {

constexpr int kPlainColumns = 15;
// The deepest item level: a detail row below a node of level 6.
constexpr int kDeepestLevel = 7;

// Columns of the 19-column detail form and of the 15-column node form.
constexpr int kDisplay = 9;
constexpr int kFirstCell = 11;  // the second to fifth show cells; the node form's one
constexpr int kMnemonic = 18;
int CodeColumn(bool plainTree) {
  return plainTree ? 14 : 17;
}
int TreeNameColumn(bool plainTree) {
  return plainTree ? 13 : 16;
}

}  // namespace

// NoObject and NoAnswer give an empty text as well as Accepted, because the operator has already
// been told about those failures.
const char* PickOutcomeText(PickOutcome outcome) {
  switch (outcome) {
    case PickOutcome::NothingTicked:
      return "请选择项目!";
    case PickOutcome::NoDetail:
      return "请选择明细!";
    case PickOutcome::NotOneRow:
      return "请选择一个条目!";
    case PickOutcome::MoreThanOne:
      return "只能选择一个项目!";
    case PickOutcome::Accepted:
    case PickOutcome::NoObject:
    case PickOutcome::NoAnswer:
      break;
  }
  return "";
}

void PickerModel::Open(const Request& request) {
  OpenTree(request, true);
}

void PickerModel::OpenFirstLevel(const Request& request) {
  // Ids to be ticked may belong to items below the first level, which a first-level read would not
  // contain, so their presence forces the full read.
  OpenTree(request, request.multi && !request.ticked.empty());
}

void PickerModel::OpenTree(const Request& request, bool whole) {
  request_ = request;
  labelsRead_ = false;
  whole_ = true;
  // An empty grid is loaded before the server is asked, so a failed call leaves a root without
  // children and a valid answer to read from, not the previous request's tree.
  Load(*PackedGrid::Parse(PackedGridWriter(19).FinishBytes()), request.multi);
  answerCols_ = 19;
  plainTree_ = false;
  if (!ReadTree(whole)) return;
  if (plainTree_) return;
  const std::optional<std::vector<std::string>> names = LoadTreeShowColumns(request.tableId, 5);
  // With no names ever read, the filters of a 19-column tree list nothing, since each kind needs
  // at least one show column; the tree itself stays usable.
  if (!names) return;
  labelsRead_ = true;
  SetShowColumnNames(*names);
}

bool PickerModel::ReadTree(bool whole) {
  const std::optional<Variant> answer = AskServer<ITree>("Billcore.Tree", [&](ITree& t) {
    return whole ? t.ShowTreeDlg(request_.tableId, 2, request_.showTableId, 0)
                 : t.ShowTreeDlgTop(request_.tableId, 2, request_.showTableId, 0);
  });
  if (!answer) return false;
  std::optional<PackedGrid> rows = PackedGrid::FromVariant(*answer);
  if (!rows) return false;
  Load(std::move(*rows), request_.multi);
  // Load has just set plainTree_ from the answer's width, so this must follow it. A 15-column
  // answer counts as whole even when only the first level was asked for.
  whole_ = whole || plainTree_;
  // Load starts a multiple choice with every picture at 0, so the requested ticks are put back
  // after each read.
  if (request_.multi)
    for (size_t item = 0; item < items_.size(); ++item)
      if (IsDetailItem(static_cast<int>(item)) &&
          std::find(request_.ticked.begin(), request_.ticked.end(),
                    ItemId(static_cast<int>(item))) != request_.ticked.end())
        SetPicture(static_cast<int>(item), 1);
  return true;
}

bool PickerModel::LoadWhole() {
  if (whole_) return true;
  // Asked once: a server that failed has told the operator, and the first level stays shown.
  whole_ = true;
  // Taken before the read, because Load replaces the items it is compared with.
  const std::vector<std::pair<int32_t, int32_t>> shown = FirstLevel();
  // A failed read returns before Load, so the first level and its indexes are still the ones shown
  // and true is right here too.
  if (!ReadTree(true)) return true;
  if (FirstLevel() != shown) return false;
  NumberFirstLevelFirst();
  return true;
}

// The detail flag goes with the id so that a node and a detail row with the same number do not
// compare equal.
std::vector<std::pair<int32_t, int32_t>> PickerModel::FirstLevel() const {
  std::vector<std::pair<int32_t, int32_t>> rows;
  for (int item : items_[kRoot].children) {
    const size_t row = static_cast<size_t>(items_[static_cast<size_t>(item)].row);
    rows.emplace_back(rowIds_[row], rowIsDetail_[row]);
  }
  return rows;
}

// Load numbers items in answer order, which puts deeper items between those of the first level.
// For a root 0 with children 1 and 3, where 2 lies below 1, the new indexes are 1 to 1, 3 to 2 and
// 2 to 3, so the first level is again numbered 1, 2 as when it was loaded alone. The found item
// needs no mapping, since Load has just reset it to -1.
void PickerModel::NumberFirstLevelFirst() {
  std::vector<int> index(items_.size(), -1);
  int next = 0;
  index[kRoot] = next++;
  for (int child : items_[kRoot].children) index[static_cast<size_t>(child)] = next++;
  for (int& place : index)
    if (place < 0) place = next++;
  std::vector<Item> numbered(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    Item item = std::move(items_[i]);
    // The root's parent is -1 and has no place in the index table, so it is left alone.
    if (item.parent >= 0) item.parent = index[static_cast<size_t>(item.parent)];
    for (int& child : item.children) child = index[static_cast<size_t>(child)];
    numbered[static_cast<size_t>(index[i])] = std::move(item);
  }
  items_ = std::move(numbered);
}

bool PickerModel::MayHaveChildren(int item) const {
  if (HasChildren(item)) return true;
  // Before the rest is loaded nobody knows which first-level items have children, so each of them
  // answers true, even one that later proves childless.
  return !whole_ && item > kRoot && item < static_cast<int>(items_.size()) &&
         items_[static_cast<size_t>(item)].parent == kRoot;
}

// Builds the tree in one pass, relying on the answer listing a parent before its children. Levels
// 1, 2, 2, 1 give item 1 under the root, items 2 and 3 under item 1, and item 4 under the root
// again.
void PickerModel::Load(PackedGrid answer, bool multi) {
  answer_ = std::move(answer);
  const PackedGrid& grid = *answer_;
  list_.clear();
  rows_.clear();
  items_.assign(1, Item{});
  rowIds_.clear();
  rowIsDetail_.clear();
  foundItem_ = -1;
  answerCols_ = grid.Columns();
  plainTree_ = answerCols_ == kPlainColumns;
  treeName_.clear();
  const int count = grid.Rows();
  rows_.reserve(static_cast<size_t>(count));
  items_.reserve(static_cast<size_t>(count) + 1);
  rowIds_.reserve(static_cast<size_t>(count));
  rowIsDetail_.reserve(static_cast<size_t>(count));
  // The item last inserted one level up of each level; the root is level 1's parent.
  std::array<int, kDeepestLevel + 2> parents;
  parents.fill(-1);
  parents[1] = kRoot;
  for (int r = 0; r < count; ++r) {
    PickerRow row;
    row.nodeId = grid.IntCell(r, 0);
    row.level = grid.IntCell(r, 1);
    row.detailId = grid.IntCell(r, 10);
    bool detail = false;
    if (plainTree_) {
      row.leaf = grid.IntCell(r, 12);
      detail = row.leaf != 0;
      rowIds_.push_back(row.nodeId);
    } else {
      row.number = grid.IntCell(r, 15);
      detail = row.detailId != 0;
      rowIds_.push_back(detail ? row.detailId : row.nodeId);
    }
    rowIsDetail_.push_back(detail ? 1 : 0);
    Item item;
    item.picture = multi ? 0 : (detail ? 1 : 0);
    // A detail row goes one level below the level it carries: with level 2 it is placed at 3,
    // under the item last placed at level 2. The clamp keeps odd levels inside the parents array.
    const int level = std::clamp(row.level + (!plainTree_ && detail ? 1 : 0), 1, kDeepestLevel);
    // A row whose ancestors the calling table's filter removed goes under the root.
    const int parent =
        parents[static_cast<size_t>(level)] >= 0 ? parents[static_cast<size_t>(level)] : kRoot;
    item.row = static_cast<int>(rows_.size());
    item.parent = parent;
    const int index = static_cast<int>(items_.size());
    items_[static_cast<size_t>(parent)].children.push_back(index);
    // The level is at most 7, so this writes at most index 8, the last of the array's nine
    // entries.
    parents[static_cast<size_t>(level + 1)] = index;
    items_.push_back(std::move(item));
    rows_.push_back(row);
  }
  // The tree's name is repeated in the rows and taken from the last one; an answer without rows
  // leaves it empty.
  if (count > 0) treeName_ = std::string(grid.Cell(count - 1, TreeNameColumn(plainTree_)));
}

// A detail row carries its node's code, and its own number is appended to tell it apart: code 12
// with number 5 reads 12005.
std::string PickerModel::Code(int row) const {
  std::string code(Cell(row, CodeColumn(plainTree_)));
  if (!plainTree_ && rowIsDetail_[static_cast<size_t>(row)] != 0)
    code += NumberText(rows_[static_cast<size_t>(row)].number);
  return code;
}

// The first blank separates the code from the texts, and NameOf relies on that. An empty show cell
// still adds its blank.
std::string PickerModel::ItemText(int item) const {
  if (item == kRoot) return treeName_;
  if (item < 0 || item >= static_cast<int>(items_.size())) return {};
  const int row = items_[static_cast<size_t>(item)].row;
  std::string text = Code(row) + " " + std::string(Cell(row, kDisplay));
  if (!plainTree_ && rowIsDetail_[static_cast<size_t>(row)] != 0)
    for (int c = kFirstCell; c < kFirstCell + 4; ++c) text += " " + std::string(Cell(row, c));
  return text;
}

void PickerModel::SetShowColumnNames(std::vector<std::string> names) {
  // The form has five show cells, column 9 and columns 11 to 14; a sixth name would make ListRowOf
  // read column 15, which holds the number.
  if (names.size() > 5) names.resize(5);
  showColNames_ = std::move(names);
}

// Null for the root and for any index out of range, which lets callers pass -1 for no selection.
// The pointer is good until the next Load.
const PickerRow* PickerModel::RowOf(int item) const {
  if (item <= kRoot || item >= static_cast<int>(items_.size())) return nullptr;
  return &rows_[static_cast<size_t>(items_[static_cast<size_t>(item)].row)];
}

bool PickerModel::IsDetailItem(int item) const {
  const PickerRow* row = RowOf(item);
  if (!row) return false;
  return plainTree_ ? row->leaf != 0 : row->detailId != 0;
}

bool PickerModel::HasChildren(int item) const {
  return item >= 0 && item < static_cast<int>(items_.size()) &&
         !items_[static_cast<size_t>(item)].children.empty();
}

int32_t PickerModel::ItemId(int item) const {
  const PickerRow* row = RowOf(item);
  if (!row) return 0;
  return row->detailId != 0 ? row->detailId : row->nodeId;
}

std::string PickerModel::NameOf(int item) const {
  if (item < 0 || item >= static_cast<int>(items_.size())) return {};
  // Drops the code: 12005 Bolt M8 becomes Bolt M8. For a detail item the further show cells stay
  // part of the name.
  return AfterFirstBlank(ItemText(item));
}

void PickerModel::SetPicture(int item, int picture) {
  if (item >= 0 && item < static_cast<int>(items_.size()))
    items_[static_cast<size_t>(item)].picture = picture;
}

void PickerModel::TogglePicture(int item) {
  if (item >= 0 && item < static_cast<int>(items_.size()))
    SetPicture(item, Toggled(items_[static_cast<size_t>(item)].picture));
}

std::string PickerModel::FieldOf(int row, int kind) const {
  switch (kind) {
    case 0:
      return Code(row);
    case 1:
      return std::string(Cell(row, kDisplay));
    case 2:
      return std::string(Cell(row, kFirstCell));
    case 3:
    case 4:
    case 5:
    case 6:
      // A 15-column tree has one show cell beside its name, and no mnemonic.
      if (plainTree_) return {};
      // The mnemonic's kind 4 sits among the show cells, so the offsets shift around it: kind 3
      // reads column 12, kind 5 column 13 and kind 6 column 14.
      return std::string(Cell(row, kind == 4   ? kMnemonic
                                   : kind == 3 ? kFirstCell + 1
                                               : kFirstCell + kind - 3));
    default:
      return {};
  }
}

int PickerModel::FindInTree(int kind, const std::string& text, std::vector<int>* expanded) {
  // Loading may renumber the items, and the answer saying so is not passed on; a caller that keeps
  // item indexes has to call LoadWhole itself beforehand.
  LoadWhole();
  std::vector<int> pending{kRoot};
  while (!pending.empty()) {
    const int item = pending.back();
    pending.pop_back();
    if (expanded) expanded->push_back(item);
    if (RowOf(item)) {
      const std::string field = FieldOf(items_[static_cast<size_t>(item)].row, kind);
      // An empty text is part of every field, so for kind 1 it matches the first item after the
      // root; for the other kinds it matches only an empty field.
      const bool matches = kind == 1 ? field.find(text) != std::string::npos : field == text;
      if (matches) {
        foundItem_ = item;
        return item;
      }
    }
    const std::vector<int>& children = items_[static_cast<size_t>(item)].children;
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return -1;
}

std::optional<std::string> PickerModel::RowText(int kind, int row) const {
  if (row < 0 || row >= RowCount()) return std::nullopt;
  switch (kind) {
    case 0:
      return Code(row);
    case 1:
      return std::string(Cell(row, kDisplay));
    case 2:
    case 3:
      if (plainTree_) return std::string();
      return std::string(Cell(row, kFirstCell + kind - 2));
    case 4:
    case 5:
    case 6:
      if (plainTree_) return std::nullopt;
      return std::string(Cell(row, kind == 4 ? kMnemonic : kFirstCell + kind - 3));
    default:
      return std::nullopt;
  }
}

// Lists detail rows only, and nothing for an empty filter. Every kind matches on a part of the
// text here, while the tree search wants the whole field for all kinds but 1. A 15-column tree is
// filtered by code and name alone and ignores the compound edits.
std::vector<int> PickerModel::MatchRows(int kind, const std::string& filter, bool compound,
                                        const std::array<std::string, kFilterKinds>& edits) const {
  std::vector<int> rows;
  if (rows_.empty() || filter.empty()) return rows;
  if (plainTree_) {
    if (kind != 0 && kind != 1) return rows;
    for (int r = 0; r < RowCount(); ++r) {
      const std::optional<std::string> field = RowText(kind, r);
      if (field && field->find(filter) != std::string::npos &&
          rowIsDetail_[static_cast<size_t>(r)] != 0)
        rows.push_back(r);
    }
    return rows;
  }
  const int shown = static_cast<int>(showColNames_.size());
  // The number of show columns each filter needs, by kind.
  static constexpr int kNeeded[kFilterKinds] = {1, 1, 2, 3, 1, 4, 5};
  // With three show columns named, kinds 0 to 4 can be filtered, while 5 and 6 need four and five
  // and list nothing.
  if (kind < 0 || kind >= kFilterKinds || shown < kNeeded[kind]) return rows;
  for (int r = 0; r < RowCount(); ++r) {
    if (rowIsDetail_[static_cast<size_t>(r)] == 0) continue;
    const std::optional<std::string> field = RowText(kind, r);
    if (!field || field->find(filter) == std::string::npos) continue;
    bool keep = true;
    // In a compound query a row must also contain the text of every other filled edit. Edits whose
    // show column is not named are passed over, so leftover text in them cannot empty the list.
    for (int other = 0; compound && keep && other < kFilterKinds; ++other) {
      if (other == kind || shown < kNeeded[other] || edits[static_cast<size_t>(other)].empty())
        continue;
      const std::optional<std::string> value = RowText(other, r);
      keep = value && value->find(edits[static_cast<size_t>(other)]) != std::string::npos;
    }
    if (keep) rows.push_back(r);
  }
  return rows;
}

ListRow PickerModel::ListRowOf(int row) const {
  const size_t r = static_cast<size_t>(row);
  if (plainTree_) return {{Code(row), std::string(Cell(row, kDisplay))}, rowIds_[r], 0};
  ListRow list{{Code(row)}, rowIds_[r], 0};
  // Column 10 holds the detail id, so the show cells go from column 9 straight to 11: name 0 reads
  // 9, name 1 reads 11, name 4 reads 14.
  for (size_t c = 0; c < showColNames_.size(); ++c)
    list.cells.emplace_back(Cell(row, c == 0 ? kDisplay : kFirstCell + static_cast<int>(c) - 1));
  return list;
}

// Works on the rows loaded so far and leaves the model's own list alone, unlike Filter.
std::vector<ListRow> PickerModel::FillList(
    int kind, const std::string& filter, bool compound,
    const std::array<std::string, kFilterKinds>& edits) const {
  std::vector<ListRow> list;
  for (int row : MatchRows(kind, filter, compound, edits)) list.push_back(ListRowOf(row));
  return list;
}

void PickerModel::Filter(int kind, const std::string& text, bool compound,
                         const std::array<std::string, kFilterKinds>& edits) {
  // The search comes first because it may load the remaining levels, which empties the list and
  // replaces the rows that MatchRows is to see.
  FindInTree(kind, text);
  list_.clear();
  for (int row : MatchRows(kind, text, compound, edits)) list_.push_back({row, 0});
}

// The position is not checked here; it must be from 0 to below ListCount().
ListRow PickerModel::ListAt(int position) const {
  const ListEntry& entry = list_[static_cast<size_t>(position)];
  ListRow row = ListRowOf(entry.row);
  row.picture = entry.picture;
  return row;
}

int PickerModel::ListPicture(int position) const {
  return list_[static_cast<size_t>(position)].picture;
}

int PickerModel::ClickList(int position, int32_t moduleKind) {
  if (position < 0 || position >= ListCount()) return -1;
  ListEntry& entry = list_[static_cast<size_t>(position)];
  // The clicked row is cleared along with the others, so the toggle that follows always ticks it,
  // even when it was ticked before.
  if (plainTree_ && !request_.multi)
    for (ListEntry& other : list_) other.picture = 0;
  entry.picture = Toggled(entry.picture);
  // A code found nowhere leaves the item of an earlier search found.
  FindInTree(0, Code(entry.row));
  const int found = foundItem_;
  // This set has kind 9 besides the three of RefusesNodes, so the two conditions are not
  // interchangeable.
  const bool refused = moduleKind == 4 || moduleKind == 9 || moduleKind == 10 || moduleKind == 11;
  if (plainTree_ && HasChildren(found) && refused) entry.picture = 0;
  return found;
}

// Changes the list's ticks only; the pictures of the tree items are separate and stay as they are.
void PickerModel::TickList(Ticks ticks) {
  for (ListEntry& entry : list_)
    entry.picture = ticks == Ticks::All ? 1 : ticks == Ticks::None ? 0 : Toggled(entry.picture);
}

// Keys are converted once, before sorting, and each carries its whole entry, so ticks move with
// their rows. A column the rows do not have gives empty keys, and the stable sort then keeps the
// order.
void PickerModel::SortList(int column, bool down) {
  // The list control compares the texts as GBK bytes.
  std::vector<std::pair<std::string, ListEntry>> keyed;
  keyed.reserve(list_.size());
  for (const ListEntry& entry : list_) {
    const ListRow row = ListRowOf(entry.row);
    const size_t c = static_cast<size_t>(column);
    keyed.emplace_back(text::Utf8ToGbk(c < row.cells.size() ? row.cells[c] : std::string()), entry);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [down](const auto& a, const auto& b) {
    // Descending swaps the operands instead of reversing the result, so rows with equal texts keep
    // their order in both directions.
    return down ? b.first < a.first : a.first < b.first;
  });
  for (size_t i = 0; i < keyed.size(); ++i) list_[i] = keyed[i].second;
}

PickOutcome PickerModel::ChooseFromList(int selected, int32_t moduleKind, PickResult& out,
                                        int* chosenItem) {
  std::vector<ListRow> rows;
  // Only ticked rows get their texts built, which is enough because the choice rules pass over
  // every other row.
  for (int i = 0; i < ListCount(); ++i)
    if (list_[static_cast<size_t>(i)].picture == 1) rows.push_back(ListAt(i));
  return ChooseFromList(rows, selected, request_.multi, moduleKind, out, chosenItem);
}

// Needs exactly one ticked detail item in the tree; ticks in the filtered list do not count. On
// success names, ids and quantities run parallel, one entry per component. On failure ids and
// names are empty, while quantities is cleared only once the server has answered.
PickOutcome PickerModel::Composition(PickResult& out, std::vector<std::string>& quantities) {
  LoadWhole();
  out.ids.clear();
  out.names.clear();
  std::vector<int32_t> ids;
  std::vector<std::string> names;
  CollectChecked(ids, names);
  if (ids.empty()) return PickOutcome::NothingTicked;
  if (ids.size() > 1) return PickOutcome::MoreThanOne;
  ServerAsk<ICreateBOM> bom("Billcore.CreateBOM", CreationFailure::Text(kCreateFailed));
  if (!bom) return PickOutcome::NoObject;
  const std::optional<Variant> answer =
      bom([&](ICreateBOM& c) { return c.FillBillBom(request_.bomTableId, ids.front()); });
  if (!answer) return PickOutcome::NoAnswer;
  quantities.clear();
  const std::optional<PackedGrid> components = PackedGrid::FromVariant(*answer);
  if (!components) return PickOutcome::NoAnswer;
  for (int r = 0; r < components->Rows(); ++r) {
    out.names.push_back(components->CellString(r, 0));
    out.ids.push_back(components->IntCell(r, 1));
    quantities.push_back(components->CellString(r, 2));
  }
  return PickOutcome::Accepted;
}

// Appends to both vectors without clearing them, which is left to the callers. The names are the
// first show cell alone, not the longer text of NameOf.
void PickerModel::CollectChecked(std::vector<int32_t>& ids, std::vector<std::string>& names) const {
  std::vector<int> pending{kRoot};
  while (!pending.empty()) {
    const int item = pending.back();
    pending.pop_back();
    if (IsDetailItem(item) && items_[static_cast<size_t>(item)].picture == 1) {
      ids.push_back(ItemId(item));
      names.emplace_back(Cell(items_[static_cast<size_t>(item)].row, kDisplay));
    }
    const std::vector<int>& children = items_[static_cast<size_t>(item)].children;
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

// Looks at the module kind only; callers pair it with HasChildren, so a node without children is
// still accepted.
bool PickerModel::RefusesNodes(int32_t moduleKind) {
  return moduleKind == 4 || moduleKind == 10 || moduleKind == 11;
}

// Being const, it cannot load further levels, so ticks are collected from the items already there.
// A multiple choice fills only ids and names, a single one only name, id and detail.
PickOutcome PickerModel::ChooseFromTree(int selected, bool multi, int32_t moduleKind,
                                        PickResult& out) const {
  if (multi) {
    out.ids.clear();
    out.names.clear();
    CollectChecked(out.ids, out.names);
    // With nothing ticked, the product highlighted is the one meant.
    if (out.ids.empty() && IsDetailItem(selected)) {
      out.ids.push_back(ItemId(selected));
      out.names.emplace_back(Cell(items_[static_cast<size_t>(selected)].row, kDisplay));
    }
    return out.ids.empty() ? PickOutcome::NothingTicked : PickOutcome::Accepted;
  }
  const PickerRow* row = RowOf(selected);
  // No selection and the root both end here, as neither has a row.
  if (!row) return PickOutcome::NoDetail;
  if (HasChildren(selected) && RefusesNodes(moduleKind)) return PickOutcome::NoDetail;
  out.name = NameOf(selected);
  out.id = row->detailId != 0 ? row->detailId : row->nodeId;
  out.detail = row->detailId != 0 ? 1 : 0;
  return PickOutcome::Accepted;
}

// The multiple choice is answered from the rows passed in, without a tree search. A single choice
// needs exactly one ticked row, and its code leads back to the tree item, which supplies the name
// and id.
PickOutcome PickerModel::ChooseFromList(const std::vector<ListRow>& list, int selected, bool multi,
                                        int32_t moduleKind, PickResult& out, int* chosenItem,
                                        std::vector<int>* expanded) {
  if (multi) {
    out.ids.clear();
    out.names.clear();
    for (const ListRow& row : list)
      if (row.picture == 1) {
        out.ids.push_back(row.id);
        out.names.push_back(row.cells.size() > 1 ? row.cells[1] : std::string());
      }
    return out.ids.empty() ? PickOutcome::NothingTicked : PickOutcome::Accepted;
  }
  const ListRow* ticked = nullptr;
  int count = 0;
  for (const ListRow& row : list)
    if (row.picture == 1) {
      ticked = &row;
      ++count;
    }
  if (count != 1) return PickOutcome::NotOneRow;
  // This search is not a filter's: the filters' found item stays as it was.
  const int filterFound = foundItem_;
  const int found =
      FindInTree(0, ticked->cells.empty() ? std::string() : ticked->cells[0], expanded);
  foundItem_ = filterFound;
  // The caller's selection counts only when the ticked code is not in the tree.
  if (found >= 0) selected = found;
  // Set before the checks below, so the caller learns the item even when the choice is then
  // refused.
  if (chosenItem) *chosenItem = selected;
  const PickerRow* row = RowOf(selected);
  if (!row) return PickOutcome::NoDetail;
  if (HasChildren(selected) && RefusesNodes(moduleKind)) return PickOutcome::NoDetail;
  out.name = NameOf(selected);
  out.id = row->detailId != 0 ? row->detailId : row->nodeId;
  // Decided by the lack of children, whereas ChooseFromTree goes by the row's detail id.
  out.detail = HasChildren(selected) ? 0 : 1;
  return PickOutcome::Accepted;
}

}  // namespace koval::client::master
