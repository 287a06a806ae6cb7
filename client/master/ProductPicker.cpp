/*
 * Runs the product tree dialog for other windows and converts between its member fields and plain
 * request and answer structs. PickProducts does the dialog work; two constants initialised at load
 * time register lambdas around it, one for bill windows and two for query windows. Each lambda
 * fills a request from its caller's arguments, leaves the rest at the defaults and repacks the
 * answer in the form that caller expects. A dialog left without acceptance travels back as false
 * or nullopt.
 */
#include "client/master/ProductPicker.h"

#include "client/master/CPmcTreeDlg.h"
#include "client/query/OtherWindows.h"
#include "client/shell/ItemPicker.h"

namespace koval::client::master {

std::optional<PickerAnswer> PickProducts(QWidget* parent, const PickerRequest& request) {
  // The dialog lives on the stack, so its settings must be in place before exec and its results
  // copied out before return.
  CPmcTreeDlg picker(parent);
  picker.m_nTableID = request.tableId;
  picker.m_nShowTableID = request.showTableId;
  picker.m_bMulti = request.multi ? 1 : 0;
  picker.m_nBomTableID = request.bomTableId;
  picker.m_arrTicked = request.ticked;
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

// The bill window chooses through the picker, its module's bill-of-materials table offering the
// components of a product; the query windows' lookup fields and tick tree as well.
const bool kInstalledInBills = [] {
  // On false, result is left as the caller passed it.
  RegisterItemPicker([](QWidget* parent, const ItemPickRequest& request, ItemPickResult& result) {
    // m_bBomAllowed goes in as bomTableId, so it is carried as a table number and not reduced to 0
    // or 1.
    const std::optional<PickerAnswer> chosen =
        PickProducts(parent, {.tableId = request.m_nTableID,
                              .showTableId = request.m_nShowTableID,
                              .multi = request.m_bMulti == 1,
                              .bomTableId = request.m_bBomAllowed});
    if (!chosen) return false;
    result = ItemPickResult{.m_strName = chosen->name,
                            .m_nID = chosen->id,
                            .m_bBomResult = chosen->bom ? 1 : 0,
                            .m_arrIDs = chosen->ids,
                            .m_arrNames = chosen->names,
                            .m_arrQuantities = chosen->quantities};
    return true;
  });
  return true;
}();

// The constant exists for its initialiser, which installs both query pickers before any query
// window can call them.
const bool kInstalledInQueries = [] {
  query::InstallItemPicker([](QWidget* parent, int32_t tableId,
                              int32_t showTableId) -> std::optional<query::PickedItem> {
    // multi keeps its default of false, so only the single-choice part of the answer is read.
    const std::optional<PickerAnswer> chosen =
        PickProducts(parent, {.tableId = tableId, .showTableId = showTableId});
    if (!chosen) return std::nullopt;
    return query::PickedItem{.id = chosen->id, .name = chosen->name, .detail = chosen->detail};
  });
  query::InstallItemsPicker(
      [](QWidget* parent, int32_t tableId, int32_t showTableId,
         const std::vector<int32_t>& ticked) -> std::optional<std::vector<int32_t>> {
        // The earlier ticks go in so the dialog opens with them set. The returned list replaces
        // them, and nullopt stays distinct from an accepted empty list.
        const std::optional<PickerAnswer> chosen = PickProducts(
            parent,
            {.tableId = tableId, .showTableId = showTableId, .multi = true, .ticked = ticked});
        if (!chosen) return std::nullopt;
        return chosen->ids;
      });
  return true;
}();

}  // namespace

}  // namespace koval::client::master
