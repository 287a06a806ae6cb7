#pragma once
// The routing table as the client's commands must follow it: for each command the window slots
// that receive it while on display, and the slot whose window receives it whenever that window
// exists (on display or not). The cell report counts as a slot here; it takes a command when the
// command has a cell-report action.
#include <vector>

#include "client/shell/CommandIds.h"
#include "client/shell/CommandRouting.h"

namespace koval::client::routing {

using enum ViewSlot;
namespace cmd = command;

struct Row {
  std::vector<int> commands;
  std::vector<ViewSlot> displayed;
  ViewSlot present = None;
};

inline const std::vector<Row>& Table() {
  static const std::vector<Row> rows = {
      {{cmd::kPrint, cmd::kMenuPrint, cmd::kPreview, cmd::kMenuPreview},
       {Bill, BillQuery, TreeQuery, Product, Bom, CodeTable, AccountDetail, Log, CellReport}},
      {{cmd::kRefresh, cmd::kMenuRefresh},
       {CodeTable, Product, Bom, AccountSets, Rights, Log, Backup, Bill, BillQuery, AccountDetail,
        TreeQuery, Settle, CellReport}},
      {{cmd::kExport},
       {BillQuery, TreeQuery, AccountDetail, Bill, Product, Bom, CodeTable, AccountSets, Log,
        CellReport}},
      {{cmd::kNew}, {Bill, CellReport}},
      {{cmd::kAddRecord, cmd::kMenuAdd}, {Bill, CodeTable}},
      {{cmd::kInsertRecord, cmd::kMenuInsert}, {Bill}},
      {{cmd::kSave, cmd::kMenuSave}, {Bill, CellReport}},
      {{cmd::kDelete, cmd::kMenuDelete}, {Bill, CodeTable, CellReport}},
      {{cmd::kShowQuery, cmd::kMenuShow}, {BillQuery, TreeQuery, AccountDetail, CellReport}},
      {{cmd::kAudit, cmd::kMenuAudit}, {Bill}},
      {{cmd::kFirstBill, cmd::kPreviousBill, cmd::kNextBill, cmd::kLastBill}, {Bill, CellReport}},
      {{cmd::kMenuFirst, cmd::kMenuPrevious, cmd::kMenuNext, cmd::kMenuLast, cmd::kFirstRecord,
        cmd::kPreviousRecord, cmd::kNextRecord, cmd::kLastRecord, cmd::kMenuSelectTemplate,
        cmd::kMenuSaveTemplate},
       {Bill}},
      {{cmd::kFilterColumns, cmd::kCopyData}, {BillQuery}},
      {{cmd::kSetFixedColumns}, {BillQuery, TreeQuery}},
      {{cmd::kScaleExport, cmd::kScaleBasicData, cmd::kTerminalImport, cmd::kCustomerScaleData,
        cmd::kRetailScaleData},
       {Product}},
      {{cmd::kImportOrder, cmd::kDeleteBill, cmd::kStopOrder, cmd::kDiscountRate, cmd::kFreeBill,
        cmd::kScaleImportToday, cmd::kImportStocktaking, cmd::kPasteData, cmd::kUnifyUnit,
        cmd::kUnifyPrice, cmd::kTurnVoucher, cmd::kImportDelivery, cmd::kTurnCashier,
        cmd::kImportSourceBills, cmd::kImportSourceBillsToo, cmd::kConfirm},
       {},
       Bill},
      {{cmd::kExtraFilter}, {}, BillQuery},
      {{cmd::kStockDetail}, {}, TreeQuery},
      // Routed by the view to no window.
      {{cmd::kScaleImportChosen}, {}},
  };
  return rows;
}

}  // namespace koval::client::routing
