/*
 * Shows the lines of a CostVoucherModel in a grid, edits them in place and passes the two commands
 * on to the model. DoModal fills the window through OnInitDialog before the event loop starts: the
 * model loads first, then the account set list and the rows are built from it. A click or a move
 * of the current cell opens the editor the model names for it, and a commit goes through EndEdit
 * into the model. Both commands commit the open editor first, so the model works on what was typed
 * last.
 */
#include "client/finance/CTurnVoucherDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "client/admin/AdminGrid.h"
#include "client/admin/WaitCursor.h"
#include "client/finance/DialogGround.h"
#include "client/finance/FinanceGridEditor.h"
#include "client/shell/CostVoucherDialog.h"
#include "client/widgets/CMycombobox.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ColumnAlignment.h"
#include "client/widgets/WindowEnd.h"

namespace koval::client {
namespace {

// The main view's cost commands run the dialog modally.
CostVoucherDialogRegistration CTurnVoucherDlgRegistration([](const CostVoucherRequest& request,
                                                             QWidget*) {
  CTurnVoucherDlg dialog(request.kind, request.title, request.amount);
  dialog.DoModal();
});

}  // namespace

CTurnVoucherDlg::CTurnVoucherDlg(int kind, const std::string& caption, const std::string& amount,
                                 QWidget* parent)
    : QDialog(parent),
      AccountSetBox(new CMycombobox(this)),
      Grid(new CTamselGrid(this)),
      SaveButton(new CXPButton(QStringLiteral("保存设置(&S)"), this)),
      TurnButton(new CXPButton(QStringLiteral("转凭证(&T)"), this)),
      model_(session_, kind, amount) {
  setWindowTitle(QString::fromStdString(caption));
  NameList(*Grid, windowTitle(), QStringLiteral("列表"));
  SetDialogGround(*this);
  // The column rule is the model's own HasEditor, which EditorAt applies too, so the two agree on
  // which columns take an editor.
  cells_ = std::make_unique<FinanceGridEditor>(
      *Grid, FinanceGridEditor::Window{
                 .commit = [this](const InPlaceEditor::Typed& typed) { return EndEdit(typed); },
                 .edited = CostVoucherModel::HasEditor,
                 .open = [this] { BeginEdit(); }});
  TextEdit = CellEditor().Edit();
  DirectionBox = CellEditor().Choice();
  auto* sets = new QFormLayout;
  sets->addRow(QStringLiteral("财务账套选择:"), AccountSetBox);
  NameFormFields(*sets);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SaveButton);
  buttons->addWidget(TurnButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sets);
  layout->addWidget(Grid);
  layout->addLayout(buttons);
  resize(700, 260);
  connect(AccountSetBox, &QComboBox::currentIndexChanged, this,
          [this](int index) { model_.SelectedAccountSet = index; });
  // Qt sends no currentCellChanged when the cell that is already current is clicked, so the click
  // is wired as well.
  connect(Grid, &QTableWidget::cellClicked, this, [this] { BeginEdit(); });
  connect(Grid, &QTableWidget::currentCellChanged, this, [this] { BeginEdit(); });
  connect(SaveButton, &QPushButton::clicked, this, &CTurnVoucherDlg::OnSaveSettings);
  connect(TurnButton, &QPushButton::clicked, this, &CTurnVoucherDlg::OnTurnVoucher);
}

// The controls are children, deleted by QWidget's destructor after model_ and cells_ are gone. A
// signal sent that late would run the handlers on destroyed members.
CTurnVoucherDlg::~CTurnVoucherDlg() {
  DisconnectControls(*this);
}

InPlaceEditor& CTurnVoucherDlg::CellEditor() {
  return cells_->Editor();
}

int CTurnVoucherDlg::DoModal() {
  OnInitDialog();
  return exec();
}

void CTurnVoucherDlg::OnInitDialog() {
  // The date and the amount get room to show whole in this client's font.
  const auto text = ColumnAlignment(ColumnShows::Text);
  const auto mark = ColumnAlignment(ColumnShows::Mark);
  SetUpGrid(*Grid, {{"制证日期", 95 * 15, mark},
                    {"摘要", 70 * 15, text},
                    {"科目编码", 70 * 15, text},
                    {"金额", 95 * 15, ColumnAlignment(ColumnShows::Figure)},
                    {"借贷", 50 * 15, mark},
                    {"用户", 60 * 15, text},
                    {"主管", 60 * 15, text}});
  cells_->FitListColumn(CostVoucherModel::kDirectionColumn, DirectionItems());
  WaitCursor cursor;
  model_.OnInitDialog();
  AccountSetBox->clear();
  for (const OldFinanceAccountSet& set : model_.AccountSets)
    AccountSetBox->addItem(QString::fromStdString(set.text));
  // Qt makes the first item added to an empty list current, and the handler then writes 0 into the
  // model. That agrees with the model, which has 0 when it found sets and -1 when it found none.
  AccountSetBox->setCurrentIndex(model_.SelectedAccountSet);
  ShowLines();
}

void CTurnVoucherDlg::ShowLines() {
  // The editor closes before the rows under it are removed.
  CellEditor().Show({});
  Grid->SetRows(1);
  for (const CostVoucherModel::Line& line : model_.Lines) {
    QStringList cells;
    for (const std::string& cell : line) cells << QString::fromStdString(cell);
    Grid->AddItem(cells.join('\t'));
  }
  SetRowHeights(*Grid);
  FitColumns(*Grid);
}

void CTurnVoucherDlg::OnSaveSettings() {
  if (!cells_->Commit()) return;
  model_.OnSaveSettings();
}

void CTurnVoucherDlg::OnTurnVoucher() {
  if (!cells_->Commit()) return;
  WaitCursor cursor;
  model_.OnTurnVoucher();
}

void CTurnVoucherDlg::BeginEdit() {
  CellEditor().Show(model_.EditorAt(Grid->Row(), Grid->Col()));
}

bool CTurnVoucherDlg::EndEdit(const InPlaceEditor::Typed& typed) {
  const client::CellEditor cell = CellEditor().Shown();
  const int line = cell.row - 1;
  // A direction list with nothing chosen leaves the cell as it was.
  if (cell.kind == client::CellEditor::Kind::Edit || typed.index >= 0)
    model_.SetCell(line, cell.col, typed.text.toStdString());
  CellEditor().Show({});
  if (line < 0 || line >= static_cast<int>(model_.Lines.size())) return true;
  // The text comes back from the model, not from the editor: SetCell trims what was typed and
  // keeps the old value when it refuses.
  Grid->SetTextMatrix(cell.row, cell.col, QString::fromStdString(model_.Lines[line][cell.col]));
  FitColumns(*Grid);
  return true;
}

void CTurnVoucherDlg::keyPressEvent(QKeyEvent* event) {
  // The grid's editor sees the key before QDialog, which would press the default button on Enter.
  if (cells_->TakeKey(*event)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace koval::client
