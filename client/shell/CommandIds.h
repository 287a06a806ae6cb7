#pragma once
// Command ids of the main frame's menus and toolbars, the context menus and the console, routed
// by the main view to the window on display; the module commands take 10001 to 10500 in the order
// the module menus offer them.
namespace koval::client::command {

// The "系统" menu.
inline constexpr int kRelogin = 32771;
inline constexpr int kAccountWizard = 32772;
inline constexpr int kAccountSets = 32886;
inline constexpr int kRightsSetup = 32773;
inline constexpr int kOperationLog = 32883;
inline constexpr int kBackup = 32873;
inline constexpr int kMonthSettle = 32895;
inline constexpr int kOtherPrograms = 32898;
inline constexpr int kAbout = 32882;
inline constexpr int kExit = 57665;

// The main toolbar.
inline constexpr int kNew = 32825;
inline constexpr int kAddRecord = 32816;
inline constexpr int kInsertRecord = 32918;
inline constexpr int kDelete = 32819;
inline constexpr int kSave = 32818;
inline constexpr int kShowQuery = 32817;
inline constexpr int kRefresh = 32812;
inline constexpr int kFilterColumns = 32917;
inline constexpr int kPreview = 32815;
inline constexpr int kPrint = 32814;
inline constexpr int kAudit = 32820;
inline constexpr int kExport = 32875;
inline constexpr int kCalculator = 32904;
inline constexpr int kCloseModule = 32776;

// The navigation toolbar.
inline constexpr int kFirstBill = 32829;
inline constexpr int kPreviousBill = 32830;
inline constexpr int kNextBill = 32831;
inline constexpr int kLastBill = 32832;

// The context menus of the module windows (their print, preview, refresh and export items carry
// ids of their own; the view routes them like the toolbar's).
inline constexpr int kMenuPrint = 32841;
inline constexpr int kMenuPreview = 32840;
inline constexpr int kMenuRefresh = 32842;
inline constexpr int kMenuNew = kNew;
inline constexpr int kMenuAdd = 32834;
inline constexpr int kMenuInsert = 32919;
inline constexpr int kMenuSave = 32836;
inline constexpr int kMenuDelete = 32837;
inline constexpr int kMenuAudit = 32838;
inline constexpr int kMenuShow = 32835;
inline constexpr int kMenuSelectTemplate = 32877;
inline constexpr int kMenuSaveTemplate = 32878;
inline constexpr int kMenuFirst = 32843;
inline constexpr int kMenuPrevious = 32844;
inline constexpr int kMenuNext = 32845;
inline constexpr int kMenuLast = 32846;
inline constexpr int kImportOrder = 32888;
inline constexpr int kStopOrder = 32889;
inline constexpr int kDeleteBill = 32890;
inline constexpr int kDiscountRate = 32893;
inline constexpr int kFreeBill = 32894;
inline constexpr int kSetFixedColumns = 32923;
inline constexpr int kScaleImportToday = 32896;
inline constexpr int kScaleImportChosen = 32897;
inline constexpr int kStockCostVoucher = 32899;
inline constexpr int kSalesCostVoucher = 32900;
inline constexpr int kScaleExport = 32901;
inline constexpr int kScaleBasicData = 32905;
inline constexpr int kTerminalImport = 32906;
inline constexpr int kImportStocktaking = 32907;
inline constexpr int kCustomerScaleData = 32908;
inline constexpr int kUnifyPrice = 32909;
inline constexpr int kRetailScaleData = 32910;
inline constexpr int kUnifyUnit = 32911;
inline constexpr int kCopyData = 32912;
inline constexpr int kPasteData = 32913;
// The order grid's own menu.
inline constexpr int kSortAscending = 32914;
inline constexpr int kSortDescending = 32915;
inline constexpr int kChartCompare = 32922;

// Routed by the view though no menu, toolbar or control sends them.
inline constexpr int kFirstRecord = 32822;
inline constexpr int kPreviousRecord = 32821;
inline constexpr int kNextRecord = 32823;
inline constexpr int kLastRecord = 32824;
inline constexpr int kCloseModuleToo = 32839;
inline constexpr int kTurnVoucher = 31134;
inline constexpr int kImportDelivery = 31135;
inline constexpr int kTurnCashier = 31136;
inline constexpr int kStockDetail = 31137;
inline constexpr int kExtraFilter = 31138;
inline constexpr int kImportSourceBills = 31139;
inline constexpr int kImportSourceBillsToo = 31140;
inline constexpr int kConfirm = 31141;

// The console: group buttons and the function buttons of the chosen group.
inline constexpr int kFirstGroupButton = 31111;
inline constexpr int kLastGroupButton = 31125;
inline constexpr int kFirstFunctionButton = 31126;
inline constexpr int kLastFunctionButton = 31133;

inline constexpr int kFirstModule = 10001;
inline constexpr int kLastModule = 10500;

}  // namespace koval::client::command
