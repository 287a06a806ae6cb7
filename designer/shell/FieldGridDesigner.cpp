/*
 * Runs a table designer's window whose widgets themselves hold the definition: name, module and
 * field rows are read back from them when needed. OnNew starts an edit by enabling the inputs and
 * setting EditingEnabled and EditInProgress; OnAbandon and a completed Confirm end it through
 * StopEditing. A change of cell leads to OpenCellEditor, and the methods for basic fields, table
 * picks and field picks place the shared editors over the current cell; CommitCell takes over what
 * such an editor holds. Confirm checks the input, stores the definition through ICreateTable and,
 * for a modification, then deletes the old one through IDeleteTable.
 */
#include "designer/shell/FieldGridDesigner.h"

#include <QKeyEvent>
#include <QLabel>

#include "client/shell/DialogLook.h"
#include "client/shell/ServerObject.h"
#include "designer/shell/DesignState.h"
#include "platform/text/Trim.h"
#include "server/base/ICreateTable.h"
#include "server/base/IDeleteTable.h"
#include "server/base/IShowTable.h"

namespace koval::designer {
namespace {

using client::CreateServerObject;
using client::CreationFailure;

const QColor kBackground(240, 236, 240);

CreationFailure Failure(const char* text) {
  return CreationFailure::Text(text, ui::MessageIcon::Warning);
}

// Return and the keypad's Enter count as the same key. A key without a grid meaning gives nullopt,
// and keyPressEvent then leaves it to DesignWindow.
std::optional<GridKey> KeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return GridKey::Enter;
    case Qt::Key_End:
      return GridKey::End;
    case Qt::Key_Home:
      return GridKey::Home;
    case Qt::Key_Left:
      return GridKey::Left;
    case Qt::Key_Up:
      return GridKey::Up;
    case Qt::Key_Right:
      return GridKey::Right;
    case Qt::Key_Down:
      return GridKey::Down;
    default:
      return std::nullopt;
  }
}

}  // namespace

FieldGridDesigner::FieldGridDesigner(QWidget* parent, std::string_view noun,
                                     const QString& confirmCaption)
    : DesignWindow(parent), noun_(noun) {
  NewButton = MakeButton(this, "新   建(&N)");
  AbandonButton = MakeButton(this, "放   弃(&G)");
  ConfirmButton = MakeButton(this, confirmCaption);
  ConfirmNewButton = MakeButton(this, "确认新建(&E)");
  // Stays hidden until LoadForModifyMode shows it.
  ConfirmNewButton->hide();
  connect(NewButton, &QPushButton::clicked, this, &FieldGridDesigner::OnNew);
  connect(AbandonButton, &QPushButton::clicked, this, &FieldGridDesigner::OnAbandon);
  connect(ConfirmButton, &QPushButton::clicked, this, &FieldGridDesigner::OnConfirm);
  connect(ConfirmNewButton, &QPushButton::clicked, this, &FieldGridDesigner::OnConfirmNew);
  Editors = new InPlaceEditors(*this);
  Editors->commit = [this](QWidget* control) { return CommitCell(control); };
  NameEdit = new QLineEdit(this);
  ModuleCombo = new client::CMycombobox(this);
  ModuleCombo->setEditable(true);
  nameLabel_ = new QLabel("表名称:", this);
  moduleLabel_ = new QLabel("所属模块名称:", this);
  Paint();
}

FieldGridDesigner::~FieldGridDesigner() {
  // The editors may lose the focus while the window goes; nothing is committed then.
  Editors->commit = nullptr;
}

void FieldGridDesigner::Paint() {
  client::SetDialogBackground(*this, kBackground);
}

void FieldGridDesigner::SetEnabled(const std::vector<QWidget*>& widgets, bool enabled) {
  for (QWidget* widget : widgets) widget->setEnabled(enabled);
}

void FieldGridDesigner::LayOutHeader(const std::vector<QWidget*>& buttons) {
  constexpr int kWidth = 90, kHeight = 26, kGap = 8;
  int x = 10;
  for (QWidget* button : buttons) {
    button->setGeometry(x, 10, kWidth, kHeight);
    // Both confirm buttons get the same place, which works because LoadForModifyMode hides the one
    // when it shows the other. ConfirmNewButton is placed only if ConfirmButton is among the
    // buttons passed.
    if (button == ConfirmButton) ConfirmNewButton->setGeometry(button->geometry());
    x += kWidth + kGap;
  }
  nameLabel_->setGeometry(10, 50, 60, 24);
  NameEdit->setGeometry(75, 50, 200, 24);
  moduleLabel_->setGeometry(295, 50, 100, 24);
  ModuleCombo->setGeometry(400, 50, 200, 24);
}

// The position in this list is the column number used elsewhere: 2 to 5 in OpenBasicFieldEditor
// and BasicFieldEditorText are 字段名称, 字段属性, 宽度 and 位置. A column inserted before them would shift
// those numbers.
const std::vector<GridColumn>& FieldGridDesigner::FieldColumns() {
  using Align = FlexGrid::Align;
  static const std::vector<GridColumn> columns = {
      {" ", 300, Align::Left},           {"序号", 600, Align::Center},
      {"字段名称", 2100, Align::Center}, {"字段属性", 1500, Align::Center},
      {"宽度", 750, Align::Right},       {"位置", 1500, Align::Center}};
  return columns;
}

void FieldGridDesigner::FillTypeList(QComboBox& list) {
  list.clear();
  list.addItems({"字符型", "整数型", "浮点型", "日期型"});
}

void FieldGridDesigner::FillPositionList(QComboBox& list) {
  list.clear();
  list.addItems({"居左", "居中", "居右"});
}

// False means that the control is already open on the grid's current cell: it gets the focus back,
// and the caller must not fill it again, or what was typed so far would be lost. True means that
// the other editors are closed and the caller may fill and place this one.
bool FieldGridDesigner::BeginPlacing(QWidget* control, FlexGrid* grid) {
  if (Editors->IsOpenOn(control, grid, grid->Row(), grid->Col())) {
    control->setFocus();
    return false;
  }
  // The editor open elsewhere commits its cell before this one takes the focus.
  Editors->HideAll();
  return true;
}

// True says that the column has a basic editor, even when it was already open and nothing had to
// be done; false leaves the column to the caller.
bool FieldGridDesigner::OpenBasicFieldEditor(FlexGrid* grid, client::CMyedit* edit,
                                             QComboBox* types, QComboBox* positions) {
  const int row = grid->Row(), col = grid->Col();
  const QString cell = grid->TextMatrix(row, col);
  switch (col) {
    case 2:
    case 4:
      if (!BeginPlacing(edit, grid)) return true;
      edit->setMaxLength(200);
      edit->setText(cell);
      Editors->Place(edit, grid, row, col);
      // With the whole text selected, the first character typed replaces the old content.
      edit->selectAll();
      return true;
    case 3:
    case 5: {
      QComboBox* list = col == 3 ? types : positions;
      if (!BeginPlacing(list, grid)) return true;
      list->setCurrentIndex(FindPrefixFrom(*list, cell, 1));
      Editors->Place(list, grid, row, col);
      return true;
    }
    default:
      return false;
  }
}

// The counterpart of OpenBasicFieldEditor: the same column numbers choose the control to read, so
// the two switches have to change together. Any other column gives an empty text.
std::string FieldGridDesigner::BasicFieldEditorText(int col, const client::CMyedit* edit,
                                                    const QComboBox* types,
                                                    const QComboBox* positions) {
  switch (col) {
    case 2:
    case 4:
      return edit->text().toStdString();
    case 3:
      return types->currentText().toStdString();
    case 5:
      return positions->currentText().toStdString();
    default:
      return {};
  }
}

std::optional<PackedGrid> FieldGridDesigner::LoadFieldRows(FlexGrid* grid, int32_t tableId,
                                                           GridRow (*makeRow)(const PackedGrid&,
                                                                              int, int)) {
  // Painting is held back until the rows are in. There is no early return before it is switched on
  // again; adding one would leave the grid without redrawing.
  grid->SetRedraw(false);
  // The old rows go before the server is asked, so when the object cannot be made the grid is left
  // with its caption row alone and the answer is nullopt, rather than showing another table's
  // fields.
  CutToCaptionRow(*grid);
  std::optional<PackedGrid> head;
  if (auto shower =
          CreateServerObject<IShowTable>("billcore.ShowTable", Failure("创建中间层组件失败")))
    head = PackedGrid::FromVariant(shower->GridHead(tableId, 1));
  // makeRow gets the row of the answer, counted from 0, and the row's number, counted from 1: row
  // 0 of the answer becomes number 1, just below the caption.
  for (int r = 0; head && r < head->Rows(); ++r) AppendRow(*grid, makeRow(*head, r, r + 1));
  grid->SetRedraw(true);
  return head;
}

void FieldGridDesigner::OpenTablePick(FlexGrid* grid, QComboBox* pick, int32_t kind,
                                      bool markDetails, bool wholeText) {
  // An editor already open on this cell keeps its list, so the tables are not fetched again. When
  // filling fails further down, nothing is placed, and the editor that was open before stays
  // closed.
  if (!BeginPlacing(pick, grid)) return;
  WaitCursor wait;
  if (!FillTablePick(*pick, kind, markDetails)) return;
  const int row = grid->Row(), col = grid->Col();
  const QString cell = grid->TextMatrix(row, col);
  Editors->Place(pick, grid, row, col);
  pick->setCurrentIndex(wholeText ? FindExact(*pick, cell) : FindPrefixFrom(*pick, cell, 0));
}

void FieldGridDesigner::OpenFieldPick(FlexGrid* grid, QComboBox* pick, int idColumn,
                                      int tableColumn, bool wholeText) {
  const int row = grid->Row(), col = grid->Col();
  const QString table = grid->TextMatrix(row, idColumn);
  // An empty id and -1 both count as no table chosen in this row. The implementer is then taken to
  // the table column, where the choice has to be made first.
  if (table.isEmpty() || table == "-1") {
    Editors->HideAll();
    Tell("请先选择表!");
    MoveTo(grid, row, tableColumn);
    return;
  }
  if (!BeginPlacing(pick, grid)) return;
  WaitCursor wait;
  // The list is filled at each new opening because it depends on the table that this row names;
  // entries left from another row would belong to a different table.
  if (!FillFieldPick(*pick, text::LeadingInt(table.toStdString()))) return;
  const QString cell = grid->TextMatrix(row, col);
  Editors->Place(pick, grid, row, col);
  pick->setCurrentIndex(wholeText ? FindExact(*pick, cell) : FindPrefixFrom(*pick, cell, 0));
}

void FieldGridDesigner::LoadModuleName(int32_t tableId) {
  auto creator =
      CreateServerObject<ICreateTable>("billcore.CreateTable", Failure("创建中间层组件失败"));
  // Without the object the module text stays as it was, whereas an answer that is not a string
  // empties it.
  if (!creator) return;
  const Variant module = creator->GetExternName(tableId);
  const std::string text = module.isString() ? module.str() : std::string();
  // Trimmed here because Confirm later sends the combo's text just as it stands.
  ModuleCombo->setEditText(QString::fromStdString(std::string(text::Trim(text))));
}

ModuleGroups::Answer FieldGridDesigner::FillModules(std::string_view failureText) {
  const ModuleGroups groups = ReadModuleGroups(failureText);
  FillCombo(*ModuleCombo, groups.names);
  if (ModuleCombo->count() > 0) ModuleCombo->setCurrentIndex(0);
  return groups.answer;
}

void FieldGridDesigner::OnCellChanged(FlexGrid* grid) {
  MarkCurrentRow(*grid);
  OpenCellEditor(grid);
}

// A move to another cell relies on the grid's change of cell reaching OnCellChanged, which opens
// the editor. When the cell is already the current one there is no change to report, so the editor
// is opened directly.
void FieldGridDesigner::MoveTo(FlexGrid* grid, int row, int col) {
  if (grid->Row() == row && grid->Col() == col)
    OpenCellEditor(grid);
  else
    grid->SetCurrent(row, col);
}

bool FieldGridDesigner::LastRowComplete(FlexGrid& grid) {
  const int last = grid.Rows() - 1;
  // Row 0 is the caption, so a last row of 0 means there are no fields yet and nothing to check.
  if (last < 1) return true;
  const std::optional<RequiredGap> gap = FirstEmptyRequired(RowTexts(grid, last));
  if (!gap) return true;
  Tell(gap->text);
  MoveTo(&grid, last, gap->column);
  return false;
}

void FieldGridDesigner::AddFieldRow(FlexGrid* grid) {
  if (EditingEnabled != 1) return;
  if (!LastRowComplete(*grid)) return;
  // The editor closes before the grid gets its new row.
  Editors->HideAll();
  AppendFieldRow(*grid);
}

void FieldGridDesigner::DeleteFieldRow(FlexGrid* grid) {
  // A single row is the caption, which must stay.
  if (grid->Rows() <= 1) return;
  if (!Ask("您是否决定删除?")) return;
  // The editor has to give up its cell while the row still exists; afterwards its row number would
  // point at the row that moved up.
  Editors->HideAll();
  RemoveCurrentRow(*grid);
}

// Tells whether the editors' cell is still a data cell. The caption row, column 0 and a row past
// the end are refused: in a grid of 3 rows, an editor remembered on row 3 gives false. Both
// outputs are set in either case, so they may be used only after true.
bool FieldGridDesigner::EditedCell(int& row, int& col) const {
  const FlexGrid* grid = Editors->grid();
  row = Editors->row();
  col = Editors->col();
  return grid && row > 0 && col > 0 && grid->Rows() > 1 && row < grid->Rows();
}

void FieldGridDesigner::LoadForModifyMode() {
  if (DesignMode != 1) return;
  LoadDefinition();
  ConfirmButton->setText("确认修改(&O)");
  ConfirmButton->hide();
  ConfirmNewButton->show();
}

void FieldGridDesigner::SetButtonTips(const QString& newTip, const QString& createTitle,
                                      const QString& createTip, const QString& confirmNewTip) {
  const bool modify = DesignMode == 1;
  const QString noun = QString::fromStdString(noun_);
  SetTip(NewButton, "新建", newTip);
  SetTip(ConfirmButton, modify ? "确认修改" : createTitle, modify ? "确认修改" + noun : createTip);
  SetTip(AbandonButton, "放弃", (modify ? "放弃修改" : "放弃创建") + noun);
  SetTip(ConfirmNewButton, "确认新建", confirmNewTip);
}

// The window starts idle, with its inputs off until OnNew. Modify mode leaves the module
// untouched, since choosing the first entry would replace the loaded definition's module.
void FieldGridDesigner::FinishInit() {
  const bool modify = DesignMode == 1;
  SetEnabled(EditInputs(), false);
  if (modify) ConfirmNewButton->setEnabled(false);
  if (!modify && ModuleCombo->count() > 0) ModuleCombo->setCurrentIndex(0);
}

void FieldGridDesigner::OnNew() {
  SetMainTitle(StateTitle(noun_, DesignMode == 1));
  SetEnabled(EditInputs(), true);
  NewButton->setEnabled(false);
  // A modification starts from the rows already loaded, so only create mode empties the form.
  if (DesignMode == 1)
    ConfirmNewButton->setEnabled(true);
  else
    EmptyForNew();
  EditInProgress = 1;
  EditingEnabled = 1;
}

// Resets neither EditInProgress, EditingEnabled nor the title: OnAbandon and Confirm do so right
// after the call, and a new caller must too. The editors close before EditingStopped, so an open
// cell is not committed into a form already cleared.
void FieldGridDesigner::StopEditing(bool clearForm, bool confirmNewToo) {
  SetEnabled(EditInputs(), false);
  if (confirmNewToo) ConfirmNewButton->setEnabled(false);
  NewButton->setEnabled(true);
  Editors->HideAll();
  EditingStopped(clearForm);
}

void FieldGridDesigner::OnAbandon() {
  if (!Ask(AbandonQuestion(noun_, DesignMode == 1))) return;
  StopEditing(DesignMode != 1, DesignMode == 1);
  EditInProgress = 0;
  EditingEnabled = 0;
  SetMainTitle(kIdleTitle);
}

// Kinds 3 and 5 are dropped so that Confirm does not delete them on their own: definitions of
// kinds 2 and 3 come back as kind 2 alone. The list is taken by value, so the caller's stays
// whole.
std::vector<DefinitionRef> FieldGridDesigner::OldDefinitions(
    std::vector<DefinitionRef> named) const {
  // A tree or a bill takes its detail table with it.
  std::erase_if(named, [](const DefinitionRef& ref) { return ref.kind == 3 || ref.kind == 5; });
  return named;
}

// With asNew set, modify mode follows the rules of a creation: the name must be unused and nothing
// is deleted. Each early return leaves the edit running with the form as it is, so the implementer
// can correct it and confirm again.
void FieldGridDesigner::Confirm(bool asNew) {
  const bool modify = DesignMode == 1 && !asNew;
  const std::string name = NameEdit->text().toStdString();
  if (name.empty()) {
    Tell("表名称不能为空!");
    NameEdit->setFocus();
    return;
  }
  const std::optional<bool> inUse = NameInUse(name);
  // No answer means it is unknown whether the name is taken, so nothing is sent.
  if (!inUse) return;
  // A name in use passes only when it is the one being replaced. With OldTableName "A", a
  // modification may keep "A", but a stored "B" is refused, and so is "A" itself when asNew is
  // set.
  if (*inUse && !(modify && name == OldTableName)) {
    Tell("表名称已经存在,请重新输入!");
    NameEdit->setFocus();
    return;
  }
  const std::string module = ModuleCombo->currentText().toStdString();
  if (module.empty()) {
    Tell("模块名称不能为空!");
    ModuleCombo->setFocus();
    return;
  }
  if (!GridsComplete()) return;

  bool replaced = true;
  {
    // The block ends before the success message, so the wait cursor is gone by then.
    WaitCursor wait;
    // Every object is made before anything is stored, and the old definition goes only once the
    // new one is stored: a failure on the way leaves the stored definition as it was.
    std::vector<DefinitionRef> old;
    com::Ref<IDeleteTable> deleter;
    if (modify) {
      // The old definitions are looked up by OldTableName, since the form's name may have been
      // changed, and before the new one is stored. A later lookup under an unchanged name would
      // find the new definition too, and the loop below would delete it.
      const auto named = DefinitionsNamed(OldTableName, "创建中间层组件失败!");
      if (!named) return;
      old = OldDefinitions(*named);
      deleter =
          CreateServerObject<IDeleteTable>("billcore.DeleteTable", Failure("创建中间层组件失败"));
      if (!deleter) return;
    }
    auto creator =
        CreateServerObject<ICreateTable>("billcore.CreateTable", Failure("创建中间层组件失败"));
    if (!creator) return;
    // A definition the server could not store has been told by the server; the edit goes on.
    if (!Done(SendDefinition(*creator, name, module))) return;
    for (const DefinitionRef& ref : old)
      replaced = Done(deleter->DelTable(ref.id, ref.kind, ref.name)) && replaced;
  }
  if (replaced) Tell(SuccessText(noun_, modify));

  // Refilling the list can choose another entry, so the text is kept and chosen again afterwards.
  const QString kept = ModuleCombo->currentText();
  FillModuleCombo();
  SelectModuleAgain(*ModuleCombo, kept, ModuleChosenByWholeText());
  // Only a plain creation clears the form; a modification, or a definition stored as new, leaves
  // its rows in view. The edit ends even if a deletion failed, because the new definition is
  // already stored.
  StopEditing(DesignMode != 1 && !asNew, DesignMode == 1 || asNew);
  EditInProgress = 0;
  EditingEnabled = 0;
  RefreshDefinitionTrees();
  SetMainTitle(kIdleTitle);
}

void FieldGridDesigner::OnEnterKey() {
  OnKeyDown(GridKey::Enter);
}

void FieldGridDesigner::OnKeyDown(GridKey key) {
  FlexGrid* grid = GridOf(ActiveGrid);
  if (!grid) return;
  // Taking the focus from an open editor lets it commit its cell before the move.
  grid->setFocus();
  // NavigateKey only works out the move; the switch carries it out. Stay opens the editor again
  // because the grid has just taken the focus.
  const KeyMove move =
      NavigateKey(key, grid->Row(), grid->Col(), grid->Rows(), grid->Cols(), KeysOf(ActiveGrid));
  switch (move.kind) {
    case KeyMove::Kind::Stay:
      OpenCellEditor(grid);
      break;
    case KeyMove::Kind::Move:
      MoveTo(grid, move.row, move.col);
      break;
    case KeyMove::Kind::AppendRow:
      AddRowTo(grid);
      break;
  }
}

void FieldGridDesigner::keyPressEvent(QKeyEvent* event) {
  if (std::optional<GridKey> key = KeyOf(event->key())) {
    if (*key == GridKey::Enter)
      OnEnterKey();
    else
      OnKeyDown(*key);
    // An accepted key is not passed on by Qt to the parent widget.
    event->accept();
    return;
  }
  DesignWindow::keyPressEvent(event);
}

}  // namespace koval::designer
