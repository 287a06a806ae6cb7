#include "client/bill/BillWindowState.h"

#include "platform/text/Trim.h"

namespace koval::client {
namespace {

// An entry inserted before `index` of a list kept by data row, when the list reaches there.
template <typename T>
void InsertAt(std::vector<std::optional<T>>& list, int index) {
  if (index >= 0 && static_cast<int>(list.size()) > index)
    list.insert(list.begin() + index, std::nullopt);
}

template <typename T>
void RemoveAt(std::vector<T>& list, int index) {
  if (index >= 0 && index < static_cast<int>(list.size())) list.erase(list.begin() + index);
}

}  // namespace

void BillSourceLinks::ForgetBody() {
  bill = 0;
  bills.clear();
  several = byLines = 0;
  date.clear();
}

void BillTemplateChoice::ForgetBase() {
  base.clear();
  baseCol = 0;
  factor = 1;
}

void BillTemplateChoice::ForgetChoice() {
  templateId = accumulateCol = 0;
  ForgetBase();
}

void BillTemplateChoice::BillLoaded() {
  saved = 0;
  ForgetBase();
}

void BillTemplateChoice::QuantityTyped(int index, int col) {
  if (col == baseCol && index >= 0 && index < static_cast<int>(base.size())) base[index].reset();
}

int32_t BillState::NumberShown() const {
  return text::LeadingInt(controls.number);
}

void BillState::ForgetStamps() {
  audited = confirmed = 0;
  orderState = voucher = 0;
}

void BillState::RowInserted(int index) {
  InsertAt(undiscounted, index);
  InsertAt(templateChoice.base, index);
}

void BillState::RowRemoved(int index) {
  RemoveAt(undiscounted, index);
  RemoveAt(templateChoice.base, index);
}

}  // namespace koval::client
