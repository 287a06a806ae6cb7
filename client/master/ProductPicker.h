#pragma once
// The product picker for the windows of other client libraries: one call that runs CPmcTreeDlg
// modally and hands back what it chose. The query windows get it installed in their own slots
// (client/query/OtherWindows.h) when this library is loaded.
//
//   master::PickerRequest request{.tableId = sourceTable, .showTableId = billTable};
//   if (auto chosen = master::PickProducts(this, request)) use(chosen->name, chosen->id);
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace koval::client::master {

struct PickerRequest {
  int32_t tableId = 0;          // CPmcTreeDlg::m_nTableID: the table whose items are offered
  int32_t showTableId = 0;      // CPmcTreeDlg::m_nShowTableID: the calling table
  bool multi = false;           // CPmcTreeDlg::m_bMulti
  int32_t bomTableId = 0;       // CPmcTreeDlg::m_nBomTableID: with `multi`, offers 产品组成
  std::vector<int32_t> ticked;  // CPmcTreeDlg::m_arrTicked: with `multi`, ticked as it opens
};

struct PickerAnswer {
  // Single choice.
  std::string name;
  int32_t id = 0;
  int32_t detail = 0;
  // Multi-selection: the ticked items, or the components of one product when `bom` is true.
  std::vector<int32_t> ids;
  std::vector<std::string> names;
  std::vector<std::string> quantities;
  bool bom = false;
};

// nullopt when the operator leaves the picker without a choice.
std::optional<PickerAnswer> PickProducts(QWidget* parent, const PickerRequest& request);

}  // namespace koval::client::master
