#pragma once
// The windows the child view shows, one at a time, filling it: the designers and the preview
// forms of designed tables. Each window's library registers how it is made, by the slot it
// fills, so the view depends on none of them; the query designers and the preview forms come
// from their own library the same way. A window is made as a child of the view and initialises
// itself inside its construction, by the design mode of that moment.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace koval::designer {

class DesignWindow : public QWidget {
 public:
  using QWidget::QWidget;

  // Designers in modify mode: the stored definition of CurTableID into the form (the tree and
  // bill designers load both of their grids).
  virtual void LoadDefinition() {}
  // The query designers and the bill-query preview: row 0, column 0 becomes the grids' current
  // cell.
  virtual void ResetGridCursor() {}
  // The previews the view reuses: the table they show, then their grid head and head fields
  // built again for it.
  virtual void SetTableId(int32_t tableId) { (void)tableId; }
  virtual void FillGridHead() {}
  virtual void ShowHeadFields() {}
};

// The view's slots, in the order the view declares them.
enum class DesignSlot {
  QueryBillDesigner,      // CreateQueryBill, template 133
  BillDesigner,           // CreateBill, 138
  TreeDesigner,           // CreateTreeTable, 139
  BasicTableDesigner,     // CreateJBTable, 140
  TreePreview,            // CCpDlg, 144
  BasicTablePreview,      // CBankDlg, 143
  BillPreview,            // CBillDlg, 145
  QueryBillPreview,       // CQueryBillDlg, 146
  TreeQueryDesigner,      // CreateTreeQuery, 149
  DetailDesigner,         // CreateDetail, 372
  DeleteTable,            // Dialog1, 137
  TreeQueryPreview,       // CQueryTreeDlg, 370
  EasyTreeQueryDesigner,  // CreateEasyTreeQuery, 371
  OrderDesigner,          // CREATEDD, 373
};
inline constexpr int kDesignSlots = 14;

using DesignWindowMaker = std::function<DesignWindow*(QWidget* parent)>;

// An empty maker takes a registration back.
void RegisterDesignWindow(DesignSlot slot, DesignWindowMaker maker);
// nullptr when no library registered a window for the slot.
DesignWindow* MakeDesignWindow(DesignSlot slot, QWidget* parent);
// Whether a library registered a window for the slot.
bool HasDesignWindow(DesignSlot slot);

struct DesignWindowRegistration {
  DesignWindowRegistration(DesignSlot slot, const DesignWindowMaker& maker);
};

}  // namespace koval::designer
