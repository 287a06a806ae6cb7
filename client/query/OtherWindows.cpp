#include "client/query/OtherWindows.h"

namespace koval::client::query {
namespace {

ItemPicker& Picker() {
  static ItemPicker picker;
  return picker;
}
ItemsPicker& MultiPicker() {
  static ItemsPicker picker;
  return picker;
}
BillCard& Card() {
  static BillCard card;
  return card;
}

}  // namespace

void InstallItemPicker(ItemPicker picker) {
  Picker() = std::move(picker);
}
void InstallItemsPicker(ItemsPicker picker) {
  MultiPicker() = std::move(picker);
}
void InstallBillCard(BillCard card) {
  Card() = std::move(card);
}

std::optional<PickedItem> PickItem(QWidget* parent, int32_t tableId, int32_t showTableId) {
  if (!Picker()) return std::nullopt;
  return Picker()(parent, tableId, showTableId);
}

std::optional<std::vector<int32_t>> PickItems(QWidget* parent, int32_t tableId,
                                              int32_t showTableId) {
  if (!MultiPicker()) return std::nullopt;
  return MultiPicker()(parent, tableId, showTableId);
}

bool ShowBillCard(QWidget* parent, int32_t headTable, int32_t billId, const std::string& name) {
  if (!Card()) return false;
  Card()(parent, headTable, billId, name);
  return true;
}

}  // namespace koval::client::query
