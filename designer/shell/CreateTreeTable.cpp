/*
 * Builds the window for designing a tree table and ties its widgets to CreateTreeTableModel. The
 * registration object gives the TreeDesigner slot a factory for the window, and the constructor
 * then creates the buttons and both grids. Each click runs a model call through Act. The numbers 1
 * and 2 passed to AddGrid are also the ones passed to OnAddRow and OnDeleteRow, and the model's
 * Grid resolves them, so both sides must agree on them.
 */
#include "designer/shell/CreateTreeTable.h"

#include <QGroupBox>

#include "designer/shell/DesignLook.h"
#include "designer/shell/FrameTitle.h"

namespace koval::designer {
namespace {

const DesignWindowRegistration kCreateTreeTableRegistration(DesignSlot::TreeDesigner,
                                                            [](QWidget* parent) {
                                                              return new CreateTreeTable(parent);
                                                            });

}  // namespace

CreateTreeTable::CreateTreeTable(QWidget* parent)
    : FieldDesignerView(parent, std::make_unique<CreateTreeTableModel>()) {
  AddButton = MakeButton(this, "增   加(&A)", "增加列", "增加树的主表列");
  DeleteButton = MakeButton(this, "删   除(&D)", "删除列", "删除树的主表列");
  AddDetailButton = MakeButton(this, "增加明细(&T)", "增加明细列", "增加树明细的列");
  DeleteDetailButton = MakeButton(this, "删除明细(&I)", "删除明细列", "删除树明细的列");
  MainFrame = new QGroupBox("树的主表", this);
  DetailFrame = new QGroupBox("树的明细表", this);
  MainGrid = AddGrid(1, *MainFrame);
  DetailGrid = AddGrid(2, *DetailFrame);
  // Frames and grids are placed in the same window coordinates and overlap, so the frames go to
  // the back to keep them from covering the grids.
  MainFrame->lower();
  DetailFrame->lower();
  AddInputs({AddButton, DeleteButton, AddDetailButton, DeleteDetailButton});
  SetButtonTips("新建树", "创建", "创建新的树",
                Model().CreatedMode() == 1 ? "确认新建一个新的树" : QString());
  connect(AddButton, &QPushButton::clicked, this, [this] { Act([this] { Model().OnAddRow(1); }); });
  connect(DeleteButton, &QPushButton::clicked, this,
          [this] { Act([this] { Model().OnDeleteRow(1); }); });
  connect(AddDetailButton, &QPushButton::clicked, this,
          [this] { Act([this] { Model().OnAddRow(2); }); });
  connect(DeleteDetailButton, &QPushButton::clicked, this,
          [this] { Act([this] { Model().OnDeleteRow(2); }); });
  Show();
}

void CreateTreeTable::resizeEvent(QResizeEvent* event) {
  FieldDesignerView::resizeEvent(event);
  LayOutHeader({NewButton, AddButton, DeleteButton, AddDetailButton, DeleteDetailButton,
                AbandonButton, ConfirmButton});
  const QRect client = rect();
  MainFrame->setGeometry(client.adjusted(10, 85, -10, -280));
  MainGrid->setGeometry(BelowFrameTitle(*MainFrame, client.adjusted(15, 100, -15, -290)));
  const QRect main = MainGrid->geometry();
  // The detail grid takes its left and right edges from the main grid and the height that is left.
  // With a main grid ending at y 409 and a client bottom of 699, it runs from 439 to 684.
  DetailGrid->setGeometry(
      QRect(QPoint(main.left(), main.bottom() + 30), QPoint(main.right(), client.bottom() - 15)));
  // Derived from the grid just placed, so it must come after it; the extra 20 pixels on top leave
  // room for the frame title.
  DetailFrame->setGeometry(DetailGrid->geometry().adjusted(-5, -20, 5, 10));
}

}  // namespace koval::designer
