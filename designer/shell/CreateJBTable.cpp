#include "designer/shell/CreateJBTable.h"

#include <QGroupBox>

#include "client/shell/CTamselGrid.h"
#include "designer/shell/DesignState.h"
#include "server/base/ICreateTable.h"

namespace koval::designer {
namespace {

const DesignWindowRegistration kRegistration(DesignSlot::BasicTableDesigner, [](QWidget* parent) {
  return new CreateJBTable(parent);
});

}  // namespace

CreateJBTable::CreateJBTable(QWidget* parent) : FieldGridDesigner(parent, "基本表", "创   建(&C)") {
  AddButton = MakeButton(this, "增   加(&A)");
  DeleteButton = MakeButton(this, "删   除(&D)");
  FieldFrame = new QGroupBox("基本表", this);
  FieldGrid = new client::CTamselGrid(this);
  CellEdit = new client::CMyedit(this);
  TypeList = new client::CMycombobox(this);
  PositionList = new client::CMycombobox(this);
  FillTypeList(*TypeList);
  FillPositionList(*PositionList);
  for (QWidget* editor : std::initializer_list<QWidget*>{CellEdit, TypeList, PositionList})
    Editors->Add(editor);

  connect(AddButton, &QPushButton::clicked, this, &CreateJBTable::OnAddRow);
  connect(DeleteButton, &QPushButton::clicked, this, &CreateJBTable::OnDeleteRow);
  connect(FieldGrid, &QTableWidget::currentCellChanged, this, &CreateJBTable::OnFieldCellChanged);
  connect(FieldGrid, &QTableWidget::cellClicked, this, &CreateJBTable::OnFieldGridClick);
  OnInitDialog();
}

void CreateJBTable::OnInitDialog() {
  InitFieldGrids();
  FillModuleCombo();
  ActiveGrid = 0;
  LoadForModifyMode();
  SetButtonTips("新建一个基本表", "创建基本表", "创建新的基本表", "确认新建一个基本表");
  SetTip(AddButton, "增加列", "增加基本表的列");
  SetTip(DeleteButton, "删除列", "删除基本表的列");
  FinishInit();
  TypeList->setCurrentIndex(0);
  PositionList->setCurrentIndex(0);
}

void CreateJBTable::InitFieldGrids() {
  LayOutGrid(*FieldGrid, FieldColumns(), 1);
}

int CreateJBTable::FillModuleCombo() {
  return FillModules("创建中间层失败!") == ModuleGroups::Answer::Groups ? 1 : 0;
}

void CreateJBTable::LoadDefinition() {
  const std::optional<PackedGrid> head =
      LoadFieldRows(FieldGrid, CurTableID, &BasicRowFromGridHead);
  if (!head) return;
  if (head->Rows() > 0) {
    OldTableName = head->CellString(head->Rows() - 1, 10);
    NameEdit->setText(QString::fromStdString(OldTableName));
  }
  LoadModuleName(CurTableID);
}

void CreateJBTable::OnFieldGridClick() {
  ActiveGrid = 1;
  OnFieldCellChanged();
}

FlexGrid* CreateJBTable::GridOf(int activeGrid) const {
  return activeGrid == 1 ? FieldGrid : nullptr;
}

void CreateJBTable::OpenCellEditor(FlexGrid* grid) {
  if (EditingEnabled != 1 || grid->Row() < 1) return;
  OpenBasicFieldEditor(grid, CellEdit, TypeList, PositionList);
}

bool CreateJBTable::CommitFieldCell() {
  int row = 0, col = 0;
  if (!EditedCell(row, col)) return false;
  GridRow texts = RowTexts(*FieldGrid, row);
  if (col >= 2 && col <= 5 &&
      CommitPlain(texts, col, BasicFieldEditorText(col, CellEdit, TypeList, PositionList)))
    SetRowTexts(*FieldGrid, row, texts);
  return true;
}

bool CreateJBTable::CommitCell(QWidget*) {
  return CommitFieldCell();
}

std::vector<QWidget*> CreateJBTable::EditInputs() const {
  return {AddButton, DeleteButton, ConfirmButton, NameEdit, ModuleCombo, AbandonButton};
}

void CreateJBTable::EmptyForNew() {
  CellEdit->hide();
  NameEdit->clear();
  CellEdit->clear();
  TypeList->setCurrentIndex(-1);
  PositionList->setCurrentIndex(-1);
  CutToCaptionRow(*FieldGrid);
}

void CreateJBTable::EditingStopped(bool clearForm) {
  if (!clearForm) return;
  NameEdit->clear();
  CutToCaptionRow(*FieldGrid);
}

bool CreateJBTable::GridsComplete() {
  if (FieldGrid->Rows() <= 1) {
    Tell("请增加基本表列!");
    return false;
  }
  return LastRowComplete(*FieldGrid);
}

Variant CreateJBTable::SendDefinition(ICreateTable& creator, const std::string& name,
                                      const std::string& module) {
  return creator.CreateNewTable(name, BasicFieldText(DataRows(*FieldGrid)), 1,
                                FieldGrid->Rows() - 1, "", module);
}

std::vector<DefinitionRef> CreateJBTable::OldDefinitions(std::vector<DefinitionRef> named) const {
  if (named.size() > 1) named.erase(named.begin(), named.end() - 1);
  return named;
}

void CreateJBTable::resizeEvent(QResizeEvent* event) {
  FieldGridDesigner::resizeEvent(event);
  LayOutHeader({NewButton, AddButton, DeleteButton, AbandonButton, ConfirmButton});
  const QRect client = rect();
  FieldGrid->setGeometry(client.adjusted(15, 100, -15, -15));
  FieldFrame->setGeometry(client.adjusted(10, 80, -10, -10));
}

}  // namespace koval::designer
