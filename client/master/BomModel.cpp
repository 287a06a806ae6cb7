// The bill-of-materials editor's model: opening, the grid head and its width file, the product
// tree, loading a composition, moving the current cell and the keys.
#include "client/master/BomModel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/master/MasterCalls.h"
#include "client/master/MasterPrint.h"
#include "client/master/MasterText.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/RefusedTyping.h"
#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/bills/ICreateBOM.h"
#include "server/trees/ITree.h"

namespace koval::client::master {
namespace {

// The root, six levels of nodes and the products below the last.
constexpr size_t kTreeDepths = 9;

}  // namespace

// The head is built before the tree because filling the tree ends by cutting the grid to the
// number of head rows.
void BomModel::Open(int32_t tableId, int32_t treeTableId) {
  tableId_ = tableId;
  treeTableId_ = treeTableId;
  copyItemId_ = 0;
  itemId_ = 0;
  BuildGridHead();
  FillTree();
  const std::vector<int32_t> ids = ReadFineRights(tableId_, {"修改", "打印", "导出"});
  // The ids are taken by position, so the order of the names asked for above and of these fields
  // must stay the same.
  rights_ = {.modify = ids[0], .print = ids[1], .exportData = ids[2]};
  printEnabled_ = PressroomAvailable();
}

// The item marked for copying is kept as well. Nothing here asks about unsaved changes, so they
// must be settled before the call.
void BomModel::ReloadForTable(int32_t tableId, int32_t treeTableId) {
  tableId_ = tableId;
  treeTableId_ = treeTableId;
  BuildGridHead();
  FillTree();
}

bool BomModel::Refresh() {
  editor_ = {};
  // This comes before anything is replaced, so a refusal leaves tree and grid as they were.
  if (!UnsavedChangesSettled()) return false;
  FillTree();
  // FillTree returns early when the service gives no usable answer; cutting here empties the grid
  // in that case too.
  grid_.CutRows(headRows_);
  row_ = 0;
  return true;
}

void BomModel::BuildGridHead() {
  editor_ = {};
  // The count goes up even when the field list cannot be loaded, since the grid is shrunk below in
  // either case.
  ++headGeneration_;
  headRows_ = session_.TwoHeaderRows() ? 2 : 1;
  // If loading fails, the grid is left as one cell and the old head does not stay on view.
  grid_.Resize(1, 1);
  row_ = 0;
  const std::optional<FieldList> fields = LoadFieldList(tableId_, kCreateFailed);
  if (!fields) return;
  fields_ = *fields;
  formulaOperands_.clear();
  title_ = fields_.title;
  for (const FieldDef& field : fields_.fields)
    if (!field.formula.empty())
      for (int operand : FormulaOperands(field.formula)) formulaOperands_.push_back(operand);
  // Slots are derived from the fields, so they must be assigned again whenever the field list
  // changes and before any id is stored.
  lookupIds_.AssignSlots(fields_);
  // The extra row is the totals row and the two extra columns are marker and serial: two head rows
  // and ten fields make 3 rows by 12 columns.
  grid_.Resize(headRows_ + 1, fields_.Count() + 2);
  for (int r = 0; r < headRows_; ++r) grid_.SetText(r, 1, "序号");
  for (int k = 0; k < fields_.Count(); ++k) {
    const FieldDef& field = fields_.fields[static_cast<size_t>(k)];
    // The caption goes into the lower head row, or the only one; the group text exists only with
    // two.
    grid_.SetText(headRows_ - 1, k + 2, field.caption);
    if (headRows_ == 2) grid_.SetText(0, k + 2, field.group);
  }
  Computations().LabelTotals();
  // The widths are cut to the grid's column count, so the grid must have its final size by now.
  ReadWidthFile();
}

void BomModel::ReadWidthFile() {
  fileWidths_.clear();
  const int32_t zt = session_.ZtId();
  if (zt <= 0) return;
  const std::string folder = LayoutFolder(session_.SoftPath(), zt);
  std::error_code ignored;
  // A failure is ignored on purpose: the file then does not open and the list of widths stays
  // empty.
  std::filesystem::create_directories(folder, ignored);
  std::ifstream file(folder + "/" + std::to_string(zt) + "_" + std::to_string(tableId_) + ".z",
                     std::ios::binary);
  if (!file) return;
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  fileWidths_ = ReadGridWidths(bytes);
  // Surplus widths are cut off, but a short file leaves fewer widths than columns, so a reader
  // must check the size.
  if (static_cast<int>(fileWidths_.size()) > grid_.Cols())
    fileWidths_.resize(static_cast<size_t>(grid_.Cols()));
}

// Nodes without a record, such as the root, give null. The pointer holds only until the tree is
// filled again.
const BomTreeRecord* BomModel::RecordOf(int node) const {
  if (!tree_.Valid(node) || node >= static_cast<int>(records_.size())) return nullptr;
  const std::optional<BomTreeRecord>& record = records_[static_cast<size_t>(node)];
  return record ? &*record : nullptr;
}

int32_t BomModel::ProductOf(int node) const {
  const BomTreeRecord* record = RecordOf(node);
  return record && !tree_.HasChildren(node) ? record->detailId : 0;
}

void BomModel::FillTree() {
  ServerAsk<ITree> tree("Billcore.Tree");
  if (!tree) return;
  const std::optional<Variant> answer =
      tree([&](ITree& t) { return t.ShowTreeBom(treeTableId_, 1); });
  if (!answer) return;
  tree.Release();
  // The old tree stays until the answer has been unpacked, so a failed call does not empty it.
  const std::optional<PackedGrid> rows = PackedGrid::FromVariant(*answer);
  if (!rows) return;
  tree_.Reset("产品及原材料");
  tree_.Reserve(rows->Rows() + 1);
  records_.assign(1, std::nullopt);
  records_.reserve(static_cast<size_t>(rows->Rows()) + 1);
  // The last node inserted at each depth; the root is depth 1.
  std::vector<int> last(kTreeDepths, -1);
  // Index 0 is not used; a category of grade g is kept at g + 1.
  last[1] = ModelTree::kRoot;
  for (int r = 0; r < rows->Rows(); ++r) {
    BomTreeRecord record;
    record.l_ID = text::LeadingInt(rows->Cell(r, 0));
    record.l_Grade = text::LeadingInt(rows->Cell(r, 1));
    for (int k = 0; k < 6; ++k)
      record.levels[static_cast<size_t>(k)] = text::LeadingInt(rows->Cell(r, 2 + k));
    record.detailId = text::LeadingInt(rows->Cell(r, 10));
    record.l_number = text::LeadingInt(rows->Cell(r, 15));
    // The clamp keeps grade + 1 between 2 and 7, inside the list of depths, whatever grade the row
    // carries.
    const int grade = std::clamp<int>(record.l_Grade, 1, 6);
    const bool product = record.detailId != 0;
    // A category of grade 1 hangs below the root and is remembered at depth 2; a product of grade
    // 1 then finds it there and becomes its child. This needs parents to come before their
    // children in the answer.
    const int wanted = last[static_cast<size_t>(product ? grade + 1 : grade)];
    // A depth with no node so far falls back to the root, so the row still appears in the tree.
    const int parent = wanted >= 0 ? wanted : ModelTree::kRoot;
    const int node =
        tree_.Add(parent, BomTreeLabel(*rows, r), product ? kProductPicture : kNodePicture);
    if (!product) last[static_cast<size_t>(grade + 1)] = node;
    tree_.At(parent).expanded = true;
    // The records are indexed by node number, so the list must cover the tree's capacity before
    // the next line writes to it.
    records_.resize(static_cast<size_t>(tree_.Capacity()));
    records_[static_cast<size_t>(node)] = record;
  }
  // The former current node belonged to the old tree; showing the root also empties the grid and
  // disables the commands.
  ShowNode(ModelTree::kRoot);
}

void BomModel::EnableCommands(bool on) {
  enabled_.fill(on);
}

bool BomModel::UnsavedChangesSettled() {
  if (session_.EditState() != 2) return true;
  switch (Prompt("您正在对物料组成进行改动,是否保存?", ui::MessageIcon::Question,
                 ui::MessageButtons::YesNoCancel)) {
    case ui::MessageResult::Yes:
      // A save that fails counts as unsettled, so the typed changes stay in the grid.
      return Save() == 1;
    case ui::MessageResult::No:
      // Only the state is reset; the typed cells remain until the caller replaces the grid's
      // contents.
      session_.SetEditState(0);
      return true;
    default:
      return false;
  }
}

bool BomModel::SelectNode(int node) {
  editor_ = {};
  if (!tree_.Valid(node)) return false;
  if (node != current_ && !UnsavedChangesSettled()) return false;
  ShowNode(node);
  return true;
}

void BomModel::ShowNode(int node) {
  editor_ = {};
  current_ = node;
  // This is 0 for the root, for a category and for a product node that has children, none of which
  // has a composition to show.
  const int32_t product = ProductOf(node);
  if (product == 0) {
    itemId_ = 0;
    grid_.CutRows(headRows_);
    row_ = 0;
    EnableCommands(false);
    return;
  }
  EnableCommands(true);
  itemId_ = product;
  FillComponentGrid(itemId_);
}

// Sums come before formats because ReformatColumn also covers the totals row and must find the new
// total there.
void BomModel::Reformat() {
  BomGrid grid = Computations();
  for (int c = 2; c < grid_.Cols(); ++c) {
    const FieldDef* field = fields_.ForColumn(c);
    if (!field) continue;
    if (field->total == 1) grid.SumColumn(c);
    if (field->format == 1) grid.ReformatColumn(c);
  }
}

void BomModel::FillComponentGrid(int32_t itemId) {
  editor_ = {};
  grid_.CutRows(headRows_);
  row_ = 0;
  lookupIds_.Clear();
  // The stamp stays -1 through every early return below, so a failed load does not pass for a
  // version that was read.
  itemStamp_ = -1;
  ServerAsk<ICreateBOM> bom("Billcore.CreateBOM", CreationFailure::Text(kCreateFailed));
  if (!bom) return;
  // Read before the lines: a change made between the two is refused as one made since.
  const std::optional<Variant> stamp =
      bom([&](ICreateBOM& c) { return c.BomStamp(tableId_, itemId); });
  const std::optional<Variant> answer =
      bom([&](ICreateBOM& c) { return c.FillBillGrid(tableId_, itemId); });
  if (!answer) return;
  bom.Release();
  const std::optional<PackedGrid> lines = PackedGrid::FromVariant(*answer);
  if (!lines) return;
  const int cols = grid_.Cols();
  // Every line is read before any is shown: a figure that is none is as a failed answer.
  std::vector<std::string> items;
  const BomGrid computations = Computations();
  for (int r = 0; r < lines->Rows(); ++r) {
    // The items are tab-separated: a blank for the marker column, then the answer's column 0 as
    // the serial. From column 2 on, answer and grid columns match.
    std::string item = " \t" + lines->CellString(r, 0);
    for (int c = 2; c < cols; ++c) {
      const std::optional<std::string> cell = computations.SentCell(lines->CellString(r, c), c);
      // Nothing has been added to the grid yet, so one unreadable figure leaves just the head
      // rows.
      if (!cell) return;
      item += "\t" + *cell;
    }
    items.push_back(std::move(item));
  }
  if (stamp && stamp->isInt()) itemStamp_ = stamp->asInt();
  for (int r = 0; r < lines->Rows(); ++r) {
    const int row = grid_.AddItem(items[static_cast<size_t>(r)]);
    // Columns of the answer beyond the grid's hold the lookup ids in slot order. With 12 grid
    // columns, answer column 12 goes to key 2, which is slot 1, and column 13 to slot 2.
    for (int j = 0; cols + j < lines->Columns(); ++j)
      lookupIds_.Set(0, j + 2, text::LeadingInt(lines->Cell(r, cols + j)), 0, row);
  }
  // The totals row has to be added after the lines and before the label and the sums, which take
  // the last row as the totals row.
  grid_.AddRow({});
  Computations().LabelTotals();
  Reformat();
  // Padding comes last, because reformatting rewrites cells without the added blanks.
  if (headRows_ == 2) Computations().PadOddRows();
}

void BomModel::SetCurrentCell(int row, int col) {
  editor_ = {};
  row_ = row;
  col_ = col;
  MarkCurrentRow(grid_, row_, headRows_);
  if (row_ != TotalsRow()) BeginEdit();
}

bool BomModel::MayEdit(int row, int col) const {
  if (!HoldsRight(session_, rights_.modify)) return false;
  // With two head rows, row 1 is still a head row; with one, the test for a row above 0 at the end
  // is enough.
  if (headRows_ == 2 && row <= 1) return false;
  const FieldDef* field = fields_.ForColumn(col);
  const bool formula = field && !field->formula.empty();
  // Derived and formula columns are closed only while `alter` is 0; any other value lets the
  // operator type over them.
  if (field && field->alter == 0 && (field->derive == 1 || formula)) return false;
  return row > 0 && col > 0 && row < TotalsRow() && col < grid_.Cols();
}

std::optional<std::string> BomModel::TypingRefusal(int row, int col) const {
  // Cells outside the data and totals rows give no reason, just like cells that take typing.
  if (row < headRows_ || row > TotalsRow() || col < 1 || col >= grid_.Cols() || MayEdit(row, col))
    return std::nullopt;
  if (row == TotalsRow()) return kTotalsRowTakesNoTyping;
  if (const FieldDef* field = fields_.ForColumn(col); field && field->alter == 0) {
    if (!field->formula.empty()) return kFormulaColumnTakesNoTyping;
    if (field->derive == 1) return kDerivedColumnTakesNoTyping;
  }
  // Row, column and field have been ruled out as reasons by now, so only the missing right to
  // modify is left.
  return "您没有操作此功能的权限!";
}

void BomModel::BeginEdit() {
  editor_ = {};
  if (!MayEdit(row_, col_)) return;
  const FieldDef* field = fields_.ForColumn(col_);
  CellEditor editor{.kind = CellEditor::Kind::Edit,
                    .row = row_,
                    .col = col_,
                    .datum = row_,
                    .text = grid_.Text(row_, col_)};
  if (col_ == 1 || !field || !field->IsLookup()) {
    // A serial may not grow beyond its present length, with at least one character allowed: "12"
    // takes two.
    editor.maxLength = col_ == 1 ? std::max<int>(1, static_cast<int>(editor.text.size())) : 200;
    editor_ = std::move(editor);
    return;
  }
  editor.kind = CellEditor::Kind::Combo;
  editor.items =
      LoadChoices(field->sourceTable, field->sourceField, std::string(kCreateServerFailed));
  if (!editor.text.empty()) {
    // An id below 1 means no item is linked to the text, so no choice is preselected.
    const int32_t id = lookupIds_.Get(col_, row_);
    if (id >= 1) editor.selected = editor.ChoiceOf(id);
  }
  editor.button = field->tree != 0;
  editor_ = std::move(editor);
}

void BomModel::Key(GridKey key) {
  if (row_ == TotalsRow() || col_ <= 0) return;
  // Whatever the open editor holds is dropped here, so typed text must be committed before the key
  // is handled.
  editor_ = {};
  const int r = row_;
  const int c = col_;
  const int cols = grid_.Cols();
  const bool lastColumn = c >= cols - 1;
  switch (key) {
    case GridKey::Enter:
      if (lastColumn && r == TotalsRow() - 1) {
        if (!HoldsRight(session_, rights_.modify)) return;
        AddRow();
        // The totals row is looked up again after AddRow because the row count may have changed.
        MoveTo(TotalsRow() - 1, 2);
      } else if (lastColumn) {
        // Enter continues at column 2, past the serial, whereas Right and End wrap to column 1.
        MoveTo(r + 1, 2);
      } else {
        MoveTo(r, c + 1);
      }
      return;
    case GridKey::Right:
    case GridKey::End:
      if (!lastColumn)
        MoveTo(r, c + 1);
      else
        MoveTo(r + 1, 1);
      return;
    case GridKey::Left:
      MoveTo(r, c - 1);
      return;
    case GridKey::Down:
      MoveTo(r + 1, c);
      return;
    case GridKey::Up:
      // Row 1 has only the head above it, so the cell stays current and the editor closed above is
      // opened again.
      if (r == 1)
        BeginEdit();
      else
        MoveTo(r - 1, c);
      return;
    case GridKey::Home:
      MoveTo(r, 1);
      return;
    case GridKey::Other:
      return;
  }
}

}  // namespace koval::client::master
