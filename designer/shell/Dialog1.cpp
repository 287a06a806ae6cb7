/*
 * Shows the delete-table model in a Qt window. Button clicks and cell moves go to model_ first,
 * and Show then copies the model's grid into the widget. Only the current cell travels the other
 * way, from the widget back to the model.
 */
#include "designer/shell/Dialog1.h"

#include "client/widgets/CTamselGrid.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/FieldLabel.h"
#include "designer/shell/DesignGridView.h"
#include "designer/shell/DesignLook.h"

namespace koval::designer {
namespace {

const DesignWindowRegistration kDialog1Registration(DesignSlot::DeleteTable, [](QWidget* parent) {
  return new Dialog1(parent);
});

}  // namespace

Dialog1::Dialog1(QWidget* parent) : DesignWindow(parent) {
  PaintDesignerBackground(*this);
  Grid = new client::CTamselGrid(this);
  client::NameList(*Grid, "删除表", "表列表");
  DeleteButton = MakeButton(this, "删除此表(&D)", "删除表", "彻底删除选中的表");
  RefreshButton = MakeButton(this, "刷   新(&R)", "刷新", "从新显示数据");
  DeleteButton->setGeometry(10, 15, 100, 28);
  RefreshButton->setGeometry(120, 15, 100, 28);
  LayOutGrid(*Grid, model_.Grid);
  connect(DeleteButton, &QPushButton::clicked, this, &Dialog1::OnDeleteTable);
  connect(RefreshButton, &QPushButton::clicked, this, &Dialog1::FillTableList);
  // showing_ drops signals raised while Show fills the grid; without it the handler would call
  // Show again from inside itself. A negative row means no cell is current.
  connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
    if (showing_ || row < 0) return;
    const ModelCell cell = ModelCellOf(*Grid, row, col);
    model_.SetCurrentRow(cell.row, cell.col);
    Show();
  });
  // The model's constructor has already read the list, so it only has to be drawn.
  Show();
}

void Dialog1::Show() {
  showing_ = true;
  ShowGrid(model_.Grid, *Grid);
  showing_ = false;
}

void Dialog1::OnDeleteTable() {
  model_.OnDeleteTable();
  Show();
}

void Dialog1::FillTableList() {
  model_.FillTableList();
  Show();
}

void Dialog1::resizeEvent(QResizeEvent* event) {
  DesignWindow::resizeEvent(event);
  Grid->setGeometry(rect().adjusted(10, 60, -10, -10));
}

}  // namespace koval::designer
