#include "client/bill/BillTemplates.h"

#include <cstdio>

#include "client/bill/BillWindowModel.h"
#include "client/bill/CellInput.h"
#include "client/shell/MyClass.h"
#include "client/widgets/Prompt.h"
#include "common/BillTemplateText.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/billcore/ISaveBillMoBan.h"

namespace koval::client {

BillTemplates::BillTemplates(BillWindowModel& window, BillSession& session)
    : window_(window), session_(session) {}

void BillTemplates::Select() {
  if (window_.Transfers().links.bill != 0 && session_.EditState() != 1) {
    Prompt("此单据已经引入过其他单据,不能引入模板!", ui::MessageIcon::Warning);
    return;
  }
  if (window_.m_controls.number.empty()) {
    Prompt("请新建单据! ", ui::MessageIcon::Warning);
    return;
  }
  if (window_.m_controls.recorder != session_.UserName()) {
    Prompt("录入人与当前用户不相同!不能修改! ", ui::MessageIcon::Warning);
    return;
  }
  int32_t templateId = 0, accumulateCol = 0;
  if (!window_.hooks.chooseTemplate ||
      !window_.hooks.chooseTemplate(window_.m_nTableID, templateId, accumulateCol))
    return;
  templateId_ = templateId;
  accumulateCol_ = accumulateCol;
  window_.m_controls.templateCountEnabled = true;
  if (saved_ != 1) Apply();
  session_.WriteOperationLog("执行增加" + window_.m_strBillName + "模板操作");
}

void BillTemplates::Apply() {
  saved_ = 0;
  ForgetBase();
  window_.EmptyBodyForTemplate();

  auto templates = window_.Server().Open<ISaveBillMoBan>(kSaveBillMoBan);
  if (!templates) return;
  auto answer =
      window_.Server().Ask(templates, [&](ISaveBillMoBan& t) { return t.MoBanData(templateId_); });
  templates = {};
  if (!answer) return;
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;
  for (int r = 0; r < grid->Rows(); ++r) {
    for (std::vector<std::string>& cells : ReadTemplateRows(grid->Cell(r, 5)))
      window_.Sheet().AppendRow(std::move(cells));
    window_.ClearBillData();
    window_.Grid().lookupIds.ReadTemplateIdText(grid->Cell(r, 4));
  }
  if (window_.Sheet().Rows() > 1) window_.SetGridCell(0, 0);
}

void BillTemplates::Save() {
  if (!window_.Modifiable()) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return;
  }
  if (window_.Sheet().Rows() <= 2) {
    Prompt("当前没有单据,不能保存模板!", ui::MessageIcon::Warning);
    return;
  }
  if (!window_.CommitOpenEditor()) return;
  const std::string gridText = MakeTemplateGridText(window_.Sheet(), session_.TwoHeaderRows());
  const std::string idText = window_.Grid().lookupIds.TemplateIdText();
  if (templateId_ > 0) {
    const ui::MessageResult answer =
        Prompt("您想要更改模板还是新增模板，更改请按\"是\"，新增请按\"否\"!",
               ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel);
    if (answer == ui::MessageResult::Cancel) return;
    if (answer == ui::MessageResult::Yes) {
      auto templates = window_.Server().Open<ISaveBillMoBan>(kSaveBillMoBan);
      if (!templates) return;
      if (!window_.Server().Ask(templates, [&](ISaveBillMoBan& t) {
            return t.AlterBill(window_.m_nTableID, templateId_, 4, gridText);
          }))
        return;
      if (!window_.Server().Ask(templates, [&](ISaveBillMoBan& t) {
            return t.AlterBill(window_.m_nTableID, templateId_, 5, idText);
          }))
        return;
      Prompt("修改模板成功!", ui::MessageIcon::Warning);
      return;
    }
  }
  auto templates = window_.Server().Open<ISaveBillMoBan>(kSaveBillMoBan);
  if (!templates) return;
  if (!window_.Server().Ask(templates, [&](ISaveBillMoBan& t) {
        return t.NewBill(window_.m_nTableID, accumulateCol_, gridText, idText);
      }))
    return;
  templates = {};
  Prompt("新增模板成功!请添加模板名称和累加列!", ui::MessageIcon::Warning);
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
  const MyClass helper;
  base_.resize(window_.DataRowCount());
  for (size_t i = 0; i < base_.size(); ++i) {
    if (base_[i]) continue;
    const std::string present = helper.RemoveCommas(std::string(
        text::Trim(window_.Cell(window_.FirstDataRow() + static_cast<int>(i), accumulateCol_))));
    base_[i] = std::strtod(present.c_str(), nullptr) / factor_;
  }
}

void BillTemplates::Count() {
  const std::string text = window_.m_controls.templateCount;
  if (text.empty()) return;
  const std::optional<double> count = ParseAmount(text);
  if (!count) {
    Prompt("数据格式错误!", ui::MessageIcon::Warning);
    return;
  }
  const double factor = *count == 0 ? 1.0 : *count;
  for (int c = 2; c < window_.Sheet().Cols(); ++c)
    if (const BillColumn* column = window_.ColumnOf(c);
        column && column->property == costingrole::kQuantity) {
      accumulateCol_ = c;
      break;
    }
  // Only a body field can be multiplied: columns 0 and 1 hold the marker and the row number.
  const BillColumn* column = window_.ColumnOf(accumulateCol_);
  if (!column) return;
  KeepBase();
  for (int i = 0; i < window_.DataRowCount(); ++i) {
    const int r = window_.FirstDataRow() + i;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.8f", base_[i].value_or(0) * factor);
    window_.SetCell(r, accumulateCol_, BillFormulas::AmountText(*column, buffer));
    window_.EvaluateRowFormulas(r, accumulateCol_);
  }
  factor_ = factor;
  // The total follows the rows rather than being multiplied itself.
  if (column->total) window_.SumColumn(accumulateCol_);
  window_.MarkChanged();
}

}  // namespace koval::client
