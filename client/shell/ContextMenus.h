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

// The bill window's commands that no popup shown over it offers (the source-bill, delivery,
// scale and terminal imports, the row tools, confirmation, the hand-offs), offered under
// kBillMoreCaption at the end of the bill popups 3, 4, 7 and 8.
std::vector<ContextMenuItem> BillMoreItems();
inline constexpr const char* kBillMoreCaption = "更多(&G)";

// A menu of popup `number` whose actions carry their command id as data.
QMenu* MakeContextPopup(int number, QWidget* parent);

}  // namespace koval::client
