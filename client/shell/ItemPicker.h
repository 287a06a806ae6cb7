#pragma once
// The item picker of the master-data windows (CPmcTreeDlg), as the bill window runs it: the
// master-data library registers how it is run, so the bill window reaches it without linking
// that library. Inputs and outputs carry the picker's own member names.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace koval::client {

struct ItemPickRequest {
  int32_t m_nTableID = 0;      // the tree or table to choose from
  int32_t m_nShowTableID = 0;  // the calling bill's table id
  int m_bMulti = 0;            // 1: several items
  int m_bBomAllowed = 0;       // a bill of materials may be chosen
};

struct ItemPickResult {
  std::string m_strName;  // one item
  int32_t m_nID = 0;
  int m_bBomResult = 0;  // several items: 1 when a bill of materials was chosen
  std::vector<int32_t> m_arrIDs;
  std::vector<std::string> m_arrNames;
  std::vector<std::string> m_arrQuantities;  // a bill of materials' component quantities
};

// Runs the picker modally; true when the operator chose (IDOK).
using ItemPicker =
    std::function<bool(QWidget* parent, const ItemPickRequest& request, ItemPickResult& result)>;

void RegisterItemPicker(ItemPicker picker);
// False, as a cancelled picker, after telling the operator, while no library has registered one.
bool RunItemPicker(QWidget* parent, const ItemPickRequest& request, ItemPickResult& result);

}  // namespace koval::client
