/*
 * Keeps the alarm modules with a tick each for one operator and turns the ticks into a single text
 * for the server. FillGrid reads the modules, then the operator's stored text, and ticks the rows
 * it names. Toggle and SetAll change only memory until Save sends the text. Save depends on a flag
 * that FillGrid raises once both lists were read.
 */
#include "client/admin/EmployeeWornModel.h"

#include "client/admin/AlarmTableText.h"
#include "client/admin/ListAnswer.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "platform/text/Trim.h"
#include "server/admin/staffrights/ISetEmployeeWorn.h"

namespace koval::client {

EmployeeWornModel::EmployeeWornModel(ClientSession& session, int32_t operatorId,
                                     std::string operatorName)
    : OperatorId(operatorId), OperatorName(std::move(operatorName)), session_(session) {}

std::string EmployeeWornModel::Caption() const {
  return "操作员" + OperatorName + "报警设置";
}

void EmployeeWornModel::FillGrid() {
  rows_.clear();
  // Lowered first, so an early return below leaves saving blocked.
  listRead_ = false;
  ServerAsk<ISetEmployeeWorn> worn("Staffrights.SetEmployeeWorn");
  if (!worn) return;
  const std::optional<Variant> modules =
      worn([&](ISetEmployeeWorn& s) { return s.FillWornTable(); });
  const auto grid = ListAnswer(modules);
  if (!grid) return;
  for (int r = 0; r < grid->Rows(); ++r)
    rows_.push_back({text::LeadingInt(grid->Cell(r, 0)), grid->CellString(r, 1)});
  const std::optional<Variant> stored =
      worn([&](ISetEmployeeWorn& s) { return s.EmployeeWorn(OperatorId); });
  const auto storedGrid = ListAnswer(stored);
  // Without the stored choice a save would clear it, not keep it.
  listRead_ = storedGrid.has_value();
  std::string chosen;
  // No rows leave the text empty; of several rows the last one counts.
  if (storedGrid)
    for (int r = 0; r < storedGrid->Rows(); ++r) chosen = storedGrid->CellString(r, 0);
  for (AlarmModuleRow& row : rows_) row.ticked = AlarmTableChosen(chosen, row.id);
}

void EmployeeWornModel::Toggle(int row) {
  // A row outside the list is ignored.
  if (row >= 0 && row < static_cast<int>(rows_.size())) rows_[row].ticked = !rows_[row].ticked;
}

void EmployeeWornModel::SetAll(bool ticked) {
  for (AlarmModuleRow& row : rows_) row.ticked = ticked;
}

std::string EmployeeWornModel::ChosenText() const {
  std::vector<int32_t> ids;
  for (const AlarmModuleRow& row : rows_)
    if (row.ticked) ids.push_back(row.id);
  // With modules 3, 7 and 12 and the first and last ticked, the text is ";3;12;".
  return AlarmTableText(ids);
}

bool EmployeeWornModel::Save() {
  // The failed read has told its failure; an empty list then says nothing about the modules.
  if (!listRead_) return false;
  if (rows_.empty()) {
    Prompt("没有可设置报警的模块,无需保存!", ui::MessageIcon::Information);
    return false;
  }
  // The limit counts separators too: 59 four-digit ids take 1 + 59 * 5 = 296 bytes and fit, 60
  // take 301 and are refused.
  const std::string chosen = ChosenText();
  // Cut short, the choice would name other tables than the ones ticked.
  if (chosen.size() > kAlarmTextLimit) {
    Prompt("选择的报警模块太多,请减少后再保存!", ui::MessageIcon::Warning);
    return false;
  }
  ServerAsk<ISetEmployeeWorn> worn("Staffrights.SetEmployeeWorn");
  if (!worn) return false;
  const std::optional<Variant> answer =
      worn([&](ISetEmployeeWorn& s) { return s.SaveEmployeeWorm(OperatorId, chosen); });
  // Here 1 is the failure answer, unlike the account-set creation, where 1 means success.
  if (!answer || *answer == Variant::Int(1)) return false;
  Prompt("保存成功!", ui::MessageIcon::Information);
  session_.WriteOperationLog("执行更改报警设置操作");
  return true;
}

}  // namespace koval::client
