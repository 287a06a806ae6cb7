#pragma once
// The tree-table designer's window: the main grid (the fields of the nodes) and the detail grid
// (the fields of the rows under them, with their lookups and 树显示列), bound to
// CreateTreeTableModel.
#include "designer/shell/CreateTreeTableModel.h"
#include "designer/shell/FieldDesignerView.h"

class QGroupBox;

namespace koval::designer {

class CreateTreeTable : public FieldDesignerView {
  Q_OBJECT

 public:
  explicit CreateTreeTable(QWidget* parent = nullptr);

  CreateTreeTableModel& Model() {
    return static_cast<CreateTreeTableModel&>(FieldDesignerView::Model());
  }

  client::CXPButton* AddButton = nullptr;           // 1018
  client::CXPButton* DeleteButton = nullptr;        // 1006
  client::CXPButton* AddDetailButton = nullptr;     // 1012
  client::CXPButton* DeleteDetailButton = nullptr;  // 1013
  QGroupBox* MainFrame = nullptr;
  QGroupBox* DetailFrame = nullptr;
  FlexGrid* MainGrid = nullptr;
  FlexGrid* DetailGrid = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace koval::designer
