// The product window's model: opening, the category tree, the grid in its two modes, the
// controls' states and the keys.
#include "client/master/ProductModel.h"

#include <algorithm>
#include <utility>

#include "client/master/MasterCalls.h"
#include "client/master/MasterPrint.h"
#include "client/master/MasterText.h"
#include "client/master/ProductTree.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"

namespace koval::client::master {

void ProductModel::ReadRights() {
  // The ids are taken by their place in this list: ids[0] belongs to 修改, ids[3] to 新增, ids[4] to
  // ids[6] to the three categories. Reordering the names means changing the indexes below.
  const std::vector<int32_t> ids = ReadFineRights(
      tableId_, {"修改", "打印", "导出", "新增", "成品权限", "原料权限", "其他权限"});
  rights_ = {.add = ids[3], .modify = ids[0], .print = ids[1], .exportData = ids[2]};
  // A category right counts only when the operator holds it; a module that defines none (a tree
  // a designer made) leaves every category open, as every other fine right it lacks.
  auto held = [this](int32_t id) {
    // Since kNoSuchRight is -2, a test against 0 is enough later: an undefined or held right is
    // nonzero, one not held is 0.
    return id == 0 ? kNoSuchRight : HoldsRight(session_, id) ? id : 0;
  };
  rightFinished_ = held(ids[4]);
  rightRaw_ = held(ids[5]);
  rightOther_ = held(ids[6]);
}

// The order matters: the rights decide which category radios are enabled, detailMode_ decides
// which table BuildGridHead reads, and the title that call sets becomes the root's label in
// LoadTree.
void ProductModel::Open(int32_t tableId, int32_t kind) {
  tableId_ = tableId;
  kind_ = kind;
  ReadRights();
  printEnabled_ = PressroomAvailable();
  detailMode_ = false;
  located_ = false;
  BuildGridHead();
  current_ = -1;
  lastLevel_ = 0;
  lastParent_ = -1;
  LoadTree();
  ShowTreeModeControls();
}

// Takes the steps of Open without reading the rights or printEnabled_ again; both stay as they
// were.
void ProductModel::ReloadForTable(int32_t tableId, int32_t kind) {
  tableId_ = tableId;
  kind_ = kind;
  detailMode_ = false;
  located_ = false;
  current_ = -1;
  lastLevel_ = 0;
  lastParent_ = -1;
  BuildGridHead();
  LoadTree();
  ShowTreeModeControls();
}

void ProductModel::ForgetAddedRows() {
  newRowIds_.clear();
  ownRowIds_.clear();
  // The window shown anew offers no row any more (leaving it settled what one held).
  DropPendingRow();
}

// Sets both flags at once, so an Enable meant to differ from the visibility has to come after it.
void ProductModel::Show(Control control, bool shown) {
  controls_[static_cast<size_t>(control)] = {.shown = shown, .enabled = shown};
}

void ProductModel::Enable(Control control, bool enabled) {
  controls_[static_cast<size_t>(control)].enabled = enabled;
}

// The Show calls come first, since each also enables what it shows; the Enable calls then narrow
// that by category right and by whether a node is selected.
void ProductModel::ShowTreeModeControls() {
  const bool plain = kind_ == 7;
  for (Control c : {Control::AddSibling, Control::AddChild, Control::Delete, Control::Refresh})
    Show(c, true);
  Show(Control::Detail, !plain);
  detailCaption_ = "明细(&M)";
  for (Control c : {Control::ExitDetail, Control::AddDetail, Control::DeleteDetail,
                    Control::NumberUp, Control::NumberDown, Control::Renumber})
    Show(c, false);
  Show(Control::Locate, plain);
  const bool categories = kind_ == 2;
  Show(Control::Categories, categories);
  Show(Control::Finished, categories);
  Show(Control::Raw, categories);
  Show(Control::Other, categories);
  Enable(Control::Finished, categories && rightFinished_ != 0);
  Enable(Control::Raw, categories && rightRaw_ != 0);
  Enable(Control::Other, categories && rightOther_ != 0);
  if (!HasNode()) {
    Enable(Control::AddSibling, false);
    Enable(Control::Delete, false);
  }
}

void ProductModel::ShowDetailModeControls() {
  for (Control c : {Control::ExitDetail, Control::AddDetail, Control::DeleteDetail,
                    Control::Renumber, Control::Locate, Control::NumberDown, Control::NumberUp})
    Show(c, true);
  for (Control c : {Control::AddSibling, Control::AddChild, Control::Delete, Control::Detail})
    Show(c, false);
  // Clears the visibility alone; ShowTreeModeControls sets both flags again on the way back.
  for (Control c : {Control::Categories, Control::Finished, Control::Raw, Control::Other})
    controls_[static_cast<size_t>(c)].shown = false;
}

// Leaves a grid of headings without data rows, so callers fill the rows afterwards. The detail
// table's id is the tree table's plus one.
void ProductModel::BuildGridHead() {
  editor_ = {};
  grid_.Resize(1, 1);
  detailRowsOf_ = 0;
  row_ = 0;
  ++headGeneration_;
  const std::optional<FieldList> fields =
      LoadFieldList(detailMode_ ? tableId_ + 1 : tableId_, std::string(kCreateServerFailed));
  fields_ = fields ? *fields : FieldList{};
  // When the fields cannot be read, the title known before stays, and the next LoadTree still
  // labels the root with it.
  if (!fields_.fields.empty()) title_ = fields_.title;
  StartFieldGrid(grid_, fields_);
}

// Gives nullptr for the root as well, whose slot in records_ is empty, so callers need no separate
// test for it.
const TreeNodeRecord* ProductModel::RecordOf(int node) const {
  if (!tree_.Valid(node) || node >= static_cast<int>(records_.size())) return nullptr;
  const std::optional<TreeNodeRecord>& record = records_[static_cast<size_t>(node)];
  return record ? &*record : nullptr;
}

TreeNodeRecord* ProductModel::Record(int node) {
  // The lookup is written once, in the const method; casting const away is allowed because this
  // object is not const here.
  return const_cast<TreeNodeRecord*>(std::as_const(*this).RecordOf(node));
}

TreeNodeRecord* ProductModel::Selected() {
  return HasNode() ? Record(current_) : nullptr;
}

int ProductModel::AddNode(int parent, TreeNodeRecord record) {
  const int node = tree_.Add(parent, NodeLabel(record.code, record.name));
  // Node handles index records_, so it grows with the tree's capacity. The resize may move the
  // records: a pointer got from Record or RecordOf before this call must not be used after it.
  records_.resize(static_cast<size_t>(tree_.Capacity()));
  records_[static_cast<size_t>(node)] = std::move(record);
  return node;
}

// In tree mode a row's datum is a node handle. The offered row's datum 0 leads to the slot without
// a record and so gives -1.
int ProductModel::NodeOfRow(int row) const {
  if (detailMode_ || row < 1 || row >= grid_.Rows()) return -1;
  const int node = static_cast<int>(grid_.RowData(row));
  return RecordOf(node) ? node : -1;
}

bool ProductModel::LoadTree() {
  // Read before the tree shown goes: a tree that cannot be read stays, with its versions and an
  // open editor.
  std::optional<PackedGrid> nodes;
  if (!stamps_.ReadWithRows(tableId_, [&] {
        nodes = LoadRows(tableId_, 2, 0, std::string(kCreateServerFailed));
        return nodes.has_value();
      }))
    return false;
  editor_ = {};
  tree_.Reset(title_);
  // One empty slot for the root; AddNode adds the others as the handles are given out.
  records_.assign(1, std::nullopt);
  // The last node inserted on each level; the root stands for level 0.
  std::vector<int> last(TreeNodeRecord::kLevels + 1, -1);
  last[0] = ModelTree::kRoot;
  for (int r = 0; r < nodes->Rows(); ++r) {
    TreeNodeRecord record = NodeRecordOf(*nodes, r);
    // Keeps the grade a valid index into last: a grade of 0 is placed as 1, one beyond kLevels as
    // kLevels.
    const int grade = std::clamp<int>(record.grade, 1, TreeNodeRecord::kLevels);
    // A node whose parent level is missing goes under the nearest one above, else the root.
    int parent = ModelTree::kRoot;
    // After rows of grades 1 and 2, a row of grade 4 finds last[3] at -1 and goes under the grade
    // 2 node.
    for (int level = grade - 1; level >= 0; --level)
      if (last[static_cast<size_t>(level)] >= 0) {
        parent = last[static_cast<size_t>(level)];
        break;
      }
    const int node = AddNode(parent, std::move(record));
    last[static_cast<size_t>(grade)] = node;
    // Closes the deeper levels of the branch just left. After grades 1, 2, 1, a row of grade 3
    // goes under the second grade 1 node, not under the first one's child.
    std::fill(last.begin() + grade + 1, last.end(), -1);
  }
  current_ = -1;
  ShowNode(ModelTree::kRoot);
  return true;
}

// The offered row is settled before anything changes, because ShowNode would discard it without
// asking.
bool ProductModel::SelectNode(int node) {
  if (!LeaveOfferedRow()) return false;
  ShowNode(node);
  return true;
}

// Makes the node current, sets the node commands for it and fills the grid by mode. It asks the
// operator nothing about an offered row, so paths that must ask call LeaveOfferedRow first.
void ProductModel::ShowNode(int node) {
  editor_ = {};
  // The grid is filled anew: an offered row left in it would stand among rows of another node.
  DiscardOfferedRow();
  if (!tree_.Valid(node)) return;
  current_ = node;
  if (node == ModelTree::kRoot) {
    lastLevel_ = 0;
    lastParent_ = -1;
    grid_.CutRows(1);
    detailRowsOf_ = 0;
    row_ = 0;
    siblingIds_.clear();
    Enable(Control::AddSibling, false);
    Enable(Control::Delete, false);
    Enable(Control::AddChild, true);
    return;
  }
  Enable(Control::AddSibling, true);
  Enable(Control::Delete, true);
  const TreeNodeRecord* record = RecordOf(node);
  if (!record) return;
  // Set before the grid is filled, since MayEdit tests the right of category_ when the fill opens
  // an editor.
  category_ = record->category.value_or(0);
  Enable(Control::AddChild, CanAddChild(*record));
  const int parent = tree_.Parent(node);
  // The same level and parent as last time mean the node may already have a row in the grid. In a
  // kind 7 located list, which is not refilled below, this search is what moves the current row.
  if (!detailMode_ && record->grade == lastLevel_ && parent == lastParent_) {
    for (int r = 1; r < grid_.Rows(); ++r)
      if (grid_.RowData(r) == node) {
        row_ = r;
        col_ = std::max(col_, 1);
        MarkCurrentRow(grid_, row_, 1);
        break;
      }
  }
  // Updated after the comparison above, which needs the values of the node shown before.
  lastLevel_ = record->grade;
  lastParent_ = parent;
  if (!detailMode_) {
    if (!(kind_ == 7 && located_)) FillSiblingRows();
  } else {
    FillDetailRows();
  }
  BeginEdit();
}

void ProductModel::FillSiblingRows() {
  if (!HasNode()) {
    editor_ = {};
    siblingIds_.clear();
    return;
  }
  FillChildRows(tree_.Parent(current_));
}

// Rows follow the order of the children in the tree, and siblingIds_ gets one id for each row
// added. A child without a record gets neither.
void ProductModel::FillChildRows(int parent) {
  editor_ = {};
  siblingIds_.clear();
  int selectedRow = 0;
  grid_.CutRows(1);
  detailRowsOf_ = 0;
  for (int sibling : tree_.At(parent).children) {
    const TreeNodeRecord* record = RecordOf(sibling);
    if (!record) continue;
    const int row = grid_.AddItem(SiblingRowText(*record));
    grid_.SetRowData(row, sibling);
    siblingIds_.push_back(record->id);
    if (sibling == current_) selectedRow = row;
  }
  row_ = 0;
  // The column is kept but held within the grid: with 5 columns, 0 becomes 1 and 9 becomes 4.
  // MoveTo does not lead back into ShowNode, because this row's node is already current_.
  if (selectedRow > 0) MoveTo(selectedRow, std::max(1, std::min(col_, grid_.Cols() - 1)));
}

// With no node selected, nothing is asked of the server and the grid is cut to its heading. After
// a failed read the rows stay if they belong to this node, else they are cleared.
void ProductModel::FillDetailRows() {
  const TreeNodeRecord* record = Selected();
  const int32_t node = record ? record->id : 0;
  // Read before the rows shown go: the node's rows that cannot be read again stay, with their
  // versions; another node's never stand under this one.
  std::optional<PackedGrid> rows;
  if (record &&
      !stamps_.ReadWithRows(tableId_ + 1,
                            [&] {
                              rows =
                                  LoadRows(tableId_ + 1, 3, node, std::string(kCreateServerFailed));
                              return rows.has_value();
                            }) &&
      detailRowsOf_ == node)
    return;
  // Every row is read before any is shown: a figure that is none is as a failed answer.
  std::vector<std::string> texts;
  for (int r = 0; rows && r < rows->Rows(); ++r) {
    std::optional<std::string> text = DetailRowText(*rows, r, fields_.fields, true);
    // Clearing rows also ends the loop; the texts gathered so far are dropped and the grid is left
    // with its heading alone.
    if (!text) rows.reset();
    if (text) texts.push_back(std::move(*text));
  }
  editor_ = {};
  grid_.CutRows(1);
  row_ = 0;
  detailRowsOf_ = rows ? node : 0;
  if (!rows) return;
  // The datum of a detail row is the id in column 0 of the answer, which RowKey later returns as
  // it stands.
  for (int r = 0; r < rows->Rows(); ++r)
    grid_.SetRowData(grid_.AddItem(texts[static_cast<size_t>(r)]),
                     text::LeadingInt(rows->Cell(r, 0)));
  if (grid_.Rows() > 1) MoveTo(1, 1);
}

// Switches both ways: in detail mode it goes back to the tree's rows, otherwise it enters detail
// mode.
void ProductModel::Detail() {
  if (!LeaveOfferedRow()) return;
  editor_ = {};
  if (detailMode_) {
    ExitDetail();
    // Set after ExitDetail, because ShowTreeModeControls gives the caption its (&M) form.
    detailCaption_ = "明细";
    BeginEdit();
    return;
  }
  detailCaption_ = "明细";
  detailMode_ = true;
  BuildGridHead();
  ShowDetailModeControls();
  // Rows are read for a leaf only; a node with children shows the detail heading with nothing
  // under it.
  if (HasNode() && !tree_.HasChildren(current_)) FillDetailRows();
}

// detailMode_ is cleared first, since BuildGridHead and the row lookups choose their table and the
// meaning of a row's datum by it.
void ProductModel::ExitDetail() {
  if (!LeaveOfferedRow()) return;
  detailMode_ = false;
  editor_ = {};
  ShowTreeModeControls();
  Enable(Control::AddSibling, HasNode());
  Enable(Control::Delete, HasNode());
  BuildGridHead();
  FillSiblingRows();
  located_ = false;
}

void ProductModel::EndLocatedList() {
  // A kind-7 located list hid the node commands.
  if (kind_ == 7)
    for (Control c : {Control::AddSibling, Control::AddChild, Control::Delete})
      controls_[static_cast<size_t>(c)].shown = true;
  located_ = false;
}

void ProductModel::Refresh() {
  if (!LeaveOfferedRow()) return;
  editor_ = {};
  if (detailMode_) {
    if (!HasNode()) return;
    // The located state ends before the rows are read: the fill makes cell (1, 1) current, and
    // MayEdit refuses column 1 while located_ is set.
    if (located_) {
      for (Control c : {Control::AddDetail, Control::DeleteDetail, Control::NumberDown,
                        Control::NumberUp, Control::Renumber})
        Show(c, true);
      EndLocatedList();
    }
    controls_[static_cast<size_t>(Control::Detail)].shown = false;
    FillDetailRows();
    return;
  }
  if (kind_ == 7 && located_) EndLocatedList();
  ReloadTree();
}

// Only a kind 7 located list reacts to a click on the tree itself: it is given up and the tree is
// read again with the root selected.
void ProductModel::TreeClicked() {
  if (!(kind_ == 7 && located_)) return;
  if (!LeaveOfferedRow()) return;
  EndLocatedList();
  ReloadTree();
  col_ = 0;
}

void ProductModel::ReloadTree() {
  DiscardOfferedRow();
  // A tree that cannot be read again leaves the rows shown too.
  if (!LoadTree()) return;
  lastLevel_ = 0;
  lastParent_ = -1;
  grid_.CutRows(1);
  detailRowsOf_ = 0;
  row_ = 0;
}

// Disarming editing lets the operator walk through the tree without an editor opening in the grid,
// although ShowNode calls BeginEdit for the nodes it shows.
void ProductModel::TreeFocused() {
  editor_ = {};
  editArmed_ = false;
}

void ProductModel::TreeLeft() {
  editArmed_ = true;
}

// Every move of the current cell passes here, from clicks, keys and the fills. The open editor is
// dropped without a commit, so typed text has to be committed before the call.
void ProductModel::SetCurrentCell(int row, int col, bool click) {
  editor_ = {};
  if (click) editArmed_ = true;
  if (const int pending = PendingRow(); pending > 0 && row != pending) {
    // Another row than the offered one: the offered row is settled first. In tree mode the grid
    // may then list other nodes, so the node of the row is what is gone to.
    const int target = NodeOfRow(row);
    if (!LeaveOfferedRow()) return;
    if (!detailMode_) {
      // The column is stored first because ShowNode refills the grid and makes the target's row
      // current in col_. A target of -1 leaves the current node as it is.
      col_ = col;
      if (target >= 0) ShowNode(target);
      return;
    }
    // Settling the offered row may have shortened the grid: with 5 rows left, heading included,
    // row 5 becomes 4.
    row = std::min(row, grid_.Rows() - 1);
  }
  const int before = row_;
  row_ = row;
  col_ = col;
  MarkCurrentRow(grid_, row_, 1);
  BeginEdit();
  // In tree mode, moving to another row also selects its node. ShowNode comes back here through
  // MoveTo, but the node is current by then, so the second pass stops at the test below.
  if (!detailMode_ && row_ > 0 && row_ != before) {
    const int node = NodeOfRow(row_);
    if (node >= 0 && node != current_) ShowNode(node);
  }
}

// Gives the stored id in both modes: the datum itself in detail mode, the record's id in tree
// mode, where the datum is a node handle. 0 means the row has no stored id.
int32_t ProductModel::RowKey(int row) const {
  if (detailMode_) return static_cast<int32_t>(grid_.RowData(row));
  const TreeNodeRecord* record = RecordOf(NodeOfRow(row));
  return record ? record->id : 0;
}

bool ProductModel::RowIsOwn(int row) const {
  if (row < 1 || row >= grid_.Rows()) return false;
  // The offered row is the operator's own until it is stored.
  if (row == PendingRow()) return true;
  return std::find(ownRowIds_.begin(), ownRowIds_.end(), RowKey(row)) != ownRowIds_.end();
}

int32_t ProductModel::CategoryRight(int32_t category) const {
  switch (category) {
    case kFinishedGoods:
      return rightFinished_;
    case kRawMaterials:
      return rightRaw_;
    // A category that is neither finished goods nor raw materials, including the 0 of a record
    // without one, falls under the right for the others.
    default:
      return rightOther_;
  }
}

// A row of the operator's own stands in for the modify right, but not for the category right,
// which kind 2 asks for in either case.
bool ProductModel::MayEdit(int row, int col) const {
  if (!HoldsRight(session_, rights_.modify) && !RowIsOwn(row)) return false;
  if (kind_ == 2 && CategoryRight(category_) == 0) return false;
  if (grid_.Rows() < 2 || row < 1 || row >= grid_.Rows() || !editArmed_) return false;
  // A node offered under the root has no node selected beside it.
  if ((!HasNode() && row != PendingRow()) || col < 1 || col >= grid_.Cols()) return false;
  // The offered row's number is the one it is stored under.
  return col != 1 || (!located_ && row != PendingRow());
}

// Tests the two rights in the order of MayEdit, so the operator is told the first one that stopped
// him. A cell that is not current, or lies outside the data rows, gives nullopt.
std::optional<std::string> ProductModel::TypingRefusal(int row, int col) const {
  if (row != row_ || row < 1 || row >= grid_.Rows() || col < 1 || col >= grid_.Cols() ||
      MayEdit(row, col))
    return std::nullopt;
  if (!HoldsRight(session_, rights_.modify) && !RowIsOwn(row)) return "您没有操作此功能的权限!";
  if (kind_ == 2 && CategoryRight(category_) == 0) return "您没有设置该类别的权限!";
  return std::string();
}

bool ProductModel::BeginEdit() {
  editor_ = {};
  if (!MayEdit(row_, col_)) return false;
  // Row, column, datum and text are noted as they are now, so that a commit can tell which cell
  // was edited and what it held.
  CellEditor editor{.kind = CellEditor::Kind::Edit,
                    .row = row_,
                    .col = col_,
                    .datum = grid_.RowData(row_),
                    .text = grid_.Text(row_, col_)};
  // Column 1 is edited as plain text without a field lookup and keeps the default length; other
  // columns become a combo when their field is a lookup, else an edit of at most 200.
  const FieldDef* field = col_ == 1 ? nullptr : fields_.ForColumn(col_);
  if (col_ != 1 && (!field || !field->IsLookup())) {
    editor.maxLength = 200;
  } else if (field) {
    editor.kind = CellEditor::Kind::Combo;
    editor.items =
        LoadChoices(field->sourceTable, field->sourceField, std::string(kCreateServerFailed));
    // The first entry with the cell's text is preselected. When none matches, selected keeps its
    // default and the text stays as the grid shows it.
    for (size_t i = 0; i < editor.items.size(); ++i)
      if (editor.items[i].text == editor.text) {
        editor.selected = static_cast<int>(i);
        break;
      }
  }
  editor_ = std::move(editor);
  return true;
}

void ProductModel::Key(GridKey key) {
  editor_ = {};
  // The first key after the tree had the focus only arms editing and opens the current cell; the
  // cell does not move until the next key.
  if (!editArmed_) {
    editArmed_ = true;
    BeginEdit();
    return;
  }
  const CellStep step = OperatorGridStep(key, row_, col_, grid_.Rows(), grid_.Cols());
  if (step.moves) {
    MoveTo(step.row, step.col);
  } else if (step.then == CellStep::Then::AddRow) {
    // Without the right to add, a key that would add a row ends here with the editor closed.
    if (!HoldsRight(session_, rights_.add)) return;
    if (detailMode_)
      AddDetail();
    else
      AddSibling();
  } else {
    BeginEdit();
  }
}

}  // namespace koval::client::master
