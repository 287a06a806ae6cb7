// The product window's changes: the commit of an in-place edited cell, adding and deleting
// nodes and detail items, renumbering detail items, the locate filter and the drawing upload.
// Each change goes to the server at once. A change of several server calls stops at the first
// call that fails and reads the tree again, so the window never shows a state the server lacks.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "client/master/CellCheck.h"
#include "client/master/MasterCalls.h"
#include "client/master/MasterRights.h"
#include "client/master/MasterText.h"
#include "client/master/ProductModel.h"
#include "client/master/ProductTree.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "server/billcore/IAlterData.h"
#include "server/billcore/ICustomizeBill.h"
#include "server/billcore/IShowTable.h"
#include "server/trees/ITree.h"

namespace koval::client::master {
namespace {

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "<own number>,<node id>" of ITree::NewAdd.
bool ReadNewNode(const Variant& answer, int32_t& number, int32_t& id) {
  return answer.isString() && std::sscanf(answer.str().c_str(), "%d,%d", &number, &id) == 2 &&
         id > 0;
}

// The new node as the server made it: the record it was made from, its own number and id, and
// nothing of the old node's texts.
TreeNodeRecord NewNode(const TreeNodeRecord& from, int32_t number, int32_t id) {
  TreeNodeRecord added = from;
  added.id = id;
  added.levels[static_cast<size_t>(added.grade - 1)] = number;
  added.name.clear();
  added.editText.clear();
  added.columns.clear();
  added.isDetail = 1;
  added.code = NodeCode(added);
  return added;
}

}  // namespace

bool ProductModel::RequireRights(int32_t rightId, bool ownRowsCount, bool categoryCounts) {
  if (!HoldsRight(session_, rightId) && !(ownRowsCount && CurrentRowIsOwn())) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return false;
  }
  if (!categoryCounts || kind_ != 2) return true;
  if (CategoryRight(category_) != 0) return true;
  Prompt("您没有设置该类别的权限!", ui::MessageIcon::Warning);
  return false;
}

void ProductModel::ReloadAfterFailure() {
  ReloadTree();
}

Committed ProductModel::ConfirmChange(int row, int col, int32_t key, const std::string& oldText,
                                      const std::string& newText) {
  if (Contains(newRowIds_, key)) return Committed::Taken;
  const std::string question =
      ChangeQuestion(grid_.Text(row, 1), grid_.Text(row, 2), grid_.Text(0, col), oldText, newText);
  return Prompt(question, ui::MessageIcon::Question, ui::MessageButtons::YesNo) ==
                 ui::MessageResult::Yes
             ? Committed::Taken
             : Committed::Declined;
}

bool ProductModel::TakeEditor(CellEditor& cell) {
  cell = editor_;
  editor_ = {};
  if (!cell.Open() || cell.row <= 0 || cell.col <= 0 || grid_.Rows() < 2) return false;
  return cell.row < grid_.Rows() && grid_.RowData(cell.row) == cell.datum &&
         cell.col < grid_.Cols();
}

int ProductModel::CommitText(std::string typed) {
  CellEditor cell;
  if (!TakeEditor(cell)) return 0;
  Committed done = Committed::Declined;
  if (cell.col == 1)
    done = detailMode_ ? CommitDetailNumber(cell, typed) : CommitNumberInTree(cell, typed);
  else if (const FieldDef* field = fields_.ForColumn(cell.col); field && !field->IsLookup())
    done = CommitTypedCell(cell, typed);
  return EndCommit(done, cell, typed, -1, editor_);
}

int ProductModel::CommitChoice(std::string typed, int32_t chosenId) {
  CellEditor cell;
  if (!TakeEditor(cell)) return 0;
  Committed done = Committed::Declined;
  if (const FieldDef* field = fields_.ForColumn(cell.col); field && field->IsLookup())
    done = CommitLookupCell(cell, typed, chosenId);
  return EndCommit(done, cell, typed, chosenId, editor_);
}

Committed ProductModel::CommitNumberInTree(const CellEditor& cell, const std::string& typed) {
  const std::string text = Trimmed(typed);
  if (text.empty()) return Committed::Taken;
  const int node = NodeOfRow(cell.row);
  TreeNodeRecord* record = Record(node);
  if (!record) return Committed::Refused;
  if (!AllDigits(text)) {
    Prompt("请输入整数!", ui::MessageIcon::Warning);
    return Committed::Refused;
  }
  // Leading zeros are the padding, not digits the level must hold.
  const std::string_view digits =
      std::string_view(text).substr(std::min(text.find_first_not_of('0'), text.size()));
  const int width = LevelWidth(record->widths, record->grade);
  if (digits.size() > static_cast<size_t>(width) || !record->FitsOwnLevel(LeadingNumber(digits))) {
    Prompt(TreeNodeRecord::TooWideText(width), ui::MessageIcon::Warning);
    return Committed::Refused;
  }
  const int32_t number = LeadingNumber(text);
  const std::string padded = PaddedNumber(number, width);
  if (padded == grid_.Text(cell.row, 1)) return Committed::Taken;
  for (int r = 1; r < grid_.Rows(); ++r)
    if (r != cell.row && LeadingNumber(grid_.Text(r, 1)) == number) {
      Prompt("编号重复!", ui::MessageIcon::Warning);
      return Committed::Refused;
    }
  const ServerAsk<ITree> tree("Billcore.Tree");
  if (!tree) return Committed::Refused;
  TreeNodeRecord renumbered = *record;
  renumbered.editText = std::to_string(number);
  // The node and its subtree change on the server: the window's next changes of them are made on
  // the versions answered.
  const bool took = stamps_.StampedRows(tableId_, record->id, [&](int32_t read) {
    return tree(
        [&](ITree& t) { return t.AlterTreeStamped(tableId_, renumbered.ToVariant(), read); });
  });
  if (!took) {
    // Another workstation changed or deleted the node meanwhile: the tree is shown as stored.
    if (stamps_.ChangedElsewhere(tableId_, record->id)) return ShowStored();
    return Committed::Refused;
  }
  // The numbers changed on the server; the codes follow, each a change of its node made on the
  // version the renumbering answered, or the tree is read again.
  std::string codeList;
  RecodeSubtree(node, record->grade, number, record->widths, codeList);
  const int32_t renumberedId = record->id;
  if (!stamps_.StampedRows(tableId_, renumberedId, [&](int32_t read) {
        return tree([&](ITree& t) {
          return t.AlterAllCodeStamped(tableId_, codeList, renumberedId, read);
        });
      })) {
    // The grid shows the tree read again: there is no cell left to keep an editor over.
    ReloadAfterFailure();
    return Committed::Declined;
  }
  grid_.SetText(cell.row, 1, padded);
  tree_.SortChildren(tree_.Parent(node));
  return Committed::Taken;
}

void ProductModel::RecodeSubtree(int node, int32_t level, int32_t number,
                                 const std::string& structure, std::string& codeList) {
  TreeNodeRecord* record = Record(node);
  if (!record) return;
  record->widths = structure;
  if (level >= 1 && level <= TreeNodeRecord::kLevels)
    record->levels[static_cast<size_t>(level - 1)] = number;
  const std::string code = NodeCode(*record);
  tree_.SetLabel(node, NodeLabel(code, record->name));
  codeList += CodeListEntry(code, record->id);
  for (int child : tree_.At(node).children)
    RecodeSubtree(child, level, number, structure, codeList);
}

// A product not stored yet is being named: there is no stored value to ask about changing.
Committed ProductModel::ConfirmStoredChange(const CellEditor& cell, int32_t rowId,
                                            const std::string& oldText,
                                            const std::string& newText) {
  if (cell.row == PendingRow()) return Committed::Taken;
  // A row changed or deleted since it was read is told before the question, and shown as stored:
  // the question names what the row holds.
  if (!Contains(newRowIds_, rowId)) {
    const ServerAsk<IAlterData> check("Billcore.AlterData");
    if (!check) return Committed::Refused;
    // A look that could not be made (the server away) is no change elsewhere: the typing stays.
    if (!stamps_.MayChange(check, StampedTable(), rowId))
      return stamps_.Unreachable() ? Committed::Refused : ShowStored();
  }
  return ConfirmChange(cell.row, cell.col, rowId, oldText, newText);
}

bool ProductModel::MayChangeRow(int32_t table, int32_t id) {
  const ServerAsk<IAlterData> check("Billcore.AlterData");
  if (!check) return false;
  if (stamps_.MayChange(check, table, id)) return true;
  if (stamps_.Unreachable()) return false;
  if (table == tableId_)
    ShowStoredTree();
  else
    FillDetailRows();
  return false;
}

int32_t ProductModel::StampedTable() const {
  return detailMode_ ? tableId_ + 1 : tableId_;
}

Committed ProductModel::ShowStored() {
  if (detailMode_)
    FillDetailRows();
  else
    ShowStoredTree();
  return Committed::Declined;
}

void ProductModel::ShowStoredTree() {
  const TreeNodeRecord* record = Selected();
  const int32_t id = record ? record->id : 0;
  LoadTree();
  for (int node = 0; node < static_cast<int>(records_.size()); ++node)
    if (const TreeNodeRecord* found = RecordOf(node); found && found->id == id) SelectNode(node);
}

Committed ProductModel::CommitTypedCell(const CellEditor& cell, const std::string& typed) {
  const FieldDef& field = *fields_.ForColumn(cell.col);
  const std::string text = Trimmed(typed);
  const std::string old = grid_.Text(cell.row, cell.col);
  if (text == old) return Committed::Taken;
  // A stored row keeps its name: a product or category without one no list could show.
  if (cell.col == OfferedRow::kNameColumn && text.empty()) {
    Prompt(field.caption + "不能为空!", ui::MessageIcon::Warning);
    return Committed::Refused;
  }
  // A value that would be refused is told before any question: only what will be taken is asked.
  if (!detailMode_ && cell.col == 2) {
    for (int r = 1; r < grid_.Rows(); ++r)
      if (grid_.Text(r, 2) == text) {
        Prompt("重复,请重新输入!", ui::MessageIcon::Warning);
        return Committed::Refused;
      }
  }
  if (!CheckCellType(field.typeCode, text)) return Committed::Refused;
  const bool pending = cell.row == PendingRow();
  const int32_t rowId = RowKey(cell.row);
  if (const Committed asked = ConfirmStoredChange(cell, rowId, old, text);
      asked != Committed::Taken)
    return asked;
  if (pending) return CommitOffered(cell.row, cell.col, text, -1);
  const ServerAsk<IAlterData> alter("Billcore.AlterData");
  if (!alter) return Committed::Refused;
  if (!stamps_.StoreTyped(alter, StampedTable(), field, rowId, text)) {
    // Another workstation changed or deleted the row meanwhile: it is shown as stored.
    if (stamps_.ChangedElsewhere(StampedTable(), rowId)) return ShowStored();
    return Committed::Refused;
  }
  grid_.SetText(cell.row, cell.col, text);
  if (detailMode_) return Committed::Taken;
  const int node = NodeOfRow(cell.row);
  if (TreeNodeRecord* record = Record(node); record && cell.col == 2) {
    record->name = text;
    tree_.SetLabel(node, NodeLabel(BeforeFirstBlank(tree_.At(node).label), text));
  }
  UpdateFieldTexts(node, cell.row);
  return Committed::Taken;
}

void ProductModel::UpdateFieldTexts(int node, int row) {
  TreeNodeRecord* record = Record(node);
  if (!record) return;
  const std::string texts = FieldTextsOfRow(grid_, row);
  if (!FitsFieldTexts(texts)) {
    Prompt("字数过多!", ui::MessageIcon::Warning);
    return;
  }
  record->columns = texts;
}

Committed ProductModel::CommitLookupCell(const CellEditor& cell, const std::string& typed,
                                         int32_t chosenId) {
  const FieldDef& field = *fields_.ForColumn(cell.col);
  std::string text = Trimmed(typed);
  const std::string old = grid_.Text(cell.row, cell.col);
  if (text == old) return Committed::Taken;
  // A stored row keeps its name: a product or category without one no list could show.
  if (cell.col == OfferedRow::kNameColumn && text.empty()) {
    Prompt(field.caption + "不能为空!", ui::MessageIcon::Warning);
    return Committed::Refused;
  }
  const bool pending = cell.row == PendingRow();
  const int32_t rowId = RowKey(cell.row);
  int32_t chosen = chosenId;
  if (chosen == -1) {
    const std::optional<Variant> found = AskServer<ITree>(
        "Billcore.Tree",
        [&](ITree& t) { return t.HelpCodeNew(field.sourceTable, text, field.sourceField); },
        CreationFailure::Text(kCreateFailed));
    if (!found) return Committed::Refused;
    const std::string answer = found->isString() ? found->str() : std::string();
    if (!answer.empty()) {
      const size_t tab = answer.find('\t');
      const int32_t id = LeadingNumber(answer.substr(0, tab));
      if (id > 0 && cell.ChoiceOf(id) >= 0) chosen = id;
      if (tab != std::string::npos) {
        const size_t next = answer.find('\t', tab + 1);
        text =
            answer.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1);
      }
    }
  }
  if (chosen == -1 && !text.empty()) {
    RefuseUnknown(Trimmed(typed));
    return Committed::Refused;
  }
  // Only a value that will be taken is asked about.
  if (const Committed asked = ConfirmStoredChange(cell, rowId, old, text);
      asked != Committed::Taken)
    return asked;
  if (pending)
    return CommitOffered(cell.row, cell.col, chosen == -1 ? std::string() : text, chosen);
  if (chosen != -1) {
    const ServerAsk<IAlterData> alter("Billcore.AlterData");
    if (!alter) return Committed::Refused;
    // A change the server did not take is not shown as made.
    if (!stamps_.StoreChosen(alter, StampedTable(), field, rowId, chosen)) {
      // Another workstation changed or deleted the row meanwhile: it is shown as stored.
      if (stamps_.ChangedElsewhere(StampedTable(), rowId)) return ShowStored();
      return Committed::Refused;
    }
    grid_.SetText(cell.row, cell.col, text);
  }
  if (!detailMode_) UpdateFieldTexts(NodeOfRow(cell.row), cell.row);
  return Committed::Taken;
}

Committed ProductModel::CommitDetailNumber(const CellEditor& cell, const std::string& typed) {
  const std::string text = Trimmed(typed);
  const std::string old = grid_.Text(cell.row, 1);
  if (text == old) return Committed::Taken;
  const int32_t detailId = static_cast<int32_t>(grid_.RowData(cell.row));
  // The number shown is the number stored: only digits are taken, as in tree mode. A number
  // refused is told before the question; the service has the last word on repeats.
  if (text.empty() || !AllDigits(text)) {
    Prompt("请输入整数!", ui::MessageIcon::Warning);
    return Committed::Refused;
  }
  for (int r = 1; r < grid_.Rows(); ++r)
    if (r != cell.row && LeadingNumber(grid_.Text(r, 1)) == LeadingNumber(text)) {
      Prompt("编号重复 !", ui::MessageIcon::Warning);
      return Committed::Refused;
    }
  if (const Committed asked = ConfirmStoredChange(cell, detailId, old, text);
      asked != Committed::Taken)
    return asked;
  const TreeNodeRecord* record = Selected();
  const ServerAsk<ITree> tree("Billcore.Tree");
  if (!tree) return Committed::Refused;
  bool took = false;
  const bool asked =
      stamps_.Stamped(tableId_ + 1, detailId, false, [&](int32_t read) -> std::optional<int32_t> {
        const std::optional<Variant> set = tree([&](ITree& t) {
          return t.AlterTreeNumberStamped(tableId_ + 1, detailId, LeadingNumber(text),
                                          record ? record->id : 0, read);
        });
        if (!set || !set->isIntList() || set->intList().size() != 2) return std::nullopt;
        took = set->intList()[0] == 1;
        return set->intList()[1];
      });
  if (!asked) {
    // Another workstation changed or deleted the row meanwhile: it is shown as stored.
    if (stamps_.ChangedElsewhere(tableId_ + 1, detailId)) return ShowStored();
    return Committed::Refused;
  }
  if (!took) {
    Prompt("编号重复 !", ui::MessageIcon::Warning);
    return Committed::Refused;
  }
  grid_.SetText(cell.row, 1, text);
  return Committed::Taken;
}

// The number a node offered under `parent` is shown with: after the highest of its children.
// The service numbers it when it is stored.
std::string ProductModel::OfferedNumber(int parent, const TreeNodeRecord& from) const {
  int32_t highest = 0;
  for (int child : tree_.At(parent).children)
    if (const TreeNodeRecord* record = RecordOf(child))
      highest = std::max(highest, record->levels[static_cast<size_t>(from.grade - 1)]);
  return PaddedNumber(highest + 1, LevelWidth(from.widths, from.grade));
}

void ProductModel::OfferNode(OfferedNode offer) {
  offered_.Clear();
  const std::string number = OfferedNumber(offer.parent, offer.from);
  offeredNode_ = std::move(offer);
  const int row = grid_.AddItem("\t" + number);
  grid_.SetRowData(row, 0);
  EditOfferedName(row);
}

bool ProductModel::GoToOfferedRow() {
  const int pending = PendingRow();
  if (pending == 0) return false;
  EditOfferedName(pending);
  return true;
}

void ProductModel::AddSibling() {
  if (!RequireRights(rights_.add, false, true)) return;
  // One row is offered at a time; it is stored once named.
  if (GoToOfferedRow()) return;
  if (!HasNode()) return;
  editor_ = {};
  OfferNode({.parent = tree_.Parent(current_), .from = *Selected()});
}

void ProductModel::AddChild() {
  if (!RequireRights(rights_.add, false, true)) return;
  if (GoToOfferedRow()) return;
  const int chosen = current_;
  if (!tree_.Valid(chosen)) return;
  editor_ = {};
  const bool underRoot = chosen == ModelTree::kRoot;
  const TreeNodeRecord* parentRecord = RecordOf(chosen);
  if (!underRoot && !parentRecord) return;
  OfferedNode offer{.parent = chosen, .child = true};
  if (underRoot) {
    offer.from.grade = 1;
    offer.from.widths = std::string(kNewTreeStructure);
    offer.from.category = category_;
  } else {
    offer.from = *parentRecord;
    offer.from.grade = parentRecord->grade + 1;
  }
  if (!underRoot && (kind_ == 2 || kind_ == 7)) {
    const std::optional<Variant> used =
        kind_ == 2 ? AskServer<IShowTable>("Billcore.ShowTable",
                                           [&](IShowTable& s) {
                                             return s.ISUse(parentRecord->id, tableId_);
                                           })
                   : AskServer<ITree>("Billcore.Tree", [&](ITree& t) {
                       return t.CheckDelData(tableId_, 7, parentRecord->id);
                     });
    if (!used) return;
    if (used->asInt() != 0) {
      if (!AgreesToMove()) return;
      offer.moving = true;
    }
  }
  // The grid lists the chosen node's children, the new one offered after them.
  FillChildRows(chosen);
  OfferNode(std::move(offer));
}

int ProductModel::CreateOfferedNode() {
  const OfferedNode offer = *offeredNode_;
  ServerAsk<ITree> tree("Billcore.Tree");
  if (!tree) return -1;
  const std::optional<Variant> answer =
      tree([&](ITree& t) { return t.NewAdd(tableId_, 2, offer.from.ToVariant()); });
  int32_t number = 0, id = 0;
  if (!answer || !ReadNewNode(*answer, number, id)) return -1;
  int32_t nodeId = id;
  if (offer.child && offer.parent != ModelTree::kRoot) {
    TreeNodeRecord* parentRecord = Record(offer.parent);
    if (!parentRecord) return -1;
    auto failed = [this] {
      ReloadAfterFailure();
      return -1;
    };
    if (kind_ == 2 || kind_ == 7) {
      // The new child takes the node's id, and with it its detail items and every use of it, when
      // the node holds any as stored: both ids then name another row than before, and the window's
      // next changes of them are made on the versions answered. What the node holds that the
      // operator was not asked about is asked now; declined, the child goes again.
      bool agreed = offer.moving;
      std::optional<Variant> moved;
      while (!stamps_.StampedRows(tableId_, parentRecord->id, [&](int32_t) {
        return moved = tree([&](ITree& t) {
                 return t.AddNextISDetailAsStored(tableId_, parentRecord->id, id, kind_,
                                                  agreed ? 1 : 0);
               });
      })) {
        if (!moved || agreed) return failed();
        if (!AgreesToMove()) {
          const Variant child = NewNode(offer.from, number, id).ToVariant();
          if (!tree([&](ITree& t) { t.Del(session_.HostID(), child, kind_, tableId_); }))
            return failed();
          return -1;
        }
        agreed = true;
      }
      if (!moved->intList().empty()) {
        nodeId = parentRecord->id;
        parentRecord->id = id;
      }
      offeredNode_->moving = !moved->intList().empty();
    }
    if (!tree([&](ITree& t) { t.AlterBillData(tableId_, parentRecord->id, nodeId); }))
      return failed();
    if (!tree([&](ITree& t) { t.NewDetail(tableId_, 2, parentRecord->id); })) return failed();
    parentRecord->isDetail = 0;
  }
  tree.Release();
  const int node = AddNode(offer.parent, NewNode(offer.from, number, nodeId));
  tree_.SortChildren(offer.parent);
  if (offer.child) tree_.At(offer.parent).expanded = true;
  newRowIds_.push_back(nodeId);
  if (!HoldsRight(session_, rights_.modify)) ownRowIds_.push_back(nodeId);
  session_.WriteOperationLog(
      Fill(offer.child ? "执行增加%s下级操作" : "执行增加%s同级操作", title_));
  return node;
}

void ProductModel::TakeBackOfferedNode(int node) {
  const TreeNodeRecord* record = RecordOf(node);
  // A node that took over its parent's items cannot simply go: the tree is read again.
  if (!record || (offeredNode_ && offeredNode_->moving)) return ReloadAfterFailure();
  const TreeNodeRecord gone = *record;
  const bool deleted = AskServer<ITree>("Billcore.Tree", [&](ITree& t) {
    t.Del(session_.HostID(), gone.ToVariant(), kind_, tableId_);
  });
  if (!deleted) return ReloadAfterFailure();
  RemoveFirst(newRowIds_, gone.id);
  RemoveFirst(ownRowIds_, gone.id);
  tree_.Remove(node);
}

Committed ProductModel::CommitOffered(int row, int col, const std::string& text, int32_t chosenId) {
  if (col != OfferedRow::kNameColumn) {
    offered_.Hold(col, text, chosenId);
    grid_.SetText(row, col, text);
    return Committed::Taken;
  }
  const int32_t table = detailMode_ ? tableId_ + 1 : tableId_;
  const ServerAsk<IAlterData> alter("Billcore.AlterData");
  if (!alter) return Committed::Refused;
  // A failure that had the tree read again left no offered row to keep an editor over.
  auto refused = [&] { return PendingRow() == row ? Committed::Refused : Committed::Declined; };
  int node = -1;
  int32_t id = 0;
  if (detailMode_) {
    if ((id = StorePendingRow()) == 0) return refused();
  } else {
    if ((node = CreateOfferedNode()) < 0) return refused();
    id = RecordOf(node)->id;
  }
  auto store = [&](const FieldDef& field, const std::string& value, int32_t chosen) {
    return field.IsLookup() ? stamps_.StoreChosen(alter, table, field, id, chosen)
                            : stamps_.StoreTyped(alter, table, field, id, value);
  };
  if (!store(*fields_.ForColumn(col), text, chosenId)) {
    // No row without its name stays behind: the row goes back to being only offered.
    if (detailMode_)
      EndPendingRow(row, id, false);
    else
      TakeBackOfferedNode(node);
    return refused();
  }
  grid_.SetText(row, col, text);
  // What was typed before the name goes with it; a value the server refuses is told and its
  // cell shows it is not stored.
  for (const OfferedRow::Held& held : offered_.Values())
    if (const FieldDef* field = fields_.ForColumn(held.col);
        field && !store(*field, held.text, held.chosenId))
      grid_.SetText(row, held.col, "");
  offered_.Clear();
  if (detailMode_) {
    EndPendingRow(row, id, true);
    return Committed::Taken;
  }
  TreeNodeRecord* record = Record(node);
  record->name = text;
  tree_.SetLabel(node, NodeLabel(record->code, text));
  if (const std::string texts = FieldTextsOfRow(grid_, row); FitsFieldTexts(texts))
    record->columns = texts;
  offeredNode_.reset();
  grid_.SetRowData(row, node);
  // The grid lists the node among its siblings as stored, its name the current cell.
  col_ = col;
  ShowNode(node);
  return Committed::Taken;
}

void ProductModel::AddDetail() {
  if (located_) return;
  if (!RequireRights(rights_.add, false, true)) return;
  if (GoToOfferedRow()) return;
  editor_ = {};
  const TreeNodeRecord* record = Selected();
  if (!record || tree_.HasChildren(current_)) return;
  // One product is offered at a time, with the editor on its name; it is stored once named.
  offered_.Clear();
  const int lastRow = grid_.Rows() - 1;
  const std::string last = grid_.Text(lastRow, 1);
  const int row = grid_.AddRow({});
  grid_.SetText(row, 1, NumberText(NextDetailNumber(lastRow >= 1 ? &last : nullptr)));
  grid_.SetRowData(row, 0);
  EditOfferedName(row);
}

void ProductModel::EditOfferedName(int row) {
  // Given by a key while the tree has the keyboard too, the command still means the name is typed
  // next.
  editArmed_ = true;
  MoveTo(row, std::min(OfferedRow::kNameColumn, grid_.Cols() - 1));
}

int ProductModel::PendingRow() const {
  for (int r = 1; r < grid_.Rows(); ++r)
    if (grid_.RowData(r) == 0) return r;
  return 0;
}

void ProductModel::DiscardOfferedRow() {
  offered_.Clear();
  offeredNode_.reset();
  if (const int pending = PendingRow(); pending > 0) grid_.RemoveRow(pending);
}

void ProductModel::DropPendingRow() {
  const int pending = PendingRow();
  DiscardOfferedRow();
  if (pending == 0) return;
  editor_ = {};
  // In tree mode the grid lists the selected node among its siblings again.
  if (!detailMode_) return ShowNode(current_);
  if (row_ >= pending) row_ = 0;
  if (row_ == 0 && grid_.Rows() > 1) MoveTo(std::min(pending, grid_.Rows() - 1), 1);
}

bool ProductModel::LeaveOfferedRow() {
  const int pending = PendingRow();
  if (pending == 0) return true;
  if (offered_.HoldsTyping() && !GiveUpUnnamedRow(grid_.Text(0, OfferedRow::kNameColumn))) {
    MoveTo(pending, std::min(OfferedRow::kNameColumn, grid_.Cols() - 1));
    return false;
  }
  DropPendingRow();
  return true;
}

int32_t ProductModel::StorePendingRow() {
  const TreeNodeRecord* record = Selected();
  if (!record) return 0;
  ServerAsk<ITree> tree("Billcore.Tree");
  if (!tree) return 0;
  const std::optional<Variant> added = tree([&](ITree& t) {
    return t.FillTreeDetail(tableId_ + 1, record->id, session_.CurrentModuleKind());
  });
  // The server has told why no item was added.
  if (!added || !added->isInt() || added->asInt() <= 0) return 0;
  return added->asInt();
}

void ProductModel::EndPendingRow(int row, int32_t id, bool named) {
  if (named) {
    grid_.SetRowData(row, id);
    newRowIds_.push_back(id);
    if (!HoldsRight(session_, rights_.modify)) ownRowIds_.push_back(id);
    session_.WriteOperationLog(Fill("执行增加%s明细操作", title_));
    return;
  }
  // Its name refused: the row goes back to being only offered.
  const TreeNodeRecord* record = Selected();
  const ServerAsk<ITree> tree("Billcore.Tree");
  if (record && tree)
    tree([&](ITree& t) {
      t.DeleteMX(tableId_ + 1, id, LeadingNumber(grid_.Text(row, 1)), record->id);
    });
}

void ProductModel::Delete() {
  if (!RequireRights(rights_.modify, true, true)) return;
  if (!HasNode()) return;
  if (!LeaveOfferedRow()) return;
  editor_ = {};
  const int node = current_;
  const TreeNodeRecord record = *Record(node);
  // A node changed or deleted since it was read is told before the question, and the tree shown
  // as stored; a look that could not be made leaves it as it is.
  if (!MayChangeRow(tableId_, record.id)) return;
  // A node in use is refused before the question: only what will go is asked about.
  ServerAsk<ITree> tree("Billcore.Tree");
  if (!tree) return;
  const std::optional<Variant> used =
      tree([&](ITree& t) { return t.CheckDelData(tableId_, kind_, record.id); });
  if (!used) return;
  if (used->asInt() != 0) {
    Prompt("已经使用不能删除!", ui::MessageIcon::Warning);
    return;
  }
  if (Prompt("您确定要删除吗?", ui::MessageIcon::Warning, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return;
  const bool deleted =
      stamps_.Stamped(tableId_, record.id, true, [&](int32_t read) -> std::optional<int32_t> {
        const std::optional<Variant> version =
            tree([&](ITree& t) { return t.DelStamped(record.ToVariant(), kind_, tableId_, read); });
        if (!version || !version->isInt()) return std::nullopt;
        return version->asInt();
      });
  tree.Release();
  // A deletion that did not happen is neither shown nor logged; one refused for a change
  // elsewhere shows the tree as stored.
  if (!deleted) {
    if (stamps_.ChangedElsewhere(tableId_, record.id)) ShowStoredTree();
    return;
  }
  RemoveFirst(ownRowIds_, record.id);
  const int parent = tree_.Parent(node);
  tree_.Remove(node);
  // The tree selects another item: the next sibling, else the one before, else the parent.
  const std::vector<int>& siblings = tree_.At(parent).children;
  ShowNode(siblings.empty() ? parent : siblings.front());
  if (!detailMode_) {
    grid_.CutRows(1);
    row_ = 0;
    FillSiblingRows();
  }
  editor_ = {};
  session_.WriteOperationLog(Fill("执行删除%s操作", title_));
}

void ProductModel::DeleteDetail() {
  if (!RequireRights(rights_.modify, true, true)) return;
  editor_ = {};
  const TreeNodeRecord* record = Selected();
  if (row_ < 1 || grid_.Rows() < 2 || !record || tree_.HasChildren(current_)) return;
  // The offered row was never stored: it only goes.
  if (row_ == PendingRow()) return DropPendingRow();
  if (!LeaveOfferedRow()) return;
  const int32_t detailId = static_cast<int32_t>(grid_.RowData(row_));
  // A row changed or deleted since it was read is told before the question, and the node's rows
  // shown as stored; a look that could not be made leaves them as they are.
  if (!MayChangeRow(tableId_ + 1, detailId)) return;
  // A row in use is refused before the question: only what will go is asked about.
  ServerAsk<ITree> tree("Billcore.Tree");
  if (!tree) return;
  const std::optional<Variant> used =
      tree([&](ITree& t) { return t.CheckDelDataDetail(tableId_, detailId); });
  if (!used) return;
  if (used->asInt() != 0) {
    Prompt("已经使用不能删除!", ui::MessageIcon::Warning);
    return;
  }
  if (Prompt("您确定要删除吗?", ui::MessageIcon::Warning, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return;
  const int32_t detailTable = tableId_ + 1;
  const bool deleted =
      stamps_.Stamped(detailTable, detailId, true, [&](int32_t read) -> std::optional<int32_t> {
        const std::optional<Variant> version = tree([&](ITree& t) {
          return t.DeleteMXStamped(detailTable, detailId, row_, record->id, read);
        });
        if (!version || !version->isInt()) return std::nullopt;
        return version->asInt();
      });
  if (!deleted) {
    tree.Release();
    // Changed or deleted elsewhere since it was read: the node's rows are shown as stored.
    if (stamps_.ChangedElsewhere(detailTable, detailId)) FillDetailRows();
    return;
  }
  tree.Release();
  RemoveFirst(ownRowIds_, detailId);
  const int row = row_;
  grid_.RemoveRow(row);
  row_ = 0;
  // The later products moved up a number on the server: read again, with their versions.
  FillDetailRows();
  if (grid_.Rows() > 1) MoveTo(std::min(row, grid_.Rows() - 1), 1);
  session_.WriteOperationLog(Fill("执行删除%s明细操作", title_));
}

bool ProductModel::AgreesToMove() {
  return Prompt(kind_ == 2 ? "已经有明细了，如果要增加下级明细将会转到下级,\n确定要增加下级吗？"
                           : "已经使用了，如果要增加下级发生数据将全部转到下级,\n确定要增加下级吗？",
                ui::MessageIcon::Question, ui::MessageButtons::YesNo) == ui::MessageResult::Yes;
}

bool ProductModel::RenumberAsRead(const std::function<Variant(ITree&, const std::string&)>& call) {
  std::vector<int32_t> ids;
  for (int r = 1; r < grid_.Rows(); ++r)
    if (const int32_t id = static_cast<int32_t>(grid_.RowData(r)); id != 0) ids.push_back(id);
  const ServerAsk<ITree> tree("Billcore.Tree");
  if (!tree) return false;
  const int32_t detailTable = tableId_ + 1;
  const std::string read = stamps_.ReadList(detailTable, ids);
  if (stamps_.StampedRows(detailTable, ids.empty() ? 0 : ids.front(), [&](int32_t) {
        return tree([&](ITree& t) { return call(t, read); });
      }))
    return true;
  // A look that could not be made (the server away) leaves the rows as they are.
  if (stamps_.Unreachable()) return false;
  const int row = row_;
  const int col = col_;
  FillDetailRows();
  if (row >= 1 && row < grid_.Rows()) MoveTo(row, std::max(col, 1));
  return false;
}

void ProductModel::StepNumbers(int32_t step, const char* logFormat) {
  const TreeNodeRecord* record = Selected();
  if (!record) return;
  const int row = row_;
  const int col = col_;
  const int32_t number = LeadingNumber(grid_.Text(row, 1));
  const int32_t node = record->id;
  const bool stepped = RenumberAsRead([&](ITree& t, const std::string& read) {
    return t.AlterNumberStamped(tableId_ + 1, number, node, step, read);
  });
  if (!stepped) return;
  Refresh();
  if (row >= 1 && row < grid_.Rows()) MoveTo(row, std::max(col, 1));
  session_.WriteOperationLog(Fill(logFormat, title_));
}

void ProductModel::NumberUp() {
  if (!RequireRights(rights_.modify, true, true)) return;
  // The offered row has no number of its own to move: leaving it ends the command.
  if (const int pending = PendingRow(); pending > 0) {
    const bool onIt = row_ == pending;
    if (!LeaveOfferedRow() || onIt) return;
  }
  editor_ = {};
  if (grid_.Rows() < 2 || row_ < 1) return;
  StepNumbers(1, "执行%s明细编号递增操作");
}

void ProductModel::NumberDown() {
  if (!RequireRights(rights_.modify, true, true)) return;
  if (const int pending = PendingRow(); pending > 0) {
    const bool onIt = row_ == pending;
    if (!LeaveOfferedRow() || onIt) return;
  }
  editor_ = {};
  if (grid_.Rows() < 2 || row_ < 1) return;
  const int32_t number = LeadingNumber(grid_.Text(row_, 1));
  const int32_t previous = row_ > 1 ? LeadingNumber(grid_.Text(row_ - 1, 1)) : 0;
  if (NumberDownCollides(row_, number, previous)) return;
  StepNumbers(-1, "执行%s明细编号递减操作");
}

void ProductModel::RenumberDetails() {
  if (!RequireRights(rights_.modify, true, false)) return;
  if (!LeaveOfferedRow()) return;
  editor_ = {};
  const TreeNodeRecord* record = Selected();
  if (!record) return;
  std::vector<int32_t> ids;
  for (int r = 1; r < grid_.Rows(); ++r) ids.push_back(static_cast<int32_t>(grid_.RowData(r)));
  const int32_t node = record->id;
  const bool renumbered = RenumberAsRead([&](ITree& t, const std::string& read) {
    return t.AlterTreeDetailNumberStamped(tableId_ + 1, RenumberList(ids), node, read);
  });
  if (!renumbered) return;
  const int row = row_;
  const int col = col_;
  for (int r = 1; r < grid_.Rows(); ++r) grid_.SetText(r, 1, NumberText(r));
  // Each product renumbered moved its version on: the rows are read again with theirs.
  FillDetailRows();
  if (row >= 1 && row < grid_.Rows()) MoveTo(row, std::max(col, 1));
  session_.WriteOperationLog(Fill("执行%s明细编号连续操作", title_));
}

void ProductModel::Locate(const std::vector<std::string>& names,
                          const std::vector<std::string>& texts) {
  if (!LeaveOfferedRow()) return;
  editor_ = {};
  const std::vector<int> kept = LocatedRows(grid_, names, texts);
  TextGrid rows = grid_;
  std::vector<int32_t> siblingIds;
  grid_.CutRows(1);
  for (int r : kept) {
    const int row = grid_.AddRow({});
    for (int c = 0; c < rows.Cols(); ++c) grid_.SetText(row, c, rows.Text(r, c));
    grid_.SetRowData(row, rows.RowData(r));
    if (static_cast<size_t>(r - 1) < siblingIds_.size())
      siblingIds.push_back(siblingIds_[static_cast<size_t>(r - 1)]);
  }
  row_ = 0;
  if (kind_ == 7) siblingIds_ = siblingIds;
  located_ = true;
  if (kind_ == 7) {
    for (Control c : {Control::AddSibling, Control::AddChild, Control::Delete})
      controls_[static_cast<size_t>(c)].shown = false;
  } else {
    for (Control c : {Control::AddDetail, Control::DeleteDetail, Control::NumberDown,
                      Control::NumberUp, Control::Renumber})
      Show(c, false);
  }
}

void ProductModel::UploadDrawing(const std::string& path) {
  if (row_ < 1 || row_ >= grid_.Rows()) return;
  const std::string title = std::filesystem::path(path).stem().string();
  const ServerAsk<ICustomizeBill> drawings("Billcore.CustomizeBill");
  if (!drawings) return;
  const std::string operatorName = session_.UserName();
  const std::optional<Variant> date = drawings(
      [&](ICustomizeBill& c) { return c.SaveVMTuBiao(RowKey(row_), path, title, operatorName); });
  if (!date || !date->isString()) {
    Prompt("上传图表失败!", ui::MessageIcon::Error);
    return;
  }
  grid_.SetText(row_, col_, title);
  grid_.SetText(row_, 11, "已上传");
  grid_.SetText(row_, 12, operatorName);
  grid_.SetText(row_, 13, date->str());
}

}  // namespace koval::client::master
