#pragma once
// The plain state the bill window shows besides its grid (the bill type, the bill's flags, head
// slots, stamps and fixed controls) and the dialogs it asks through hooks.
#include <QDate>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/bill/SourcePick.h"
#include "client/shell/ItemPicker.h"
#include "client/widgets/CellEditor.h"
#include "client/widgets/GridKeys.h"

namespace koval::client {

// A head slot's control as the window shows it; made once, at the window's first layout.
struct HeadSlotState {
  bool made = false;
  bool isEdit = false;        // 编辑框; otherwise 组合框
  bool lookupButton = false;  // the '..' of an edit with a source table
  bool enabled = false;
  bool lookupEnabled = false;
  bool labelShown = false;
  std::string label;  // the definition's name + ":"
  std::string text;   // what the edit or the combo shows
  std::vector<ChoiceItem> items;
  int selected = -1;

  // Selects the item standing for the id (none when it is gone); true when one was found.
  bool SelectId(int32_t id);
  bool SelectText(const std::string& text);
};

// Stamps and status lines of the bill on screen.
struct BillMarks {
  bool audited = false;    // 已审核
  bool stopped = false;    // 已停用
  bool carried = false;    // 已结转
  bool allocated = false;  // 已分配
  std::string source;      // the source note; empty: hidden
  std::string status;
  std::string printed;  // "此单据已打印"
  std::string voucher;  // "已转入财务凭证"
};

// The window's fixed controls besides the head slots and the grid.
struct BillControls {
  std::string number;         // 单号 (1092)
  std::string recorder;       // 录入人 (1012)
  std::string auditor;        // 审核人 (1032)
  std::string search;         // 指定张 (19020)
  std::string templateCount;  // 模板数量 (19021)
  bool templateCountEnabled = false;
  bool dateEnabled = false;
  bool firstEnabled = true, previousEnabled = true, nextEnabled = true, lastEnabled = true;
};

// What the bill type is: the main view's module record and the type's name.
struct BillType {
  int32_t tableId = 0;
  std::string doublePrint, doublePrintData;
  int32_t showBom = 0;
  std::string name;
};

// The bill on screen besides its head slots and grid. The window owns it; its parts are given it.
struct BillState {
  BillType type;
  QDate date;
  int isNew = 0;
  // The change version of the stored bill on screen as it was read (-1: none was, as for a new
  // bill): a save of a bill another workstation stored since is refused by the storage service.
  int32_t changeStamp = -1;
  BillMarks marks;
  BillControls controls;

  // The bill number shown, as a number.
  int32_t NumberShown() const;
};

// What the window asks of dialogs it does not own; each answers false for a cancelled dialog.
struct BillWindowHooks {
  std::function<bool(const ItemPickRequest&, ItemPickResult&)> pickItems;
  // The template list: the chosen template and its accumulate column when closed with 确定.
  std::function<bool(int32_t tableId, int32_t& templateId, int32_t& accumulateCol)> chooseTemplate;
  // The export file's path; nothing when the file dialog is cancelled.
  std::function<std::optional<std::string>()> exportPath;
  std::function<void(int32_t tableId)> batchAudit;
  // The discount dialog: the rate in and out, and its mode (1 whole bill, 0 the current row, 2
  // take the discount back).
  std::function<bool(double& rate, int& mode)> askDiscount;
  // The source pickers: whole bills, and whole bills or their lines.
  std::function<bool(const SourcePickRequest&, SourcePickResult&)> pickSources;
  std::function<bool(const SourcePickRequest&, SourcePickResult&)> pickSourceLines;
  // The bill card on a source bill: table, caption, the bills to page through and the one shown.
  std::function<void(int32_t table, const std::string& caption, const std::vector<int32_t>& bills,
                     int32_t shown)>
      showBillCard;
  // The delivery-bill question: the number of an audited sales delivery bill.
  std::function<bool(int32_t& deliveryBill)> askDeliveryBill;
  // The turn-to-cashier window, preset with the bill and one CashierRowLine per body row.
  std::function<void(int32_t tableId, int32_t billId, const std::string& billName,
                     const std::vector<std::string>& lines)>
      turnCashier;
  // The turn-to-voucher window, preset to the bill and its bill type.
  std::function<void(int32_t tableId, int32_t billId)> turnVoucher;
};

// An item of a source order and what is still open of it.
struct RemainingRecord {
  int32_t item = 0;
  double remaining = 0;
};

}  // namespace koval::client
