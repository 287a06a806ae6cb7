#pragma once
// The bill designer's window: the head grid (four head and tail controls) and the body grid, the
// formula editor on 计算列, bound to CreateBillModel. Made without a logged-in client on the
// workstation it ends the program, as its module list says so.
#include "designer/shell/CreateBillModel.h"
#include "designer/shell/FieldDesignerView.h"

class QGroupBox;

namespace koval::designer {

class CreateBill : public FieldDesignerView {
  Q_OBJECT

 public:
  explicit CreateBill(QWidget* parent = nullptr);

  CreateBillModel& Model() { return static_cast<CreateBillModel&>(FieldDesignerView::Model()); }

  // The formula editor for the body's current cell; its answer becomes the cell's formula.
  void EditFormula();
  // A double click on the body: the formula editor on 计算列.
  void OnDetailDblClick();

  client::CXPButton* AddButton = nullptr;      // 1012 增加明细
  client::CXPButton* DeleteButton = nullptr;   // 1013 删除明细
  client::CXPButton* FormulaButton = nullptr;  // 1025, hidden
  QGroupBox* HeadFrame = nullptr;
  QGroupBox* DetailFrame = nullptr;
  FlexGrid* HeadGrid = nullptr;
  FlexGrid* DetailGrid = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace koval::designer
