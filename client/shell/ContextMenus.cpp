/*
 * Builds the numbered context menus in two stages: plain item lists first, then Qt menus made from
 * them. ContextPopupItems assembles a popup's own items from shared pieces, and MoreItems gives
 * the extra ones for the same number. MakeContextPopup turns both into a QMenu, the extras as a
 * submenu. Nothing is connected to the actions here; whoever shows the menu reads the command from
 * the chosen action's data.
 */
#include "client/shell/ContextMenus.h"

#include <QAction>
#include <QMenu>

#include "client/shell/CommandIds.h"

namespace koval::client {
namespace {

using Items = std::vector<ContextMenuItem>;
// Command 0 is what marks a separator, so a real item needs a nonzero command or AddItems drops
// its text and draws a line.
const ContextMenuItem kSeparator{0, {}};
// Items of more than one menu.
const ContextMenuItem kScaleToday{command::kScaleImportToday, "电子称当日文件导入(&D)"};
const ContextMenuItem kUnifyPrice{command::kUnifyPrice, "统一价格(&C)"};
const ContextMenuItem kUnifyUnit{command::kUnifyUnit, "统一单位(&U)"};
const ContextMenuItem kStocktaking{command::kImportStocktaking, "从盘点机引入(&O)"};
const ContextMenuItem kPaste{command::kPasteData, "粘贴数据(&G)"};

// Print, preview, refresh: the head of every module window's menu.
Items ListHead() {
  return {{command::kMenuPrint, "打   印(&P)"},
          {command::kMenuPreview, "预   览(&R)"},
          {command::kMenuRefresh, "刷   新(&X)"}};
}

// The bill window's menu; `transfer` is its first transfer item (orders or provisional bills).
Items BillPopup(const ContextMenuItem& transfer) {
  // The letter after & is the item's mnemonic. Each one is used once in this menu, so a new item
  // or transfer needs a free letter: when two items share one, QMenu only moves the highlight
  // between them instead of triggering.
  Items items = ListHead();
  items.insert(items.end(), {{command::kNew, "新   建(&C)"},
                             {command::kMenuAdd, "增   加(&A)"},
                             {command::kMenuInsert, "插   入(&E)"},
                             {command::kMenuSave, "保   存(&S)"},
                             {command::kMenuDelete, "删   除(&D)"},
                             {command::kMenuAudit, "审   核(&K)"},
                             {command::kExport, "导   出(&I)"},
                             kSeparator,
                             {command::kMenuSelectTemplate, "选择模板(&M)"},
                             {command::kMenuSaveTemplate, "保存模板(&N)"},
                             kSeparator,
                             {command::kMenuFirst, "第一张(&F)"},
                             {command::kMenuPrevious, "前一张(&B)"},
                             {command::kMenuNext, "后一张(&O)"},
                             {command::kMenuLast, "末一张(&L)"},
                             kSeparator,
                             transfer,
                             {command::kDeleteBill, "删除整张(&J)"}});
  return items;
}

Items QueryPopup() {
  return {{command::kMenuPrint, "打      印(&P)"},   {command::kMenuPreview, "预      览(&R)"},
          {command::kMenuRefresh, "刷      新(&X)"}, {command::kMenuShow, "显      示(&H)"},
          {command::kExport, "导      出(&I)"},      {command::kSetFixedColumns, "设置固定列(&C)"}};
}

Items ScaleImportPopup() {
  return {kScaleToday, {command::kScaleImportChosen, "选择电子称文件导入(&V)"}};
}

void AddItems(QMenu& menu, const Items& items) {
  for (const ContextMenuItem& item : items) {
    if (!item.command) {
      menu.addSeparator();
      continue;
    }
    // The command id travels as the action's data, the one link from a chosen entry back to its
    // command.
    menu.addAction(QString::fromStdString(item.text))->setData(item.command);
  }
}

}  // namespace

// Popups 3, 4, 7 and 8 break out of the switch to the long list below, and the other cases return
// at once. These four are the popups ContextPopupItems builds with BillPopup, so a new bill popup
// has to be added in both places.
std::vector<ContextMenuItem> MoreItems(int number) {
  switch (number) {
    case 3:
    case 4:
    case 7:
    case 8:
      break;
    case 5:
      return {{command::kExtraFilter, "金额过滤(&F)"}};
    case 6:
    // Popup 11 starts from the same query menu as popup 6 and gets the same extra item.
    case 11:
      return {{command::kStockDetail, "库存明细(&M)"}};
    default:
      return {};
  }
  return {{command::kImportSourceBills, "引入来源单据(&Y)"},
          {command::kImportDelivery, "引入发货单(&H)"},
          kScaleToday,
          kStocktaking,
          kSeparator,
          kUnifyPrice,
          kUnifyUnit,
          kPaste,
          kSeparator,
          {command::kConfirm, "确认/撤销确认(&Q)"},
          {command::kTurnVoucher, "转凭证(&V)"},
          {command::kTurnCashier, "转出纳(&N)"}};
}

std::vector<ContextMenuItem> ContextPopupItems(int number) {
  const ContextMenuItem importOrders{command::kImportOrder, "引入订单(&Q)"};
  switch (number) {
    case 1: {
      Items items = ListHead();
      items.push_back({command::kExport, "导   出(&I)"});
      return items;
    }
    case 2: {
      Items items = ListHead();
      items.insert(items.end(), {{command::kMenuAdd, "增   加(&A)"},
                                 {command::kMenuDelete, "删   除(&D)"},
                                 {command::kExport, "导   出(&I)"}});
      return items;
    }
    case 3:
      return BillPopup(importOrders);
    case 4:
      // The transfer slot takes whatever item the popup needs there; popup 4 puts its stop command
      // in it.
      return BillPopup({command::kStopOrder, "停    用(&T)"});
    case 5:
    case 6:
      return QueryPopup();
    case 7: {
      // Popup 7 is popup 3 with two more items at the end, so a change to BillPopup shows in both.
      Items items = BillPopup(importOrders);
      items.insert(items.end(), {{command::kDiscountRate, "打折比率(&Z)"},
                                 {command::kFreeBill, "免    单(&W)"}});
      return items;
    }
    case 8:
      // This is the same command id as importOrders under another text, so a handler can't tell
      // popup 8's item from popup 3's by the id alone.
      return BillPopup({command::kImportOrder, "引入暂估入库单(&Q)"});
    case 9:
    case 10:
    case 13:
      return ScaleImportPopup();
    case 11: {
      // The stock-cost tree query's menu: the query menu, then its two vouchers.
      Items items = QueryPopup();
      items.insert(items.end(), {kSeparator,
                                 {command::kStockCostVoucher, "库存成本转凭证(&K)"},
                                 {command::kSalesCostVoucher, "销售成本转凭证(&T)"}});
      return items;
    }
    case 12:
      return {{command::kScaleExport, "以电子秤格式导出(&O)"},
              {command::kScaleBasicData, "导出电子称基本资料(&B)"}};
    case 14:
      return {{command::kTerminalImport, "信息导入至盘点机中(&O)"},
              {command::kCustomerScaleData, "导出电子称基本资料(&B)"},
              {command::kRetailScaleData, "导出零售电子称资料(&L)"}};
    case 15:
      return {kUnifyPrice, kUnifyUnit, kStocktaking, kPaste};
    case 16:
      return {kUnifyUnit};
    case 17:
      return {{command::kCopyData, "复制数据(&C)"}};
    case 18:
      return {{command::kSortAscending, "升序排列(&S)"},
              {command::kSortDescending, "降序排列(&J)"},
              {command::kChartCompare, "图表对比(&P)"}};
    default:
      return {};
  }
}

// The menu belongs to parent, and with a null parent the caller has to delete it. An unknown
// number still gives a menu, with no items, not a null pointer.
QMenu* MakeContextPopup(int number, QWidget* parent) {
  auto* menu = new QMenu(QString::number(number), parent);
  AddItems(*menu, ContextPopupItems(number));
  const Items more = MoreItems(number);
  // Without this check, popups that have no extras would end in a separator and an empty submenu.
  if (!more.empty()) {
    menu->addSeparator();
    AddItems(*menu->addMenu(QString::fromUtf8(kMoreCaption)), more);
  }
  return menu;
}

}  // namespace koval::client
