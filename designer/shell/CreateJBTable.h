#pragma once
// The basic-table designer's window: the buttons 新建, 增加, 删除, 放弃 and 创建 (确认新建 in
// modify mode), the name and module, and the field grid, bound to CreateJBTableModel.
#include "designer/shell/CreateJBTableModel.h"
#include "designer/shell/FieldDesignerView.h"

class QGroupBox;

namespace koval::designer {

class CreateJBTable : public FieldDesignerView {
  Q_OBJECT

 public:
  explicit CreateJBTable(QWidget* parent = nullptr);

  CreateJBTableModel& Model() {
    return static_cast<CreateJBTableModel&>(FieldDesignerView::Model());
  }

  client::CXPButton* AddButton = nullptr;     // 1018
  client::CXPButton* DeleteButton = nullptr;  // 1006
  QGroupBox* FieldFrame = nullptr;
  FlexGrid* FieldGrid = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace koval::designer
