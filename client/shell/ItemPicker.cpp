#include "client/shell/ItemPicker.h"

#include "client/shell/CModuleWindow.h"
#include "client/widgets/Prompt.h"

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
  if (!Registered()) {
    // A build without the master-data windows: the button must not just do nothing.
    Prompt(WindowNotBuiltText("产品名称及型号"), ui::MessageIcon::Warning);
    return false;
  }
  return Registered()(parent, request, result);
}

}  // namespace koval::client
