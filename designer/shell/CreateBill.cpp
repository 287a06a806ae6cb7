#include "designer/shell/CreateBill.h"

#include <QGroupBox>
#include <QScrollBar>

#include "client/shell/CTamselGrid.h"
#include "client/shell/ServerObject.h"
#include "designer/shell/CFormsmithApp.h"
#include "designer/shell/DesignState.h"
#include "server/base/ICreateTable.h"
#include "server/base/IShowTitle.h"

namespace koval::designer {
namespace {

const DesignWindowRegistration kRegistration(DesignSlot::BillDesigner, [](QWidget* parent) {
  return new CreateBill(parent);
});

}  // namespace

CreateBill::CreateBill(QWidget* parent) : FieldGridDesigner(parent, "单据", "创建单据(&C)") {
  AddButton = MakeButton(this, "增加明细(&A)");
  DeleteButton = MakeButton(this, "删除明细(&D)");
  FormulaButton = MakeButton(this, "单据计算列");
  FormulaButton->hide();
  HeadFrame = new QGroupBox("单据的头和尾", this);
  DetailFrame = new QGroupBox("单据的内容", this);
  HeadGrid = new client::CTamselGrid(this);
  DetailGrid = new client::CTamselGrid(this);
  HeadEdit = new client::CMyedit(this);
  ControlList = new client::CMycombobox(this);
  ControlList->addItems({"编辑框", "日期", "数字", "组合框"});
  HeadPick = new client::CMycombobox(this);
  DetailEdit = new client::CMyedit(this);
  DetailTypeList = new client::CMycombobox(this);
  DetailPositionList = new client::CMycombobox(this);
  DetailPick = new client::CMycombobox(this);
  SpareTypeList = new client::CMycombobox(this);
  FillTypeList(*DetailTypeList);
  FillPositionList(*DetailPositionList);
  FillTypeList(*SpareTypeList);
  for (QWidget* editor :
       std::initializer_list<QWidget*>{HeadEdit, ControlList, HeadPick, DetailEdit, DetailTypeList,
                                       DetailPositionList, DetailPick, SpareTypeList})
    Editors->Add(editor);
  ConnectSignals();
  OnInitDialog();
}

void CreateBill::ConnectSignals() {
  connect(AddButton, &QPushButton::clicked, this, &CreateBill::OnAddRow);
  connect(DeleteButton, &QPushButton::clicked, this, &CreateBill::OnDeleteRow);
  connect(FormulaButton, &QPushButton::clicked, this, &CreateBill::EditFormula);
  connect(HeadGrid, &QTableWidget::currentCellChanged, this, &CreateBill::OnHeadCellChanged);
  connect(HeadGrid, &QTableWidget::cellClicked, this, &CreateBill::OnHeadClick);
  connect(DetailGrid, &QTableWidget::currentCellChanged, this, &CreateBill::OnDetailCellChanged);
  connect(DetailGrid, &QTableWidget::cellClicked, this, &CreateBill::ToggleFlag);
  connect(DetailGrid, &QTableWidget::cellDoubleClicked, this, &CreateBill::OnDetailDblClick);
  for (FlexGrid* grid : {HeadGrid, DetailGrid})
    for (QScrollBar* bar : {grid->verticalScrollBar(), grid->horizontalScrollBar()})
      connect(bar, &QScrollBar::valueChanged, this, [this] { Editors->HideAll(); });
}

void CreateBill::OnInitDialog() {
  ActiveGrid = 1;
  InitHeadGrid();
  InitDetailGrid();
  // Without a logged-in client there is nothing to design against.
  if (FillModuleCombo() == 0) theApp.EndProcess(0);
  LoadForModifyMode();
  SetButtonTips("新建单据", "创建单据", "创建新的单据", "确认新建一个新的单据");
  SetTip(AddButton, "增加明细", "增加单据的列");
  SetTip(DeleteButton, "删除明细", "删除单据的列");
  FinishInit();
}

std::vector<QWidget*> CreateBill::EditInputs() const {
  return {ConfirmButton, AddButton, DeleteButton, AbandonButton, NameEdit, ModuleCombo};
}

int CreateBill::FillModuleCombo() {
  ModuleCombo->clear();
  auto titles = client::CreateServerObject<IShowTitle>("billcore.ShowTitle",
                                                       client::CreationFailure::Silent());
  const Variant answer = titles ? titles->Title() : Variant();
  if (!titles || answer.isEmpty()) {
    // The waiting program goes before the message.
    theApp.EndSplash();
    Tell(titles ? "请先登录Koval运行平台" : "创建中间层失败!");
    return 0;
  }
  if (auto grid = PackedGrid::FromVariant(answer))
    for (int r = 0; r < grid->Rows(); ++r)
      ModuleCombo->addItem(QString::fromStdString(grid->CellString(r, 0)));
  ModuleCombo->setCurrentIndex(ModuleCombo->count() > 0 ? 0 : -1);
  return 1;
}

void CreateBill::EmptyForNew() {
  for (client::CMyedit* edit : {HeadEdit, DetailEdit}) {
    edit->clear();
    edit->hide();
  }
  NameEdit->clear();
  for (QComboBox* list : {HeadPick, ControlList, DetailTypeList, DetailPositionList, SpareTypeList})
    list->setCurrentIndex(-1);
  DetailPick->hide();
  InitHeadGrid();
  CutToCaptionRow(*DetailGrid);
}

void CreateBill::EditingStopped(bool clearForm) {
  HeadPick->setCurrentIndex(-1);
  if (!clearForm) return;
  CutToCaptionRow(*DetailGrid);
  NameEdit->clear();
  InitHeadGrid();
}

bool CreateBill::GridsComplete() {
  if (DetailGrid->Rows() <= 1) {
    Tell("请增加明细!");
    return false;
  }
  return LastRowComplete(*DetailGrid);
}

Variant CreateBill::SendDefinition(ICreateTable& creator, const std::string& name,
                                   const std::string& module) {
  return creator.CreateNewBill(name, BillHeadText(DataRows(*HeadGrid)), 4, DetailGrid->Rows() - 1,
                               BillDetailText(DataRows(*DetailGrid)), module, "", "");
}

void CreateBill::resizeEvent(QResizeEvent* event) {
  FieldGridDesigner::resizeEvent(event);
  LayOutHeader({NewButton, AddButton, DeleteButton, AbandonButton, ConfirmButton});
  const QRect client = rect();
  HeadGrid->setGeometry(client.adjusted(15, 105, -15, -288));
  const QRect head = HeadGrid->geometry();
  DetailGrid->setGeometry(
      QRect(QPoint(head.left(), head.bottom() + 30), QPoint(head.right(), client.bottom() - 15)));
  HeadFrame->setGeometry(client.adjusted(10, 85, -10, -278));
  DetailFrame->setGeometry(DetailGrid->geometry().adjusted(-5, -20, 5, 10));
}

}  // namespace koval::designer
