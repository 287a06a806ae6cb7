/*
 * Builds the bill designer's buttons, frames and two grids, and lays them out on each resize. Row
 * buttons change the model through Act, and the formula dialog passes its field list to the model
 * when accepted. Grid numbers 1 (head) and 2 (body) given to AddGrid are the ones the model's row
 * calls use.
 */
#include "designer/shell/CreateBill.h"

#include <QGroupBox>

#include "designer/shell/CFormsmithApp.h"
#include "designer/shell/DesignLook.h"
#include "designer/shell/FormulaDlg.h"

namespace koval::designer {
namespace {

const DesignWindowRegistration kCreateBillRegistration(DesignSlot::BillDesigner,
                                                       [](QWidget* parent) {
                                                         return new CreateBill(parent);
                                                       });

}  // namespace

CreateBill::CreateBill(QWidget* parent)
    : FieldDesignerView(parent, std::make_unique<CreateBillModel>([] { theApp.EndSplash(); })) {
  // Without a logged-in client there is nothing to design against; the user has been told.
  if (!Model().ClientLoggedIn()) theApp.EndProcess(kFailedStartExitCode);
  AddButton = MakeButton(this, "增加明细(&A)", "增加明细", "增加单据的列");
  DeleteButton = MakeButton(this, "删除明细(&D)", "删除明细", "删除单据的列");
  FormulaButton = MakeButton(this, "单据计算列");
  FormulaButton->hide();
  HeadFrame = new QGroupBox("单据的头和尾", this);
  DetailFrame = new QGroupBox("单据的内容", this);
  HeadGrid = AddGrid(1, *HeadFrame);
  DetailGrid = AddGrid(2, *DetailFrame);
  // The frames overlap the grids' area, so they go to the bottom of the stacking order and cannot
  // cover them.
  HeadFrame->lower();
  DetailFrame->lower();
  AddInputs({AddButton, DeleteButton});
  SetButtonTips("新建单据", "创建单据", "创建新的单据",
                Model().CreatedMode() == 1 ? "确认新建一个新的单据" : QString());
  connect(AddButton, &QPushButton::clicked, this, [this] { Act([this] { Model().OnAddRow(2); }); });
  connect(DeleteButton, &QPushButton::clicked, this,
          [this] { Act([this] { Model().OnDeleteRow(2); }); });
  connect(FormulaButton, &QPushButton::clicked, this, &CreateBill::EditFormula);
  connect(DetailGrid, &QTableWidget::cellDoubleClicked, this, &CreateBill::OnDetailDblClick);
  Show();
}

void CreateBill::OnDetailDblClick() {
  if (Model().WantsFormulaEditor()) EditFormula();
}

void CreateBill::EditFormula() {
  // An edit still open in a cell is committed first, so that the field list is taken from the
  // model after it.
  CommitOpenEditor();
  FormulaDlg formula(this, BillFormulaKeypad());
  formula.FieldList = Model().FormulaFieldList();
  formula.Check = &BillFormulaComputable;
  if (formula.exec() == QDialog::Accepted) Model().SetFormula(formula.FieldList);
  // Runs after a cancel as well, since the commit above may already have changed the model.
  Show();
}

void CreateBill::resizeEvent(QResizeEvent* event) {
  FieldDesignerView::resizeEvent(event);
  LayOutHeader({NewButton, AddButton, DeleteButton, AbandonButton, ConfirmButton});
  const QRect client = rect();
  // For a client height of 700, the head grid runs from y 105 to 411 and the body grid from 441 to
  // 684. The head frame then ends at 421, where the body frame starts.
  HeadGrid->setGeometry(client.adjusted(15, 105, -15, -288));
  const QRect head = HeadGrid->geometry();
  DetailGrid->setGeometry(
      QRect(QPoint(head.left(), head.bottom() + 30), QPoint(head.right(), client.bottom() - 15)));
  HeadFrame->setGeometry(client.adjusted(10, 85, -10, -278));
  DetailFrame->setGeometry(DetailGrid->geometry().adjusted(-5, -20, 5, 10));
}

}  // namespace koval::designer
