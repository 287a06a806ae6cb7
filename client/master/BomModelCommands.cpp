// The bill-of-materials editor's commands: adding rows, numbering, picking products into the
// composition, saving, deleting, copying and pasting a composition, print, preview and export.
// A command the storage service did not carry out leaves the grid as it was and logs nothing.
#include "client/master/BomModel.h"
#include "client/master/MasterCalls.h"
#include "client/master/MasterPrint.h"
#include "client/master/MasterText.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "client/widgets/WaitingProgram.h"
#include "server/bills/ICreateBOM.h"
#include "server/trees/ITree.h"

namespace koval::client::master {
namespace {

void Told(const std::string& text) {
  ui::ShowMessage("提示!", text, ui::MessageIcon::Warning);
}

// The version after a change of the shown composition (the call's {1, version}); nullopt when it
// was not made.
std::optional<int32_t> VersionAfter(const std::optional<Variant>& answer) {
  if (!answer || !answer->isIntList() || answer->intList().size() != 2) return std::nullopt;
  return answer->intList()[1];
}

}  // namespace

bool BomModel::RightsGate() {
  return RequireRight(session_, rights_.modify);
}

bool BomModel::DeleteStoredComposition() {
  ServerAsk<ICreateBOM> bom("Billcore.CreateBOM", CreationFailure::Text(kCreateFailed));
  if (!bom) return false;
  const std::optional<int32_t> after =
      VersionAfter(bom([&](ICreateBOM& c) { return c.DelStamped(tableId_, itemId_, itemStamp_); }));
  if (!after) return false;
  itemStamp_ = *after;
  return true;
}

bool BomModel::CompositionUnchanged() {
  ServerAsk<ICreateBOM> bom("Billcore.CreateBOM", CreationFailure::Text(kCreateFailed));
  return bom && bom([&](ICreateBOM& c) {
                  return c.CheckBomStamp(tableId_, itemId_, itemStamp_);
                }).has_value();
}

int BomModel::AppendDataRow() {
  // The totals move down one row; the row they leave is the new data row.
  const int row = TotalsRow();
  grid_.AddRow({});
  for (int c = 2; c < grid_.Cols(); ++c) {
    grid_.SetText(row + 1, c, grid_.Text(row, c));
    grid_.SetText(row, c, "");
  }
  grid_.SetText(row, 0, "");
  const FieldDef* first = fields_.ForColumn(2);
  if (first && first->total == 1) grid_.SetText(row + 1, 1, "合 计");
  grid_.SetText(row, 1, std::to_string(row - (headRows_ - 1)));
  return row;
}

bool BomModel::Untouched(int row) {
  for (int c = 2; c < grid_.Cols(); ++c)
    if (!Trimmed(grid_.Text(row, c)).empty() || lookupIds_.Get(c, row) > 0) return false;
  return true;
}

void BomModel::DropUntouchedRows() {
  for (int r = TotalsRow() - 1; r >= FirstDataRow(); --r) {
    if (!Untouched(r)) continue;
    lookupIds_.RemoveRow(r, row_);
    grid_.RemoveRow(r);
    for (int below = r; below < TotalsRow(); ++below)
      grid_.SetText(below, 1, std::to_string(LeadingNumber(grid_.Text(below, 1)) - 1));
    if (row_ >= TotalsRow()) row_ = std::max(0, TotalsRow() - 1);
  }
}

void BomModel::AddRow() {
  if (!RightsGate()) return;
  editor_ = {};
  if (itemId_ == 0) return;
  const int row = AppendDataRow();
  MoveTo(row, 2);
  session_.SetEditState(2);
}

void BomModel::NumberUp() {
  if (!RightsGate()) return;
  editor_ = {};
  if (row_ < FirstDataRow() || row_ >= TotalsRow() || grid_.Rows() < 2) return;
  for (int r = row_; r < TotalsRow(); ++r)
    grid_.SetText(r, 1, std::to_string(LeadingNumber(grid_.Text(r, 1)) + 1));
  session_.SetEditState(2);
  session_.WriteOperationLog(Fill("执行%s编号递增操作", title_));
}

void BomModel::NumberDown() {
  if (!RightsGate()) return;
  editor_ = {};
  // A head row current (as after loading a composition) has no row to number.
  if (grid_.Rows() < 2 || row_ < FirstDataRow()) return;
  const int32_t number = LeadingNumber(grid_.Text(row_, 1));
  if (row_ == 1 && number == 1) return;
  const int32_t above = LeadingNumber(grid_.Text(row_ - 1, 1));
  if (row_ == 1 || number - 1 != above)
    for (int r = TotalsRow() - 1; r >= row_; --r)
      grid_.SetText(r, 1, std::to_string(LeadingNumber(grid_.Text(r, 1)) - 1));
  session_.SetEditState(2);
  session_.WriteOperationLog(Fill("执行%s编号递减操作", title_));
}

std::optional<int32_t> BomModel::ProductSource() const {
  const FieldDef* field = fields_.ForColumn(col_);
  if (!field) return std::nullopt;
  return field->sourceTable;
}

void BomModel::AddProducts(const std::vector<int32_t>& ids, const std::vector<std::string>& names) {
  if (!fields_.ForColumn(col_) || itemId_ == 0) return;
  WaitingProgram waiting("导入数据");
  const int row = row_;
  const int col = col_;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i == 0) {
      // The first item goes into the current cell as if chosen in its combo.
      row_ = row;
      col_ = col;
      BeginEdit();
      const int entry = editor_.ChoiceOf(ids[i]);
      if (editor_.kind == CellEditor::Kind::Combo && entry >= 0)
        CommitChoice(editor_.items[static_cast<size_t>(entry)].text, ids[i]);
      editor_ = {};
      continue;
    }
    AddProductRow(ids[i], i < names.size() ? names[i] : std::string());
  }
  editor_ = {};
  row_ = TotalsRow() - 1;
  col_ = 0;
  MarkCurrentRow(grid_, row_, headRows_);
}

void BomModel::AddProductRow(int32_t itemId, const std::string& name) {
  const int row = AppendDataRow();
  lookupIds_.Set(row, col_, itemId, 1, 0);
  const FieldDef* field = fields_.ForColumn(col_);
  if (field && field->derive == 2) {
    const std::optional<std::vector<Derived>> derived = DeriveFrom(itemId);
    if (!derived) return;
    ApplyDerived(row, *derived);
  } else if (!ServerAsk<ITree>("Billcore.Tree", CreationFailure::Text(kCreateFailed))) {
    return;
  }
  grid_.SetText(row, col_, name);
}

int BomModel::Save() {
  if (!RightsGate()) return 0;
  editor_ = {};
  if (itemId_ <= 0) {
    Prompt("没有要保存的物料组成!", ui::MessageIcon::Warning);
    return 0;
  }
  // A row nobody filled is no component; a row with figures and no component would be stored as
  // component 0.
  DropUntouchedRows();
  for (int r = FirstDataRow(); r < TotalsRow(); ++r) {
    if (lookupIds_.Get(2, r) > 0) continue;
    const FieldDef* component = fields_.ForColumn(2);
    Prompt("第" + std::to_string(r - FirstDataRow() + 1) + "行的" +
               (component ? component->caption : std::string()) + "不允许为空,不能保存!",
           ui::MessageIcon::Warning);
    return 0;
  }
  ServerAsk<ICreateBOM> bom("Billcore.CreateBOM", CreationFailure::Text(kCreateFailed));
  if (!bom) return 0;
  const std::string data = Computations().GridData(lookupIds_);
  // Refused (changed elsewhere since it was read, or a value it cannot hold), the grid keeps what
  // was typed.
  const std::optional<int32_t> after = VersionAfter(bom([&](ICreateBOM& b) {
    return b.SaveDataStamped(tableId_, treeTableId_, itemId_, data, itemStamp_);
  }));
  if (!after) {
    Told("保存失败!");
    return 0;
  }
  itemStamp_ = *after;
  bom.Release();
  ui::ShowMessage("提示!", "保存成功!", ui::MessageIcon::Information);
  session_.SetEditState(0);
  session_.WriteOperationLog(Fill("执行保存%s操作", title_));
  return 1;
}

void BomModel::DeleteBom() {
  if (!RightsGate()) return;
  editor_ = {};
  if (!CompositionUnchanged()) return;
  if (Prompt("真的要删除此物料组成吗?", ui::MessageIcon::Question, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return;
  if (!DeleteStoredComposition()) return;
  FillComponentGrid(itemId_);
  session_.SetEditState(0);
  session_.WriteOperationLog(Fill("执行删除%s操作", title_));
}

void BomModel::Copy() {
  if (!RightsGate()) return;
  const int32_t product = ProductOf(current_);
  if (product == 0) return;
  copyItemId_ = product;
  session_.WriteOperationLog(Fill("执行复制%s操作", title_));
}

void BomModel::Paste() {
  if (!RightsGate()) return;
  editor_ = {};
  // The target is the product shown (itemId_), whose composition the paste replaces.
  const int32_t target = ProductOf(current_);
  if (target != 0 && !CompositionUnchanged()) return;
  if (Prompt("该操作将清除以前的物料组成,您确认执行该操作吗?", ui::MessageIcon::Question,
             ui::MessageButtons::YesNoCancel) != ui::MessageResult::Yes)
    return;
  // Pasting a composition onto its own product would only erase it.
  if (copyItemId_ == 0 || target == 0 || target == copyItemId_) return;
  ServerAsk<ICreateBOM> bom("Billcore.CreateBOM", CreationFailure::Text(kCreateFailed));
  if (!bom) return;
  if (!VersionAfter(bom([&](ICreateBOM& c) {
        return c.PasteDatStamped(tableId_, copyItemId_, target, itemStamp_);
      })))
    return;
  bom.Release();
  itemId_ = target;
  FillComponentGrid(itemId_);
  session_.SetEditState(0);
  session_.WriteOperationLog(Fill("执行粘贴%s操作", title_));
}

void BomModel::Print(int preview) {
  const std::optional<bool> asPreview = printing_.Print(session_, preview, rights_.print);
  if (!asPreview) return;
  editor_ = {};
  const int32_t zt = session_.ZtId();
  PrintGrid(session_, grid_,
            {.layoutPath = LayoutPath(session_.SoftPath(), zt, tableId_),
             .title = title_,
             .fieldAligns = fields_.Aligns(),
             .mode = 2,
             .preview = *asPreview,
             .pressroomFailure = std::string(kCreateServerFailed)});
}

void BomModel::Preview() {
  if (printing_.Preview(session_, rights_.print)) Print(1);
}

bool BomModel::MayExport() const {
  return RequireRight(session_, rights_.exportData);
}

bool BomModel::ExportTo(const std::string& path) {
  return ExportGridTo(session_, path, grid_, title_, ExportOrder::TellThenLog);
}

}  // namespace koval::client::master
