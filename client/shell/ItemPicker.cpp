#include "client/shell/ItemPicker.h"

namespace koval::client {
namespace {

ItemPicker& Registered() {
  static ItemPicker picker;
  return picker;
}

}  // namespace

void RegisterItemPicker(ItemPicker picker) {
  Registered() = std::move(picker);
}

bool RunItemPicker(QWidget* parent, const ItemPickRequest& request, ItemPickResult& result) {
  return Registered() ? Registered()(parent, request, result) : false;
}

}  // namespace koval::client
