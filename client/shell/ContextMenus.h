#pragma once
// The context menus of the client's windows (menu resource 299): eighteen popups numbered 1 to
// 18. The main view shows popups 1 to 8 over the module windows; popup 18 is the order grid's
// sort and chart menu; popups 9 to 17 are offered by no window.
#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace koval::client {

inline constexpr int kContextPopups = 18;

struct ContextMenuItem {
  int command = 0;  // 0: a separator
  std::string text;
};

// The items of popup `number` (1 to 18) in menu order; empty for another number.
std::vector<ContextMenuItem> ContextPopupItems(int number);

// The commands of the windows under popup `number` that no popup shown over them offers, put
// under kMoreCaption at the popup's end: for the bill popups 3, 4, 7 and 8 the source-bill,
// delivery, scale and terminal imports, the row tools, confirmation and the hand-offs; for the
// query popups 5 and 6 the amount filter and the stock detail. Empty for the other popups.
std::vector<ContextMenuItem> MoreItems(int number);
inline constexpr const char* kMoreCaption = "更多(&G)";

// A menu of popup `number` whose actions carry their command id as data.
QMenu* MakeContextPopup(int number, QWidget* parent);

}  // namespace koval::client
