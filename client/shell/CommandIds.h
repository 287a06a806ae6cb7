#pragma once
// Command ids of the main frame's menus and toolbars, routed by the main view to the window on
// display; the module commands take 10001 to 10500 in the order the module menus offer them.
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

inline constexpr int kFirstModule = 10001;
inline constexpr int kLastModule = 10500;

}  // namespace koval::client::command
