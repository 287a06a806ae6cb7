#pragma once
// The routed commands of the master-data windows that the main frame's toolbar ids do not
// cover: the context-menu items and the scale and terminal commands of the product window.
namespace koval::client::master::command {

inline constexpr int kMenuPrint = 32841;
inline constexpr int kMenuPreview = 32840;
inline constexpr int kMenuRefresh = 32842;
inline constexpr int kMenuAdd = 32834;
inline constexpr int kMenuDelete = 32837;

inline constexpr int kScaleExport = 32901;
inline constexpr int kScaleBasicData = 32905;
inline constexpr int kTerminalImport = 32906;
inline constexpr int kCustomerScaleData = 32908;
inline constexpr int kRetailScaleData = 32910;

// The context-menu popups the windows ask the view for.
inline constexpr int kPopupPrintOnly = 1;
inline constexpr int kPopupWithAddDelete = 2;

}  // namespace koval::client::master::command
