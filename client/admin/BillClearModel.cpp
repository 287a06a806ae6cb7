/*
 * Holds the state behind the clearing conditions and asks the server for the bill types and a
 * type's number range. OnInitDialog has to run first; after it, changes of mode, type, boxes and
 * numbers update controls_ and numbers_, and OnOK turns that state into a request without changing
 * it.
 */
#include "client/admin/BillClearModel.h"

#include "client/admin/ListAnswer.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "platform/text/Trim.h"
#include "server/billcore/IShowTitle.h"
#include "server/bills/IBillTable.h"

namespace koval::client {

void BillClearModel::OnInitDialog() {
  // NumbersEdited does nothing while this is 0, so edits signalled during set-up cannot alter the
  // numbers.
  Initialised = 0;
  SetMode(0);
  FillBillTypes();
  numbers_ = BillNumberRange{};
  Initialised = 1;
}

void BillClearModel::FillBillTypes() {
  types_ = {{0, "全部类型"}};
  selectedType_ = 0;
  BillTypeId = 0;
  // The detail tables of bills and orders: a type is named by its head table, one id lower.
  const std::optional<Variant> answer = AskServer<IShowTitle>(
      "billcore.ShowTitle", [](IShowTitle& t) { return t.FillComboxBill(5); },
      CreationFailure::Text("创建中间层组件失败", ui::MessageIcon::Warning));
  // A row with detail table 12 is listed under head table 11. Without a usable answer the list
  // holds just the entry for all types.
  if (auto rows = ListAnswer(answer))
    for (int r = 0; r < rows->Rows(); ++r)
      types_.push_back({text::LeadingInt(rows->Cell(r, 0)) - 1, rows->CellString(r, 1)});
}

void BillClearModel::SetMode(int mode) {
  mode_ = mode == 1 ? 1 : 0;
  controls_.EnableConditions(mode_, AllTypes());
}

void BillClearModel::SelectType(int index) {
  // An index outside the list, such as -1, falls back to entry 0, which stands for all types.
  selectedType_ = index >= 0 && index < static_cast<int>(types_.size()) ? index : 0;
  controls_.BillTypeChanged(AllTypes());
  if (AllTypes()) return;
  BillTypeId = types_[static_cast<size_t>(selectedType_)].headId;
  UpdateNumberRange();
}

void BillClearModel::UpdateNumberRange() {
  ServerAsk<IBillTable> bills("billcore.BillTable", CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return;
  const std::optional<Variant> lowest =
      bills([&](IBillTable& b) { return b.MaxMinNumber(BillTypeId, 0, session_.LoginDate()); });
  if (!lowest) return;
  const std::optional<Variant> highest =
      bills([&](IBillTable& b) { return b.MaxMinNumber(BillTypeId, 1, session_.LoginDate()); });
  if (!highest) return;
  // Stored only once both ends are known, so a failed second call cannot leave a new lowest number
  // beside an old highest one.
  numbers_.SetBills(lowest->asInt(), highest->asInt());
}

void BillClearModel::DateBoxClicked(bool checked) {
  controls_.DateBoxClicked(checked);
}

void BillClearModel::NumberBoxClicked(bool checked) {
  controls_.NumberBoxClicked(checked);
}

void BillClearModel::NumbersEdited(int32_t from, int32_t to) {
  if (!Initialised) return;
  numbers_.from = from;
  numbers_.to = to;
  numbers_.NumbersEdited();
}

std::optional<BillClearRequest> BillClearModel::OnOK(const Day& from, const Day& to) const {
  // Taken from the selected entry, because BillTypeId keeps the last specific type when the
  // operator goes back to all types.
  const int32_t typeId = types_.empty() ? 0 : types_[static_cast<size_t>(selectedType_)].headId;
  std::optional<BillClearRequest> request =
      BillClearRequestOf(mode_, typeId, controls_, numbers_, from, to);
  if (!request) Prompt("请选择条件!", ui::MessageIcon::Warning);
  return request;
}

}  // namespace koval::client
