#include "designer/shell/CreateTreeTable.h"

#include <QGroupBox>
#include <QScrollBar>

#include "client/shell/CTamselGrid.h"
#include "designer/shell/DesignState.h"
#include "platform/text/Trim.h"
#include "server/base/ICreateTable.h"

namespace koval::designer {
namespace {

const DesignWindowRegistration kRegistration(DesignSlot::TreeDesigner, [](QWidget* parent) {
  return new CreateTreeTable(parent);
});

// The detail grid: the basic field columns, the lookup's names and ids, the tree-show flag.
const std::vector<GridColumn>& DetailColumns() {
  using Align = FlexGrid::Align;
  static const std::vector<GridColumn> columns = [] {
    std::vector<GridColumn> all = FieldGridDesigner::FieldColumns();
    all.insert(all.end(), {{"数据来源表名", 1500, Align::Left},
                           {"列称", 1500, Align::Left},
                           {"t_id", 0, Align::Left},
                           {"l_id", 0, Align::Left},
                           {"树显示列", 900, Align::Center}});
    return all;
  }();
  return columns;
}

}  // namespace

CreateTreeTable::CreateTreeTable(QWidget* parent) : FieldGridDesigner(parent, "树", "创   建(&C)") {
  AddButton = MakeButton(this, "增   加(&A)");
  DeleteButton = MakeButton(this, "删   除(&D)");
  AddDetailButton = MakeButton(this, "增加明细(&T)");
  DeleteDetailButton = MakeButton(this, "删除明细(&I)");
  MainFrame = new QGroupBox("树的主表", this);
  DetailFrame = new QGroupBox("树的明细表", this);
  MainGrid = new client::CTamselGrid(this);
  DetailGrid = new client::CTamselGrid(this);
  MainEdit = new client::CMyedit(this);
  MainTypeList = new client::CMycombobox(this);
  MainPositionList = new client::CMycombobox(this);
  DetailEdit = new client::CMyedit(this);
  DetailTypeList = new client::CMycombobox(this);
  DetailPositionList = new client::CMycombobox(this);
  PickList = new client::CMycombobox(this);
  FillTypeList(*MainTypeList);
  FillPositionList(*MainPositionList);
  FillTypeList(*DetailTypeList);
  FillPositionList(*DetailPositionList);
  for (QWidget* editor :
       std::initializer_list<QWidget*>{MainEdit, MainTypeList, MainPositionList, DetailEdit,
                                       DetailTypeList, DetailPositionList, PickList})
    Editors->Add(editor);

  connect(AddButton, &QPushButton::clicked, this, &CreateTreeTable::OnAddRow);
  connect(DeleteButton, &QPushButton::clicked, this, &CreateTreeTable::OnDeleteRow);
  connect(AddDetailButton, &QPushButton::clicked, this, &CreateTreeTable::OnAddDetailRow);
  connect(DeleteDetailButton, &QPushButton::clicked, this, &CreateTreeTable::OnDeleteDetailRow);
  connect(MainGrid, &QTableWidget::currentCellChanged, this, &CreateTreeTable::OnMainCellChanged);
  connect(MainGrid, &QTableWidget::cellClicked, this, &CreateTreeTable::OnMainGridClick);
  connect(DetailGrid, &QTableWidget::currentCellChanged, this,
          &CreateTreeTable::OnDetailCellChanged);
  connect(DetailGrid, &QTableWidget::cellClicked, this, &CreateTreeTable::OnDetailGridClick);
  for (FlexGrid* grid : {MainGrid, DetailGrid})
    for (QScrollBar* bar : {grid->verticalScrollBar(), grid->horizontalScrollBar()})
      connect(bar, &QScrollBar::valueChanged, this, &CreateTreeTable::OnGridScroll);
  OnInitDialog();
}

void CreateTreeTable::OnInitDialog() {
  InitFieldGrids();
  FillModuleCombo();
  ActiveGrid = 0;
  LoadForModifyMode();
  SetButtonTips("新建树", "创建", "创建新的树", "确认新建一个新的树");
  SetTip(AddButton, "增加列", "增加树的主表列");
  SetTip(DeleteButton, "删除列", "删除树的主表列");
  SetTip(AddDetailButton, "增加明细列", "增加树明细的列");
  SetTip(DeleteDetailButton, "删除明细列", "删除树明细的列");
  FinishInit();
  for (QComboBox* list : {MainTypeList, MainPositionList, DetailTypeList, DetailPositionList})
    list->setCurrentIndex(-1);
}

std::vector<QWidget*> CreateTreeTable::EditInputs() const {
  return {AddButton,          DeleteButton,  ConfirmButton, AddDetailButton,
          DeleteDetailButton, AbandonButton, NameEdit,      ModuleCombo};
}

void CreateTreeTable::InitFieldGrids() {
  LayOutGrid(*MainGrid, FieldColumns(), 1);
  LayOutGrid(*DetailGrid, DetailColumns(), 1);
}

int CreateTreeTable::FillModuleCombo() {
  return FillModules("创建中间层组件失败") == ModuleGroups::Answer::Groups ? 1 : 0;
}

void CreateTreeTable::LoadDefinition() {
  const std::optional<PackedGrid> head = LoadFieldRows(MainGrid, CurTableID, &BasicRowFromGridHead);
  if (!head) return;
  if (head->Rows() > 0) {
    const int last = head->Rows() - 1;
    OldTableName = head->CellString(last, 10);
    NameEdit->setText(QString::fromStdString(OldTableName));
    LoadedKind = text::LeadingInt(head->Cell(last, 2));
  }
  LoadModuleName(CurTableID);
  LoadDetail();
}

void CreateTreeTable::LoadDetail() {
  if (LoadedKind != 2) {
    CutToCaptionRow(*DetailGrid);
    return;
  }
  const std::optional<PackedGrid> head =
      LoadFieldRows(DetailGrid, CurTableID + 1, &TreeDetailRowFromGridHead);
  for (int r = 0; head && r < head->Rows(); ++r) LoadedKind = text::LeadingInt(head->Cell(r, 2));
}

void CreateTreeTable::OnMainGridClick() {
  ActiveGrid = 1;
  OnMainCellChanged();
}

void CreateTreeTable::OnDetailGridClick() {
  ActiveGrid = 2;
  const int row = DetailGrid->Row();
  if (row > 0 && DetailGrid->Col() == 10)
    DetailGrid->SetTextMatrix(
        row, 10, QString::fromStdString(ToggleTick(DetailGrid->TextMatrix(row, 10).toStdString())));
}

FlexGrid* CreateTreeTable::GridOf(int activeGrid) const {
  if (activeGrid == 1) return MainGrid;
  if (activeGrid == 2) return DetailGrid;
  return nullptr;
}

KeyRules CreateTreeTable::KeysOf(int activeGrid) const {
  // Enter on 列称 goes over t_id and l_id to 树显示列.
  return activeGrid == 2 ? KeyRules{.enterSkipsFrom = 7} : KeyRules{};
}

void CreateTreeTable::OpenCellEditor(FlexGrid* grid) {
  if (grid == DetailGrid) return OpenDetailCellEditor();
  if (EditingEnabled != 1 || grid->Row() < 1) {
    Editors->HideAll();
    return;
  }
  OpenBasicFieldEditor(grid, MainEdit, MainTypeList, MainPositionList);
}

void CreateTreeTable::OpenDetailCellEditor() {
  if (EditingEnabled != 1 || DetailGrid->Row() < 1) {
    Editors->HideAll();
    return;
  }
  if (OpenBasicFieldEditor(DetailGrid, DetailEdit, DetailTypeList, DetailPositionList)) return;
  switch (DetailGrid->Col()) {
    case 6:
      OpenTablePick(DetailGrid, PickList, 2, false, false);
      break;
    case 7:
      OpenFieldPick(DetailGrid, PickList, 8, 6, false);
      break;
    default:
      Editors->HideAll();
      break;
  }
}

bool CreateTreeTable::CommitMainCell() {
  int row = 0, col = 0;
  if (Editors->grid() != MainGrid || !EditedCell(row, col)) return false;
  GridRow texts = RowTexts(*MainGrid, row);
  if (col >= 2 && col <= 5 &&
      CommitPlain(texts, col, BasicFieldEditorText(col, MainEdit, MainTypeList, MainPositionList)))
    SetRowTexts(*MainGrid, row, texts);
  return true;
}

bool CreateTreeTable::CommitDetailCell() {
  int row = 0, col = 0;
  if (Editors->grid() != DetailGrid || !EditedCell(row, col)) return false;
  GridRow texts = RowTexts(*DetailGrid, row);
  bool changed = false;
  if (col >= 2 && col <= 5)
    changed = CommitTreeDetail(
        texts, col, BasicFieldEditorText(col, DetailEdit, DetailTypeList, DetailPositionList), -1);
  else if (col == 6 || col == 7)
    changed = CommitTreeDetail(texts, col, PickList->currentText().toStdString(),
                               SelectedItemData(*PickList));
  if (changed) SetRowTexts(*DetailGrid, row, texts);
  return true;
}

bool CreateTreeTable::CommitCell(QWidget* control) {
  const bool detail = control == DetailEdit || control == DetailTypeList ||
                      control == DetailPositionList || control == PickList;
  return detail ? CommitDetailCell() : CommitMainCell();
}

void CreateTreeTable::EmptyForNew() {
  for (client::CMyedit* edit : {MainEdit, DetailEdit}) {
    edit->hide();
    edit->clear();
  }
  NameEdit->clear();
  for (QComboBox* list :
       {PickList, MainTypeList, MainPositionList, DetailTypeList, DetailPositionList})
    list->setCurrentIndex(-1);
  if (ModuleCombo->count() > 0) ModuleCombo->setCurrentIndex(0);
  CutToCaptionRow(*MainGrid);
  CutToCaptionRow(*DetailGrid);
}

void CreateTreeTable::EditingStopped(bool clearForm) {
  if (!clearForm) return;
  NameEdit->clear();
  CutToCaptionRow(*MainGrid);
  CutToCaptionRow(*DetailGrid);
}

bool CreateTreeTable::GridsComplete() {
  if (MainGrid->Rows() <= 1) {
    Tell("请增加基本表列!");
    return false;
  }
  return LastRowComplete(*MainGrid) && LastRowComplete(*DetailGrid);
}

Variant CreateTreeTable::SendDefinition(ICreateTable& creator, const std::string& name,
                                        const std::string& module) {
  const bool withDetail = DetailGrid->Rows() > 1;
  return creator.CreateNewTable(name, BasicFieldText(DataRows(*MainGrid)), withDetail ? 2 : 7,
                                MainGrid->Rows() - 1,
                                withDetail ? TreeFieldText(DataRows(*DetailGrid)) : "", module);
}

void CreateTreeTable::resizeEvent(QResizeEvent* event) {
  FieldGridDesigner::resizeEvent(event);
  LayOutHeader({NewButton, AddButton, DeleteButton, AddDetailButton, DeleteDetailButton,
                AbandonButton, ConfirmButton});
  const QRect client = rect();
  MainGrid->setGeometry(client.adjusted(15, 100, -15, -290));
  const QRect main = MainGrid->geometry();
  DetailGrid->setGeometry(
      QRect(QPoint(main.left(), main.bottom() + 30), QPoint(main.right(), client.bottom() - 15)));
  MainFrame->setGeometry(client.adjusted(10, 85, -10, -280));
  DetailFrame->setGeometry(DetailGrid->geometry().adjusted(-5, -20, 5, 10));
}

}  // namespace koval::designer
