/*
 * Builds the basic-table window and registers a factory for it. The constructor gives the view its
 * model, adds buttons, frame and grid, and shows the window last; clicks reach the model's grid 1
 * through Act.
 */
#include "designer/shell/CreateJBTable.h"

#include <QGroupBox>

#include "designer/shell/DesignLook.h"

namespace koval::designer {
namespace {

const DesignWindowRegistration kCreateJBTableRegistration(DesignSlot::BasicTableDesigner,
                                                          [](QWidget* parent) {
                                                            return new CreateJBTable(parent);
                                                          });

}  // namespace

CreateJBTable::CreateJBTable(QWidget* parent)
    : FieldDesignerView(parent, std::make_unique<CreateJBTableModel>()) {
  AddButton = MakeButton(this, "增   加(&A)", "增加列", "增加基本表的列");
  DeleteButton = MakeButton(this, "删   除(&D)", "删除列", "删除基本表的列");
  FieldFrame = new QGroupBox("基本表", this);
  FieldGrid = AddGrid(1, *FieldFrame);
  // The frame's rectangle encloses the grid's, so it goes to the bottom of the stacking order to
  // avoid covering it.
  FieldFrame->lower();
  AddInputs({AddButton, DeleteButton});
  SetButtonTips("新建一个基本表", "创建基本表", "创建新的基本表", "确认新建一个基本表");
  connect(AddButton, &QPushButton::clicked, this, [this] { Act([this] { Model().OnAddRow(1); }); });
  connect(DeleteButton, &QPushButton::clicked, this,
          [this] { Act([this] { Model().OnDeleteRow(1); }); });
  Show();
}

void CreateJBTable::resizeEvent(QResizeEvent* event) {
  FieldDesignerView::resizeEvent(event);
  LayOutHeader({NewButton, AddButton, DeleteButton, AbandonButton, ConfirmButton});
  const QRect client = rect();
  // In an 800 by 600 window the grid gets 770 by 485 at (15, 100), inside a frame of 780 by 510 at
  // (10, 80).
  FieldGrid->setGeometry(client.adjusted(15, 100, -15, -15));
  FieldFrame->setGeometry(client.adjusted(10, 80, -10, -10));
}

}  // namespace koval::designer
