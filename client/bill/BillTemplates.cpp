#include "client/bill/BillTemplates.h"

#include <vector>

#include "client/bill/BillAudit.h"
#include "client/bill/BillCellEntry.h"
#include "client/bill/BillDiscounts.h"
#include "client/bill/BillFinanceHandOff.h"
#include "client/bill/BillGrid.h"
#include "client/bill/BillHead.h"
#include "client/bill/BillOrderLinks.h"
#include "client/bill/BillRows.h"
#include "client/bill/BillSaving.h"
#include "client/bill/BillTransfers.h"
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
                             BillRules& rules, const BillWindowHooks& hooks, BillGrid& grid,
                             BillHead& head, BillCellEntry& cellEntry, BillTransfers& transfers,
                             BillSaving& saving, BillRows& rows, BillAudit& audit,
                             BillOrderLinks& orderLinks, BillFinanceHandOff& financeHandOff,
                             BillDiscounts& discounts)
    : bill_(bill),
      server_(server),
      session_(session),
      rules_(rules),
      hooks_(hooks),
      grid_(grid),
      head_(head),
      cellEntry_(cellEntry),
      transfers_(transfers),
      saving_(saving),
      rows_(rows),
      audit_(audit),
      orderLinks_(orderLinks),
      financeHandOff_(financeHandOff),
      discounts_(discounts) {}

void BillTemplates::Select() {
  if (transfers_.links.bill != 0 && session_.EditState() != 1) {
    Prompt("此单据已经引入过其他单据,不能引入模板!", ui::MessageIcon::Warning);
    return;
  }
  if (bill_.controls.number.empty()) {
    Prompt("请新建单据! ", ui::MessageIcon::Warning);
    return;
  }
  if (bill_.controls.recorder != session_.UserName()) {
    Prompt("录入人与当前用户不相同!不能修改! ", ui::MessageIcon::Warning);
    return;
  }
  int32_t templateId = 0, accumulateCol = 0;
  if (!hooks_.chooseTemplate ||
      !hooks_.chooseTemplate(bill_.type.tableId, templateId, accumulateCol))
    return;
  templateId_ = templateId;
  accumulateCol_ = accumulateCol;
  bill_.controls.templateCountEnabled = true;
  if (saved_ != 1) Apply();
  session_.WriteOperationLog("执行增加" + bill_.type.name + "模板操作");
}

void BillTemplates::Apply() {
  saved_ = 0;
  ForgetBase();
  EmptyBody();

  auto templates = server_.Open<ISaveBillMoBan>(kSaveBillMoBan);
  if (!templates) return;
  auto answer = server_.Ask(templates, [&](ISaveBillMoBan& t) { return t.MoBanData(templateId_); });
  templates = {};
  if (!answer) return;
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;
  for (int r = 0; r < grid->Rows(); ++r) {
    for (std::vector<std::string>& cells : ReadTemplateRows(grid->Cell(r, 5)))
      grid_.sheet.AppendRow(std::move(cells));
    grid_.lookupIds.Clear();
    head_.Clear();
    grid_.lookupIds.ReadTemplateIdText(grid->Cell(r, 4));
  }
  if (grid_.sheet.Rows() > 1) cellEntry_.MoveTo(0, 0);
}

void BillTemplates::Save() {
  if (!rules_.Modifiable()) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return;
  }
  if (grid_.sheet.Rows() <= 2) {
    Prompt("当前没有单据,不能保存模板!", ui::MessageIcon::Warning);
    return;
  }
  if (!cellEntry_.CommitOpenEditor()) return;
  const std::string gridText = MakeTemplateGridText(grid_.sheet, session_.TwoHeaderRows());
  const std::string idText = grid_.lookupIds.TemplateIdText();
  if (templateId_ > 0) {
    const ui::MessageResult answer =
        Prompt("您想要更改模板还是新增模板，更改请按\"是\"，新增请按\"否\"!",
               ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel);
    if (answer == ui::MessageResult::Cancel) return;
    if (answer == ui::MessageResult::Yes) {
      auto templates = server_.Open<ISaveBillMoBan>(kSaveBillMoBan);
      if (!templates) return;
      if (!server_.Ask(templates, [&](ISaveBillMoBan& t) {
            return t.AlterBill(bill_.type.tableId, templateId_, 4, gridText);
          }))
        return;
      if (!server_.Ask(templates, [&](ISaveBillMoBan& t) {
            return t.AlterBill(bill_.type.tableId, templateId_, 5, idText);
          }))
        return;
      Prompt("修改模板成功!", ui::MessageIcon::Information);
      return;
    }
  }
  auto templates = server_.Open<ISaveBillMoBan>(kSaveBillMoBan);
  if (!templates) return;
  if (!server_.Ask(templates, [&](ISaveBillMoBan& t) {
        return t.NewBill(bill_.type.tableId, accumulateCol_, gridText, idText);
      }))
    return;
  templates = {};
  Prompt("新增模板成功!请添加模板名称和累加列!", ui::MessageIcon::Information);
  saved_ = 1;
  Select();
}

void BillTemplates::Reset() {
  templateId_ = accumulateCol_ = saved_ = 0;
  ForgetBase();
}

void BillTemplates::ForgetChoice() {
  templateId_ = accumulateCol_ = 0;
  ForgetBase();
}

void BillTemplates::BillLoaded() {
  saved_ = 0;
  ForgetBase();
}

void BillTemplates::QuantityTyped(int index, int col) {
  if (col == baseCol_ && index < static_cast<int>(base_.size())) base_[index].reset();
}

void BillTemplates::RowInserted(int index) {
  if (static_cast<int>(base_.size()) > index) base_.insert(base_.begin() + index, std::nullopt);
}

void BillTemplates::RowRemoved(int index) {
  if (index >= 0 && index < static_cast<int>(base_.size())) base_.erase(base_.begin() + index);
}

void BillTemplates::ForgetBase() {
  base_.clear();
  baseCol_ = 0;
  factor_ = 1;
}

// The quantities of the accumulate column before any count, per data row; a row without one
// takes its present quantity through the count in force.
void BillTemplates::KeepBase() {
  if (baseCol_ != accumulateCol_) {
    ForgetBase();
    baseCol_ = accumulateCol_;
  }
  base_.resize(grid_.DataRowCount());
  for (size_t i = 0; i < base_.size(); ++i) {
    if (base_[i]) continue;
    base_[i] =
        text::ShownFigure(grid_.Cell(grid_.FirstDataRow() + static_cast<int>(i), accumulateCol_)) /
        factor_;
  }
}

bool BillTemplates::Count() {
  const std::string text = bill_.controls.templateCount;
  if (text.empty()) return true;
  const std::optional<double> count = ParseAmount(text);
  if (!count) {
    Prompt("数据格式错误!", ui::MessageIcon::Warning);
    return false;
  }
  const double factor = *count == 0 ? 1.0 : *count;
  if (const int quantity = ColumnWithRole(grid_.Columns(), fieldrole::kQuantity); quantity != 0)
    accumulateCol_ = quantity;
  // Only a body field can be multiplied: columns 0 and 1 hold the marker and the row number.
  const BillColumn* column = grid_.ColumnOf(accumulateCol_);
  if (!column) return true;
  KeepBase();
  std::vector<BillGrid::Kept> kept;
  for (int i = 0; i < grid_.DataRowCount(); ++i) {
    const int r = grid_.FirstDataRow() + i;
    kept.push_back(grid_.Keep(r));
    // A real column's figure is rounded once; integers and texts keep the count's long text.
    const double value = base_[i].value_or(0) * factor;
    grid_.SetCell(r, accumulateCol_,
                  column->typeCode == 3
                      ? BillFormulas::FigureText(column, value)
                      : BillFormulas::AmountText(*column, text::RoundMoneyText(value, 8)));
    grid_.EvaluateRowFormulas(r, accumulateCol_);
  }
  // A count that would carry a figure past the bound is told, naming the count, and not taken.
  if (const int past = grid_.TakeBackPastBound(kept); past != 0) {
    Prompt(ComputedBeyondBoundText("模板数量", text, grid_.ColumnOf(past)->caption),
           ui::MessageIcon::Warning);
    return false;
  }
  factor_ = factor;
  // The total follows the rows rather than being multiplied itself.
  if (column->total) grid_.SumColumn(accumulateCol_);
  rules_.MarkChanged();
  return true;
}

void BillTemplates::EmptyBody() {
  transfers_.ForgetBodyLinks();
  saving_.record.DDDate.clear();
  rows_.rowBills.clear();
  rows_.rowNumbers.clear();
  audit_.Forget();
  orderLinks_.Forget();
  financeHandOff_.Forget();
  discounts_.Forget();
  cellEntry_.HideEditors();
  grid_.sheet.SetRows(grid_.FirstDataRow());
  grid_.KeepRowInside();
}

}  // namespace koval::client
