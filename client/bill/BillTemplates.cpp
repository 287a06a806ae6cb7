/*
 * Moves the rows of the bill on screen into stored templates and back, and multiplies the
 * accumulate column by a typed count. Choosing a template records its id and column in the shared
 * templateChoice, then empties the body and fills it from the service's answer. Storing a new
 * template leads into the same choice with the saved flag raised, so the rows on screen stay.
 * Counting works from base quantities kept per row, which applying a template forgets.
 */
#include "client/bill/BillTemplates.h"

#include <vector>

#include "client/bill/BillCellEntry.h"
#include "client/bill/CellInput.h"
#include "client/widgets/Prompt.h"
#include "common/BillTemplateText.h"
#include "common/PackedGrid.h"
#include "platform/text/Figure.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"
#include "server/billcore/ISaveBillMoBan.h"

namespace koval::client {

BillTemplates::BillTemplates(BillState& bill, BillServer& server, BillSession& session,
                             BillRules& rules, const BillWindowHooks& hooks)
    : bill_(bill), server_(server), session_(session), rules_(rules), hooks_(hooks) {}

// The refusals come before the list opens and leave the bill as it was. An earlier import blocks a
// template only when the edit state is not 1.
bool BillTemplates::Select() {
  if (bill_.links.bill != 0 && session_.EditState() != 1) {
    Prompt("此单据已经引入过其他单据,不能引入模板!", ui::MessageIcon::Warning);
    return false;
  }
  if (bill_.controls.number.empty()) {
    Prompt("请新建单据! ", ui::MessageIcon::Warning);
    return false;
  }
  if (bill_.controls.recorder != session_.UserName()) {
    Prompt("录入人与当前用户不相同!不能修改! ", ui::MessageIcon::Warning);
    return false;
  }
  int32_t templateId = 0, accumulateCol = 0;
  // An unset hook counts as a cancelled list. The answers go to locals first, so cancelling keeps
  // the earlier choice.
  if (!hooks_.chooseTemplate ||
      !hooks_.chooseTemplate(bill_.type.tableId, templateId, accumulateCol))
    return false;
  bill_.templateChoice.templateId = templateId;
  bill_.templateChoice.accumulateCol = accumulateCol;
  bill_.controls.templateCountEnabled = true;
  // Right after Save stored a new template the flag is 1 and Apply is skipped: the choice is
  // recorded, the body kept and the result false.
  const bool filled = bill_.templateChoice.saved != 1 && Apply();
  session_.WriteOperationLog("执行增加" + bill_.type.name + "模板操作");
  return filled;
}

bool BillTemplates::Apply() {
  bill_.templateChoice.saved = 0;
  bill_.templateChoice.ForgetBase();
  // Emptied before the service is asked, so a failed call leaves an empty body behind.
  EmptyBody();

  auto templates = server_.Open<ISaveBillMoBan>(kSaveBillMoBan);
  if (!templates) return false;
  auto answer = server_.Ask(
      templates, [&](ISaveBillMoBan& t) { return t.MoBanData(bill_.templateChoice.templateId); });
  templates = {};
  if (!answer) return false;
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return false;
  for (int r = 0; r < grid->Rows(); ++r) {
    for (std::vector<std::string>& cells : ReadTemplateRows(grid->Cell(r, 5)))
      bill_.sheet.AppendRow(std::move(cells));
    bill_.lookupIds.Clear();
    bill_.head.Clear();
    bill_.lookupIds.ReadTemplateIdText(grid->Cell(r, 4));
  }
  return bill_.sheet.Rows() > 1;
}

void BillTemplates::Save() {
  if (!rules_.Modifiable()) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return;
  }
  if (bill_.sheet.Rows() <= 2) {
    Prompt("当前没有单据,不能保存模板!", ui::MessageIcon::Warning);
    return;
  }
  const std::string gridText = MakeTemplateGridText(bill_.sheet, session_.TwoHeaderRows());
  const std::string idText = bill_.lookupIds.TemplateIdText();
  // Yes overwrites the chosen template, No falls through to storing a new one, Cancel stores
  // nothing. Without a chosen template the question is skipped.
  if (bill_.templateChoice.templateId > 0) {
    const ui::MessageResult answer =
        Prompt("您想要更改模板还是新增模板，更改请按\"是\"，新增请按\"否\"!",
               ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel);
    if (answer == ui::MessageResult::Cancel) return;
    if (answer == ui::MessageResult::Yes) {
      auto templates = server_.Open<ISaveBillMoBan>(kSaveBillMoBan);
      if (!templates) return;
      if (!server_.Ask(templates, [&](ISaveBillMoBan& t) {
            return t.AlterBill(bill_.type.tableId, bill_.templateChoice.templateId, 4, gridText);
          }))
        return;
      // The ids are sent only once the rows were stored; the success message needs both calls.
      if (!server_.Ask(templates, [&](ISaveBillMoBan& t) {
            return t.AlterBill(bill_.type.tableId, bill_.templateChoice.templateId, 5, idText);
          }))
        return;
      Prompt("修改模板成功!", ui::MessageIcon::Information);
      return;
    }
  }
  auto templates = server_.Open<ISaveBillMoBan>(kSaveBillMoBan);
  if (!templates) return;
  if (!server_.Ask(templates, [&](ISaveBillMoBan& t) {
        return t.NewBill(bill_.type.tableId, bill_.templateChoice.accumulateCol, gridText, idText);
      }))
    return;
  templates = {};
  Prompt("新增模板成功!请添加模板名称和累加列!", ui::MessageIcon::Information);
  // Must be set before Select runs, or Apply would empty the body just saved.
  bill_.templateChoice.saved = 1;
  Select();
}

// The quantities of the accumulate column before any count, per data row; a row without one
// takes its present quantity through the count in force.
void BillTemplates::KeepBase() {
  // Bases belong to one column: when the accumulate column changes they are dropped and read
  // afresh.
  if (bill_.templateChoice.baseCol != bill_.templateChoice.accumulateCol) {
    bill_.templateChoice.ForgetBase();
    bill_.templateChoice.baseCol = bill_.templateChoice.accumulateCol;
  }
  bill_.templateChoice.base.resize(bill_.DataRowCount());
  for (size_t i = 0; i < bill_.templateChoice.base.size(); ++i) {
    if (bill_.templateChoice.base[i]) continue;
    // With a count of 3 in force, a cell showing 12 gives the base 4; a following count of 5 then
    // shows 20, not 60.
    bill_.templateChoice.base[i] =
        text::ShownFigure(bill_.Cell(bill_.FirstDataRow() + static_cast<int>(i),
                                     bill_.templateChoice.accumulateCol)) /
        bill_.templateChoice.factor;
  }
}

bool BillTemplates::Count() {
  const std::string text = bill_.controls.templateCount;
  if (text.empty()) return true;
  const std::optional<double> count = text::ReadAmount(text);
  if (!count) {
    Prompt("数据格式错误!", ui::MessageIcon::Warning);
    return false;
  }
  // A count of 0 acts as 1, which puts the base quantities back and keeps KeepBase from dividing
  // by zero later.
  const double factor = *count == 0 ? 1.0 : *count;
  // A column with the quantity role takes precedence over the one stored with the template.
  if (const int quantity = ColumnWithRole(bill_.Columns(), fieldrole::kQuantity); quantity != 0)
    bill_.templateChoice.accumulateCol = quantity;
  // Only a body field can be multiplied: columns 0 and 1 hold the marker and the row number.
  const BillColumn* column = bill_.ColumnOf(bill_.templateChoice.accumulateCol);
  if (!column) return true;
  // Runs before any cell is written, because it reads the cells as the previous factor left them.
  KeepBase();
  std::vector<BillState::Kept> kept;
  for (int i = 0; i < bill_.DataRowCount(); ++i) {
    const int r = bill_.FirstDataRow() + i;
    // The row is kept before its cell and formulas change, so that a refused count can be undone.
    kept.push_back(bill_.Keep(r));
    // A real column's figure is rounded once; integers and texts keep the count's long text.
    const double value = bill_.templateChoice.base[i].value_or(0) * factor;
    bill_.SetCell(r, bill_.templateChoice.accumulateCol,
                  column->typeCode == 3
                      ? BillFormulas::FigureText(column, value)
                      : BillFormulas::AmountText(*column, text::RoundMoneyText(value, 8)));
    bill_.EvaluateRowFormulas(r, bill_.templateChoice.accumulateCol);
  }
  // A count that would carry a figure past the bound is told, naming the count, and not taken.
  if (const int past = bill_.TakeBackPastBound(kept); past != 0) {
    Prompt(ComputedBeyondBoundText("模板数量", text, bill_.ColumnOf(past)->caption),
           ui::MessageIcon::Warning);
    return false;
  }
  // Stored only after the bound check: a refused count leaves the old factor, which still matches
  // the restored cells.
  bill_.templateChoice.factor = factor;
  // The total follows the rows rather than being multiplied itself.
  if (column->total) bill_.SumColumn(bill_.templateChoice.accumulateCol);
  rules_.MarkChanged();
  return true;
}

// Cuts the sheet back to its heading rows and drops what belonged to the old rows. The lookup ids
// and the head are left to Apply, which clears them when the answer is read.
void BillTemplates::EmptyBody() {
  bill_.links.ForgetBody();
  bill_.imported = 0;
  bill_.record.DDDate.clear();
  bill_.rowBills.clear();
  bill_.rowNumbers.clear();
  bill_.ForgetStamps();
  bill_.undiscounted.clear();
  bill_.CloseEditor();
  bill_.sheet.SetRows(bill_.FirstDataRow());
  bill_.KeepRowInside();
}

}  // namespace koval::client
