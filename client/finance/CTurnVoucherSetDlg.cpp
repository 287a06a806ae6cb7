/*
 * Keeps a window in step with a TurnVoucherSetModel: the model holds the template lines and the
 * choices, and the Show methods redraw the controls from it. Control changes go to the model
 * through the handlers, and showing_ tells a user's change from one made by a redraw. Commands
 * commit the open cell editor before they reach the model, and stop if the commit is refused. The
 * constructor ends by filling the window, after which OpenForBillTypes or OpenForBill sets the
 * mode and the bill type and shows it. Grid row 0 holds the headings, so line n of the model is
 * row n + 1 throughout.
 */
#include "client/finance/CTurnVoucherSetDlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <iterator>

#include "client/admin/AdminGrid.h"
#include "client/admin/WaitCursor.h"
#include "client/finance/CSelSubjectDlg.h"
#include "client/finance/DialogGround.h"
#include "client/finance/FinanceGridEditor.h"
#include "client/finance/FinanceLoginBox.h"
#include "client/widgets/CMycombobox.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/ColumnAlignment.h"
#include "client/widgets/WindowEnd.h"

namespace koval::client {
namespace {

constexpr int kSummaryColumn = TurnVoucherSetModel::kSummaryColumn;
constexpr int kSubjectColumn = TurnVoucherSetModel::kSubjectColumn;
constexpr int kDebitColumn = TurnVoucherSetModel::kDebitColumn;
constexpr int kCreditColumn = TurnVoucherSetModel::kCreditColumn;
// The subject chooser's mode for a template line.
constexpr int32_t kTemplateSubjects = 1;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

CTurnVoucherSetDlg::CTurnVoucherSetDlg(QWidget* parent)
    : QDialog(parent),
      LoginBox(new FinanceLoginBox(model_.Login(), this)),
      VoucherGroup(new QGroupBox(QStringLiteral("转凭证"), this)),
      BillTypeBox(new CMycombobox(this)),
      VoucherTypeBox(new CMycombobox(this)),
      Grid(new CTamselGrid(this)),
      SubjectButton(new CXPButton(QStringLiteral("…"), Grid)),
      AddLineButton(new CXPButton(QStringLiteral("增加分录(&A)"), this)),
      DeleteLineButton(new CXPButton(QStringLiteral("删除分录(&D)"), this)),
      SaveButton(new CXPButton(QStringLiteral("保存设置(&S)"), this)),
      TurnButton(new CXPButton(QStringLiteral("转凭证(&T)"), this)),
      InsertButton(new CXPButton(QStringLiteral("插入凭证(&I)"), this)) {
  setWindowTitle(QStringLiteral("转凭证"));
  NameList(*Grid, windowTitle(), QStringLiteral("分录"));
  SetDialogGround(*this);
  // The callbacks use model_ and the grid, so the editor is made after both. SubjectButton goes in
  // as the picker for the subject's cell, and addLine lets the editor start a new line by the same
  // path as the button.
  cells_ = std::make_unique<FinanceGridEditor>(
      *Grid,
      FinanceGridEditor::Window{
          .commit = [this](const InPlaceEditor::Typed& typed) { return EndEdit(typed); },
          .edited = TurnVoucherSetModel::HasEditor,
          .open = [this] { BeginEdit(); },
          .addLine = [this] { OnAddLine(); }},
      SubjectButton);
  SummaryEdit = CellEditor().Edit();
  AmountBox = CellEditor().Choice();

  auto* choices = new QFormLayout;
  choices->addRow(QStringLiteral("选 择 单 据："), BillTypeBox);
  choices->addRow(QStringLiteral("凭 证 类 别："), VoucherTypeBox);
  NameFormFields(*choices);
  auto* buttons = new QHBoxLayout;
  for (CXPButton* button : {AddLineButton, DeleteLineButton, SaveButton, TurnButton, InsertButton})
    buttons->addWidget(button);
  auto* voucher = new QVBoxLayout(VoucherGroup);
  voucher->addLayout(choices);
  voucher->addWidget(Grid);
  voucher->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LoginBox);
  layout->addWidget(VoucherGroup, 1);
  resize(760, 560);

  LoginBox->Changed = [this] { ShowAll(); };
  // Refilling the list emits currentIndexChanged too, with -1 on clear and 0 on the first item.
  // Without the showing_ test a redraw would count as a new choice and replace the template lines.
  connect(BillTypeBox, &QComboBox::currentIndexChanged, this, [this] {
    if (!showing_) OnBillTypeChange();
  });
  connect(VoucherTypeBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!showing_) model_.ChooseVoucherType(index);
  });
  // ShowLines removes and adds rows, which can move the current cell; no editor may open on a
  // half-filled grid.
  connect(Grid, &QTableWidget::currentCellChanged, this, [this] {
    if (!showing_) BeginEdit();
  });
  // A click on the current cell emits no currentCellChanged, so it is wired separately. A click on
  // another cell reaches BeginEdit twice, and the second call finds the editor open and returns.
  connect(Grid, &QTableWidget::cellClicked, this, [this] { BeginEdit(); });
  connect(SubjectButton, &QPushButton::clicked, this, &CTurnVoucherSetDlg::OnChooseSubject);
  connect(AddLineButton, &QPushButton::clicked, this, &CTurnVoucherSetDlg::OnAddLine);
  connect(DeleteLineButton, &QPushButton::clicked, this, &CTurnVoucherSetDlg::OnDeleteLine);
  connect(SaveButton, &QPushButton::clicked, this, &CTurnVoucherSetDlg::OnSaveSettings);
  connect(TurnButton, &QPushButton::clicked, this, &CTurnVoucherSetDlg::OnTurnVoucher);
  connect(InsertButton, &QPushButton::clicked, this, &CTurnVoucherSetDlg::OnInsertVoucher);
  // Last, because it draws into the controls and relies on the handlers and cells_ being in place.
  OnInitDialog();
}

// The child controls outlive this class's members and are deleted by QWidget's destructor, so they
// are disconnected while the model is still there to be called.
CTurnVoucherSetDlg::~CTurnVoucherSetDlg() {
  DisconnectControls(*this);
}

InPlaceEditor& CTurnVoucherSetDlg::CellEditor() {
  return cells_->Editor();
}

void CTurnVoucherSetDlg::OnInitDialog() {
  const std::pair<CXPButton*, const char*> tips[] = {{SaveButton, "保存设置"},
                                                     {AddLineButton, "增加分录"},
                                                     {DeleteLineButton, "删除分录"},
                                                     {TurnButton, "转凭证"},
                                                     {InsertButton, "插入凭证"}};
  for (const auto& [button, title] : tips)
    SetClientToolTip(button, QString::fromUtf8(title), QString::fromUtf8(title));
  const auto text = ColumnAlignment(ColumnShows::Text);
  SetUpGrid(*Grid, {{"序号", 450, ColumnAlignment(ColumnShows::Mark)},
                    {"摘要", 1350, text},
                    {"科目编码", 2250, text},
                    {"科目名称", 2100, text},
                    {"借方金额列", 1350, text},
                    {"贷方金额列", 1350, text}});
  WaitCursor cursor;
  model_.OnInitDialog();
  ShowAll();
}

// The mode is set before the model's OnBillTypeChange runs. The calls go to the model itself, not
// to this window's handler, and ShowAll draws the result once at the end.
void CTurnVoucherSetDlg::OpenForBillTypes() {
  model_.OneBillMode = 0;
  show();
  model_.SelectBillType(0);
  model_.OnBillTypeChange();
  model_.EnableBillType(0);
  ShowAll();
  raise();
}

void CTurnVoucherSetDlg::OpenForBill(int32_t tableId, int32_t billId) {
  model_.OneBillMode = 1;
  // The bill's id has to be in the model before its OnBillTypeChange below. Here the type is
  // picked by table id, while the list's handler picks it by position.
  model_.BillId = billId;
  show();
  model_.SelectBillType(tableId);
  model_.OnBillTypeChange();
  model_.EnableBillType(tableId);
  ShowAll();
  raise();
}

void CTurnVoucherSetDlg::ShowAll() {
  LoginBox->ShowLogin();
  ShowChoices();
  ShowLines();
  ShowEnabled();
}

void CTurnVoucherSetDlg::ShowChoices() {
  // A plain flag, not a counter: ShowChoices and ShowLines both clear it at their end, so one must
  // not be called from inside the other. ShowAll runs them one after the other.
  showing_ = true;
  BillTypeBox->clear();
  for (const ListItem& type : model_.BillTypes()) BillTypeBox->addItem(Q(type.name), type.id);
  BillTypeBox->setCurrentIndex(model_.SelectedBillType());
  VoucherTypeBox->clear();
  for (const ListItem& type : model_.VoucherTypes()) VoucherTypeBox->addItem(Q(type.name), type.id);
  VoucherTypeBox->setCurrentIndex(model_.SelectedVoucherType());
  showing_ = false;
}

void CTurnVoucherSetDlg::ShowLines() {
  showing_ = true;
  // The open editor belongs to a row about to be removed, so it closes without a commit; callers
  // that want its text commit first.
  CellEditor().Show({});
  Grid->SetRedraw(false);
  Grid->SetRows(1);
  for (const TemplateLine& line : model_.Lines())
    Grid->AddItem(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                      .arg(Q(line.number), Q(line.summary), Q(line.subjectCode),
                           Q(line.subjectName), Q(line.debitName), Q(line.creditName)));
  ShowFilledRows(*Grid);
  Grid->SetRedraw(true);
  showing_ = false;
}

// Redraws one row in place, so the rows and the current cell stay where they are. EndEdit may pass
// a line of -1, which is ignored.
void CTurnVoucherSetDlg::ShowLine(int line) {
  if (line < 0 || line >= static_cast<int>(model_.Lines().size())) return;
  const TemplateLine& shown = model_.Lines()[line];
  const int row = line + 1;
  const QString texts[] = {Q(shown.number),      Q(shown.summary),   Q(shown.subjectCode),
                           Q(shown.subjectName), Q(shown.debitName), Q(shown.creditName)};
  for (int column = 0; column < static_cast<int>(std::size(texts)); ++column) {
    Grid->SetTextMatrix(row, column, texts[column]);
    FitColumns(*Grid);
  }
}

void CTurnVoucherSetDlg::ShowEnabled() {
  for (QWidget* working :
       {static_cast<QWidget*>(VoucherTypeBox), static_cast<QWidget*>(Grid),
        static_cast<QWidget*>(AddLineButton), static_cast<QWidget*>(DeleteLineButton),
        static_cast<QWidget*>(SaveButton), static_cast<QWidget*>(TurnButton),
        static_cast<QWidget*>(InsertButton)})
    working->setEnabled(model_.WorkingEnabled);
  BillTypeBox->setEnabled(model_.BillTypeEnabled);
}

// The model index of the current row, or -1 on the headings or below the last line. With three
// lines, rows 1 to 3 give 0 to 2 and row 4 gives -1.
int CTurnVoucherSetDlg::CurrentLine() const {
  const int row = Grid->Row();
  return row >= 1 && row <= static_cast<int>(model_.Lines().size()) ? row - 1 : -1;
}

// The open edit is settled first, so that the model judges a template that includes the last typed
// text. When the model refuses, the cell it names is opened.
bool CTurnVoucherSetDlg::SettleBeforeLeaving() {
  if (!SettleOpenEdits(*this)) return false;
  if (model_.SettleBeforeLeaving()) return true;
  FocusRefused();
  return false;
}

void CTurnVoucherSetDlg::reject() {
  if (SettleBeforeLeaving()) QDialog::reject();
}

void CTurnVoucherSetDlg::OnBillTypeChange() {
  // Another bill type's template replaces the lines shown; kept, the list shows the type again.
  if (!SettleBeforeLeaving()) {
    // The box has already moved to the new type while the model still has the old one; redrawing
    // from the model puts it back, and showing_ keeps that from calling this handler again.
    ShowChoices();
    return;
  }
  // Takes the position in the list, which ShowChoices filled in the order of the model's
  // BillTypes.
  model_.ChooseBillType(BillTypeBox->currentIndex());
  ShowChoices();
  ShowLines();
}

void CTurnVoucherSetDlg::OnAddLine() {
  if (!cells_->Commit()) return;
  // The model answers the new line's index. ShowLines must come before SetCurrent, since the row
  // does not exist until the grid is rebuilt.
  const int line = model_.OnAddLine();
  ShowLines();
  Grid->SetCurrent(line + 1, kSummaryColumn);
  BeginEdit();
}

void CTurnVoucherSetDlg::OnDeleteLine() {
  // Read before the commit, so the line deleted is the one that was current when the command came.
  // It can be -1, which is passed on to the model.
  const int line = CurrentLine();
  if (!cells_->Commit()) return;
  model_.OnDeleteLine(line);
  ShowLines();
}

void CTurnVoucherSetDlg::FocusRefused() {
  // A negative FocusLine means that the model named no cell to go back to.
  if (model_.FocusLine < 0) return;
  Grid->SetCurrent(model_.FocusLine + 1, model_.FocusColumn);
  BeginEdit();
}

void CTurnVoucherSetDlg::OnSaveSettings() {
  if (!cells_->Commit()) return;
  WaitCursor cursor;
  if (!model_.OnSaveSettings()) FocusRefused();
}

void CTurnVoucherSetDlg::OnTurnVoucher() {
  if (!cells_->Commit()) return;
  WaitCursor cursor;
  model_.OnTurnVoucher();
}

void CTurnVoucherSetDlg::OnInsertVoucher() {
  if (!cells_->Commit()) return;
  WaitCursor cursor;
  model_.OnInsertVoucher();
}

void CTurnVoucherSetDlg::OnChooseSubject() {
  // A copy taken before the chooser runs, because the editor may change or close while that dialog
  // is up. With no editor open on a line, nothing is set.
  const client::CellEditor cell = CellEditor().Shown();
  const int line = cell.row - 1;
  CSelSubjectDlg chooser(kTemplateSubjects, this);
  if (chooser.DoModal() != QDialog::Accepted || line < 0) return;
  const SelSubjectModel& chosen = chooser.Model();
  // Id, code and path are set together from the chooser, without the check by code that a typed
  // subject goes through in EndEdit.
  model_.SetSubject(line, chosen.ChosenId, chosen.ChosenCode, chosen.ChosenPath);
  ShowLine(line);
  // The subject's cell goes on with its picker.
  CellEditor().Show({});
  Grid->SetCurrent(cell.row, kSubjectColumn);
  BeginEdit();
}

void CTurnVoucherSetDlg::BeginEdit() {
  const int row = Grid->Row();
  const int column = Grid->Col();
  const client::CellEditor& open = CellEditor().Shown();
  // The editor open on the cell already goes on as it is (the amount columns' fields are read
  // from the server as the editor opens).
  if (CellEditor().IsOpen() && open.row == row && open.col == column) return;
  WaitCursor cursor;
  CellEditor().Show(model_.EditorAt(row, column));
}

// The column decides which setter gets the text; at most one applies. Returning false skips the
// close below, so the editor stays open on its text and the command that asked for the commit
// stops.
bool CTurnVoucherSetDlg::EndEdit(const InPlaceEditor::Typed& typed) {
  const client::CellEditor cell = CellEditor().Shown();
  const int line = cell.row - 1;
  if (cell.col == kSummaryColumn) model_.SetSummary(line, typed.text.toStdString());
  // A code that names no detail subject stays in its cell to be changed (the model said why).
  if (cell.col == kSubjectColumn && !model_.SetSubjectCode(line, typed.text.toStdString()))
    return false;
  // An amount list with nothing chosen leaves the line as it was.
  if ((cell.col == kDebitColumn || cell.col == kCreditColumn) && typed.index >= 0)
    model_.SetAmountColumn(line, cell.col == kDebitColumn,
                           ListItem{typed.data, typed.text.toStdString()});
  CellEditor().Show({});
  // Drawn from the model after the setters, so the row also shows what they changed beside the
  // edited cell, such as the subject's name.
  ShowLine(line);
  return true;
}

void CTurnVoucherSetDlg::keyPressEvent(QKeyEvent* event) {
  // Offered to the grid's editor first; QDialog would take Enter as a press of the default button.
  if (cells_->TakeKey(*event)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace koval::client
