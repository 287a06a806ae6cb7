/*
 * Keeps one replaceable callback for each borrowed window and forwards requests to it. The install
 * functions fill the slots, and a later installation replaces an earlier one. The opening
 * functions test their slot first, because calling an empty std::function throws; an empty slot
 * gives a warning and an empty or false result instead.
 */
#include "client/query/OtherWindows.h"

#include "client/shell/CModuleWindow.h"
#include "client/widgets/Prompt.h"

namespace koval::client::query {
namespace {

constexpr char kPickerName[] = "产品名称及型号";
constexpr char kCardName[] = "单据卡片";

// False, after telling the operator, when the window is not installed.
bool Installed(bool installed, const char* name) {
  if (!installed) Prompt(WindowNotBuiltText(name), ui::MessageIcon::Warning);
  return installed;
}

// The slot is a function-local static, built on first use, so a library that installs its window
// during static initialisation still finds it constructed.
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
  if (!Installed(bool(Picker()), kPickerName)) return std::nullopt;
  return Picker()(parent, tableId, showTableId);
}

std::optional<std::vector<int32_t>> PickItems(QWidget* parent, int32_t tableId, int32_t showTableId,
                                              const std::vector<int32_t>& ticked) {
  if (!Installed(bool(MultiPicker()), kPickerName)) return std::nullopt;
  return MultiPicker()(parent, tableId, showTableId, ticked);
}

// True means only that the card was called: the callback returns nothing that could report a
// failure.
bool ShowBillCard(QWidget* parent, int32_t headTable, int32_t billId, const std::string& name) {
  if (!Installed(bool(Card()), kCardName)) return false;
  Card()(parent, headTable, billId, name);
  return true;
}

std::vector<std::string> MissingOtherWindows() {
  std::vector<std::string> missing;
  // Both pickers share one name, so lacking either or both adds a single entry.
  if (!Picker() || !MultiPicker()) missing.push_back(kPickerName);
  if (!Card()) missing.push_back(kCardName);
  return missing;
}

}  // namespace koval::client::query
