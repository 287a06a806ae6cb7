#include "client/master/CodeTableModel.h"

#include <algorithm>

#include "client/master/CellCheck.h"
#include "client/master/MasterCalls.h"
#include "client/master/MasterPrint.h"
#include "client/master/MasterRights.h"
#include "client/master/MasterText.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/billcore/IAlterData.h"
#include "server/trees/ITree.h"

namespace koval::client::master {

void CodeTableModel::Open(int32_t tableId) {
  tableId_ = tableId;
  BuildGridHead();
  FillRows();
  const std::vector<int32_t> ids = ReadFineRights(tableId_, {"修改", "打印", "导出", "新增"});
  rights_ = {.add = ids[3], .modify = ids[0], .print = ids[1], .exportData = ids[2]};
  printEnabled_ = PressroomAvailable();
}

void CodeTableModel::ReloadForTable(int32_t tableId) {
  tableId_ = tableId;
  BuildGridHead();
  FillRows();
}

void CodeTableModel::ForgetAddedRows() {
  newRowIds_.clear();
  ownRowIds_.clear();
  // The window shown anew offers no row any more.
  DropPendingRow();
}

void CodeTableModel::Refresh() {
  if (!LeaveOfferedRow()) return;
  FillRows();
}

void CodeTableModel::BuildGridHead() {
  editor_ = {};
  grid_.Resize(1, 1);
  ++headGeneration_;
  const std::optional<FieldList> fields = LoadFieldList(tableId_, kCreateFailed);
  if (!fields) return;
  fields_ = *fields;
  if (!fields_.fields.empty()) title_ = fields_.title;
  StartFieldGrid(grid_, fields_);
}

void CodeTableModel::FillRows() {
  // Read before the rows shown go: a list that cannot be read leaves them, and their versions.
  std::optional<PackedGrid> rows;
  if (!stamps_.ReadWithRows(tableId_, [&] {
        rows = LoadRows(tableId_, 1, 1, kCreateFailed);
        return rows.has_value();
      }))
    return;
  editor_ = {};
  grid_.CutRows(1);
  row_ = 0;
  for (int r = 0; r < rows->Rows(); ++r) {
    const int n = grid_.Rows();
    std::string item = " \t" + std::to_string(n);
    for (int c = 1; c < rows->Columns(); ++c) item += "\t" + rows->CellString(r, c);
    grid_.SetRowData(grid_.AddItem(item), text::LeadingInt(rows->Cell(r, 0)));
  }
  if (grid_.Rows() > 1) MoveTo(1, 1);
}

bool CodeTableModel::MayModifyRow(int row) const {
  // The offered row is the operator's own until it is stored.
  return HoldsRight(session_, rights_.modify) || Contains(ownRowIds_, RowId(row)) ||
         row == PendingRow();
}

int CodeTableModel::PendingRow() const {
  for (int r = 1; r < grid_.Rows(); ++r)
    if (grid_.RowData(r) == 0) return r;
  return 0;
}

void CodeTableModel::SetCurrentCell(int row, int col) {
  editor_ = {};
  // Another row than the offered one: the offered row is settled first (it is the last row, so
  // the rows above it keep their places when it goes).
  if (const int pending = PendingRow(); pending > 0 && row != pending && !LeaveOfferedRow()) return;
  row = std::min(row, grid_.Rows() - 1);
  row_ = row;
  col_ = col;
  MarkCurrentRow(grid_, row_, 1);
  BeginEdit();
}

bool CodeTableModel::MayEdit(int row, int col) const {
  return row >= 1 && row < grid_.Rows() && col >= 2 && col < grid_.Cols() && MayModifyRow(row);
}

std::optional<std::string> CodeTableModel::TypingRefusal(int row, int col) const {
  if (row < 1 || row >= grid_.Rows() || col < 1 || col >= grid_.Cols() || MayEdit(row, col))
    return std::nullopt;
  if (col == 1) return std::string();
  return "您没有操作此功能的权限!";
}

void CodeTableModel::BeginEdit() {
  if (!MayEdit(row_, col_)) return;
  editor_ = CellEditor{.kind = CellEditor::Kind::Edit,
                       .row = row_,
                       .col = col_,
                       .datum = grid_.RowData(row_),
                       .text = grid_.Text(row_, col_),
                       .maxLength = 200};
}

int CodeTableModel::Commit(std::string typed) {
  const CellEditor cell = editor_;
  editor_ = {};
  const int row = cell.row;
  if (!cell.Open() || row <= 0 || cell.col <= 0 || grid_.Rows() < 2) return 0;
  // The row the editor was opened on must still stand where it stood.
  if (row >= grid_.Rows() || grid_.RowData(row) != cell.datum) return 0;
  if (cell.col == 1) return 1;
  // A refused text stays in the editor, which stays open over its cell.
  auto refused = [&] {
    editor_ = cell;
    editor_.text = typed;
    return 0;
  };
  const std::string text = Trimmed(typed);
  const std::string old = grid_.Text(row, cell.col);
  if (text == old) return 0;
  const FieldDef* field = fields_.ForColumn(cell.col);
  if (!field) return 0;
  // A stored row keeps its name: a row without one no list could show.
  if (cell.col == OfferedRow::kNameColumn && text.empty()) {
    Prompt(field->caption + "不能为空!", ui::MessageIcon::Warning);
    return refused();
  }
  // A value that would be refused is told before any question: only what will be taken is asked.
  if (cell.col == 2) {
    for (int r = 1; r < grid_.Rows(); ++r)
      if (grid_.Text(r, 2) == text) {
        Prompt("重复,请重新输入!", ui::MessageIcon::Warning);
        return refused();
      }
  }
  if (!CheckCellType(field->typeCode, text)) return refused();
  const int32_t rowId = RowId(row);
  const bool pending = rowId == 0;
  if (!pending && !Contains(newRowIds_, rowId)) {
    // A row changed or deleted since it was read is told before the question, and shown as
    // stored: the question names what the row holds. A look that could not be made (the server
    // away) is no change elsewhere: the typing stays.
    const ServerAsk<IAlterData> check("Billcore.AlterData", CreationFailure::Text(kCreateFailed));
    if (!check) return refused();
    if (!stamps_.MayChange(check, tableId_, rowId))
      return stamps_.Unreachable() ? refused() : ShowStoredRow(rowId, cell.col);
    const std::string question = "[第" + std::to_string(row) + "行]的[" + field->caption +
                                 "]列已经由[" + old + "]改为[" + text + "] 您真的确认修改吗?";
    if (Prompt(question, ui::MessageIcon::Question, ui::MessageButtons::YesNo) !=
        ui::MessageResult::Yes)
      return 0;
  }
  if (pending) return CommitOffered(row, cell.col, *field, text) ? 1 : refused();
  const ServerAsk<IAlterData> alter("Billcore.AlterData", CreationFailure::Text(kCreateFailed));
  if (!alter) return refused();
  // A failed call (a row changed elsewhere among them) has been told; the cell keeps its text.
  if (!stamps_.StoreTyped(alter, tableId_, *field, rowId, text)) {
    // Another workstation changed or deleted the row meanwhile: it is shown as stored.
    if (stamps_.ChangedElsewhere(tableId_, rowId)) return ShowStoredRow(rowId, cell.col);
    return refused();
  }
  grid_.SetText(row, cell.col, text);
  return 1;
}

bool CodeTableModel::CommitOffered(int row, int col, const FieldDef& field,
                                   const std::string& text) {
  if (col != OfferedRow::kNameColumn) {
    offered_.Hold(col, text);
    grid_.SetText(row, col, text);
    return true;
  }
  const ServerAsk<IAlterData> alter("Billcore.AlterData", CreationFailure::Text(kCreateFailed));
  if (!alter) return false;
  const int32_t stored = StoreRow(alter);
  if (stored == 0) return false;
  if (!stamps_.StoreTyped(alter, tableId_, field, stored, text)) {
    // The row goes back to being only offered: no row without its name stays behind.
    stamps_.DeleteRow(alter, tableId_, stored);
    return false;
  }
  TakeStoredRow(row, stored);
  grid_.SetText(row, col, text);
  // What was typed before the name goes with it; a value the server refuses is told and its
  // cell shows it is not stored.
  for (const OfferedRow::Held& held : offered_.Values())
    if (const FieldDef* other = fields_.ForColumn(held.col);
        other && !stamps_.StoreTyped(alter, tableId_, *other, stored, held.text))
      grid_.SetText(row, held.col, "");
  offered_.Clear();
  return true;
}

int CodeTableModel::ShowStoredRow(int32_t rowId, int col) {
  FillRows();
  for (int r = 1; r < grid_.Rows(); ++r)
    if (grid_.RowData(r) == rowId) MoveTo(r, col);
  // The cell shows what is stored; no editor holds the refused text.
  editor_ = {};
  return 0;
}

int32_t CodeTableModel::StoreRow(const ServerAsk<IAlterData>& alter) {
  const std::optional<Variant> added =
      alter([&](IAlterData& a) { return a.NewRow(tableId_, session_.CurrentModuleKind()); });
  // The server has told why no row was added.
  return added && added->isInt() && added->asInt() > 0 ? added->asInt() : 0;
}

void CodeTableModel::TakeStoredRow(int row, int32_t id) {
  grid_.SetRowData(row, id);
  newRowIds_.push_back(id);
  if (!HoldsRight(session_, rights_.modify)) ownRowIds_.push_back(id);
  session_.WriteOperationLog(Fill("执行增加%s操作", title_));
}

void CodeTableModel::Add() {
  if (!RequireRight(session_, rights_.add)) return;
  editor_ = {};
  // One row is offered at a time; it is stored once it is named.
  if (const int pending = PendingRow(); pending > 0) {
    MoveTo(pending, OfferedRow::kNameColumn);
    return;
  }
  offered_.Clear();
  const int row = grid_.AddRow({});
  grid_.SetRowData(row, 0);
  grid_.SetText(row, 1, std::to_string(row));
  MoveTo(row, OfferedRow::kNameColumn);
}

void CodeTableModel::DropPendingRow() {
  const int pending = PendingRow();
  offered_.Clear();
  if (pending == 0) return;
  editor_ = {};
  grid_.RemoveRow(pending);
  if (row_ >= grid_.Rows()) MoveTo(grid_.Rows() > 1 ? grid_.Rows() - 1 : 0, 1);
}

bool CodeTableModel::LeaveOfferedRow() {
  const int pending = PendingRow();
  if (pending == 0) return true;
  if (offered_.HoldsTyping() && !GiveUpUnnamedRow(grid_.Text(0, OfferedRow::kNameColumn))) {
    MoveTo(pending, OfferedRow::kNameColumn);
    return false;
  }
  DropPendingRow();
  return true;
}

void CodeTableModel::Delete() {
  if (!MayModifyRow(row_)) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return;
  }
  editor_ = {};
  if (grid_.Rows() < 2 || row_ < 1 || row_ >= grid_.Rows()) return;
  const int32_t rowId = RowId(row_);
  // The offered row was never stored: it only goes.
  if (rowId == 0) {
    DropPendingRow();
    return;
  }
  if (!LeaveOfferedRow()) return;
  {
    const std::optional<Variant> used = AskServer<ITree>(
        "Billcore.Tree", [&](ITree& t) { return t.CheckDelData(tableId_, 1, rowId); });
    if (!used) return;
    if (used->asInt() != 0) {
      Prompt("已经使用不能删除!", ui::MessageIcon::Warning);
      return;
    }
  }
  {
    const ServerAsk<IAlterData> alter("Billcore.AlterData", CreationFailure::Text(kCreateFailed));
    if (!alter) return;
    // A row changed or deleted since it was read is told before the question.
    if (!stamps_.MayChange(alter, tableId_, rowId)) {
      if (!stamps_.Unreachable()) ShowStoredRow(rowId, col_);
      return;
    }
    if (Prompt("您真的要删除该项吗?", ui::MessageIcon::Question, ui::MessageButtons::YesNo) !=
        ui::MessageResult::Yes)
      return;
    if (!stamps_.DeleteRow(alter, tableId_, rowId)) {
      if (stamps_.ChangedElsewhere(tableId_, rowId)) ShowStoredRow(rowId, col_);
      return;
    }
  }
  RemoveFirst(ownRowIds_, rowId);
  const int deleted = row_;
  const int col = col_;
  const int next = deleted == grid_.Rows() - 1 ? deleted - 1 : deleted;
  grid_.RemoveRow(deleted);
  row_ = 0;
  for (int r = deleted; r < grid_.Rows(); ++r)
    grid_.SetText(r, 1, std::to_string(LeadingNumber(grid_.Text(r, 1)) - 1));
  if (grid_.Rows() > 1) MoveTo(next, std::max(col, 1));
  session_.WriteOperationLog(Fill("执行删除%s操作", title_));
}

void CodeTableModel::Print(int preview) {
  if (!LeaveOfferedRow()) return;
  const std::optional<bool> asPreview = printing_.Print(session_, preview, rights_.print);
  if (!asPreview) return;
  const int32_t zt = session_.ZtId();
  PrintGrid(session_, grid_,
            {.layoutPath = LayoutPath(session_.SoftPath(), zt, tableId_),
             .title = title_,
             .fieldAligns = fields_.Aligns(),
             .mode = 1,
             .preview = *asPreview});
}

void CodeTableModel::Preview() {
  if (printing_.Preview(session_, rights_.print)) Print(1);
}

bool CodeTableModel::MayExport() const {
  return RequireRight(session_, rights_.exportData);
}

bool CodeTableModel::ExportTo(const std::string& path) {
  if (!LeaveOfferedRow()) return false;
  return ExportGridTo(session_, path, grid_, title_, ExportOrder::LogThenTell);
}

void CodeTableModel::Key(GridKey key) {
  editor_ = {};
  const CellStep step = OperatorGridStep(key, row_, col_, grid_.Rows(), grid_.Cols());
  if (step.moves)
    MoveTo(step.row, step.col);
  else if (step.then != CellStep::Then::AddRow)
    BeginEdit();
  else if (HoldsRight(session_, rights_.add))
    Add();
}

}  // namespace koval::client::master
