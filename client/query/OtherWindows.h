#pragma once
// The windows of other client libraries that the query windows open: the item picker of the
// master data (CPmcTreeDlg, single and multiple choice) and the read-only bill card
// (CShowBillDlg). Their libraries install them here when loaded, so this library builds without
// them; while one is missing the command that needs it tells the operator the window is not
// there ("…的窗口尚未提供,暂时不能打开!") and does nothing else.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace koval::client::query {

struct PickedItem {
  int32_t id = 0;      // CPmcTreeDlg::m_nID
  std::string name;    // CPmcTreeDlg::m_strName
  int32_t detail = 0;  // CPmcTreeDlg::m_bDetail
};

// Single choice from table `tableId` for the module `showTableId`; nullopt on Cancel.
using ItemPicker =
    std::function<std::optional<PickedItem>(QWidget* parent, int32_t tableId, int32_t showTableId)>;
// Several items (CPmcTreeDlg::m_bMulti), the picker opening with the items of `ticked` ticked:
// the ids in the picker's order; nullopt on Cancel.
using ItemsPicker = std::function<std::optional<std::vector<int32_t>>(
    QWidget* parent, int32_t tableId, int32_t showTableId, const std::vector<int32_t>& ticked)>;
// The read-only card of bill `billId` of head table `headTable`, named `billName`; modal.
using BillCard = std::function<void(QWidget* parent, int32_t headTable, int32_t billId,
                                    const std::string& billName)>;

void InstallItemPicker(ItemPicker picker);
void InstallItemsPicker(ItemsPicker picker);
void InstallBillCard(BillCard card);

std::optional<PickedItem> PickItem(QWidget* parent, int32_t tableId, int32_t showTableId);
std::optional<std::vector<int32_t>> PickItems(QWidget* parent, int32_t tableId, int32_t showTableId,
                                              const std::vector<int32_t>& ticked);
// False when no bill card is installed.
bool ShowBillCard(QWidget* parent, int32_t headTable, int32_t billId, const std::string& name);

// The names of the windows no library has installed; empty in a program that links them all.
std::vector<std::string> MissingOtherWindows();

}  // namespace koval::client::query
