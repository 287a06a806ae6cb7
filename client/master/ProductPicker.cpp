#include "client/master/ProductPicker.h"

#include "client/master/CPmcTreeDlg.h"
#include "client/query/OtherWindows.h"

namespace koval::client::master {

std::optional<PickerAnswer> PickProducts(QWidget* parent, const PickerRequest& request) {
  CPmcTreeDlg picker(parent);
  picker.m_nTableID = request.tableId;
  picker.m_nShowTableID = request.showTableId;
  picker.m_bMulti = request.multi ? 1 : 0;
  picker.m_nBomTableID = request.bomTableId;
  if (picker.exec() != QDialog::Accepted) return std::nullopt;
  return PickerAnswer{.name = picker.m_strName,
                      .id = picker.m_nID,
                      .detail = picker.m_bDetail,
                      .ids = picker.m_arrIDs,
                      .names = picker.m_arrNames,
                      .quantities = picker.m_arrQuantities,
                      .bom = picker.m_bBom == 1};
}

namespace {

// The query windows' lookup fields and tick tree choose through the picker.
const bool kInstalledInQueries = [] {
  query::InstallItemPicker([](QWidget* parent, int32_t tableId,
                              int32_t showTableId) -> std::optional<query::PickedItem> {
    const std::optional<PickerAnswer> chosen =
        PickProducts(parent, {.tableId = tableId, .showTableId = showTableId});
    if (!chosen) return std::nullopt;
    return query::PickedItem{.id = chosen->id, .name = chosen->name, .detail = chosen->detail};
  });
  query::InstallItemsPicker([](QWidget* parent, int32_t tableId,
                               int32_t showTableId) -> std::optional<std::vector<int32_t>> {
    const std::optional<PickerAnswer> chosen =
        PickProducts(parent, {.tableId = tableId, .showTableId = showTableId, .multi = true});
    if (!chosen) return std::nullopt;
    return chosen->ids;
  });
  return true;
}();

}  // namespace

}  // namespace koval::client::master
