#pragma once
// The window of the tree-query designers (with and without detail) and of the detail-ledger
// designer, bound to QueryDesignerModel: the field designer's buttons, name and module, the row
// buttons of both grids, the tree and double-condition lists (not shown for a ledger), the
// formula editor on 计算列 and the period selector on 是前期数.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "designer/shell/FieldDesignerView.h"
#include "designer/treedesign/QueryDesignerModel.h"

namespace koval::designer {

class QueryDesignerView : public FieldDesignerView {
  Q_OBJECT

 public:
  QueryDesignerView(QWidget* parent, QueryDesignKind kind);

  QueryDesignerModel& Model() {
    return static_cast<QueryDesignerModel&>(FieldDesignerView::Model());
  }
  void LoadDefinition() override;
  void ResetGridCursor() override;
  // The window and its lists show the model again.
  void ShowAll();
  // The formula editor on the current 计算列 (a double click on it).
  void EditFormula();

  client::CXPButton* AddButton = nullptr;         // 1018
  client::CXPButton* DeleteButton = nullptr;      // 1006
  client::CXPButton* AddItemButton = nullptr;     // 1021
  client::CXPButton* DeleteItemButton = nullptr;  // 1011
  QComboBox* TreeCombo = nullptr;                 // 1008
  QComboBox* DoubleConditionCombo = nullptr;      // 1012
  QLabel* TreeLabel = nullptr;
  QLabel* DoubleConditionLabel = nullptr;
  QGroupBox* HeadFrame = nullptr;  // 1009 查询表头
  QGroupBox* CalcFrame = nullptr;  // 1010 计算表头
  FlexGrid* HeadGrid = nullptr;
  FlexGrid* CalcGrid = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowLists();
  int LayOutTreeLists();
};

}  // namespace koval::designer
