#include "client/finance/CTurnChuNaDlg.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "client/admin/AdminGrid.h"
#include "client/admin/WaitCursor.h"
#include "client/finance/CSelSubjectDlg.h"
#include "client/finance/DialogGround.h"
#include "client/finance/FinanceGridEditor.h"
#include "client/finance/FinanceLoginBox.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/ColumnAlignment.h"
#include "client/widgets/DateField.h"
#include "client/widgets/WindowEnd.h"

namespace koval::client {
namespace {

constexpr int kBillTypeColumn = TurnChuNaModel::kBillTypeColumn;
constexpr int kSummaryColumn = TurnChuNaModel::kSummaryColumn;
constexpr int kPartyColumn = TurnChuNaModel::kPartyColumn;
constexpr int kSubjectColumn = TurnChuNaModel::kSubjectColumn;
constexpr int kDirectionColumn = TurnChuNaModel::kDirectionColumn;
// The subject chooser's mode for a cashier line.
constexpr int32_t kCashierSubjects = 2;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

CTurnChuNaDlg::CTurnChuNaDlg(QWidget* parent)
    : QDialog(parent),
      LoginBox(new FinanceLoginBox(model_.Login(), this)),
      CashierGroup(new QGroupBox(QStringLiteral("转出纳"), this)),
      ChequeDateEdit(new DateField(this)),
      Grid(new CTamselGrid(this)),
      SubjectButton(new CXPButton(QStringLiteral("…"), Grid)),
      TurnButton(new CXPButton(QStringLiteral("转出纳(&A)"), this)),
      InsertButton(new CXPButton(QStringLiteral("插入出纳(&I)"), this)) {
  setWindowTitle(QStringLiteral("转出纳录入"));
  NameList(*Grid, windowTitle(), QStringLiteral("明细"));
  SetDialogGround(*this);
  cells_ = std::make_unique<FinanceGridEditor>(
      *Grid,
      FinanceGridEditor::Window{
          .commit = [this](const InPlaceEditor::Typed& typed) { return EndEdit(typed); },
          .edited = TurnChuNaModel::HasEditor,
          .open = [this] { BeginEdit(); }},
      SubjectButton);
  TextEdit = CellEditor().Edit();
  BillTypeBox = DirectionBox = CellEditor().Choice();

  auto* date = new QFormLayout;
  date->addRow(QStringLiteral("支票日期调整:"), ChequeDateEdit);
  NameFormFields(*date);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(TurnButton);
  buttons->addWidget(InsertButton);
  auto* cashier = new QVBoxLayout(CashierGroup);
  cashier->addLayout(date);
  cashier->addWidget(Grid);
  cashier->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LoginBox);
  layout->addWidget(CashierGroup, 1);
  resize(820, 520);

  LoginBox->Changed = [this] { ShowAll(); };
  connect(ChequeDateEdit, &QDateEdit::dateChanged, this, [this](const QDate& day) {
    model_.ChequeDate = {day.year(), day.month(), day.day()};
  });
  connect(Grid, &QTableWidget::currentCellChanged, this, [this] {
    if (!showing_) BeginEdit();
  });
  connect(Grid, &QTableWidget::cellClicked, this, [this] { BeginEdit(); });
  connect(SubjectButton, &QPushButton::clicked, this, &CTurnChuNaDlg::OnChooseSubject);
  connect(TurnButton, &QPushButton::clicked, this, &CTurnChuNaDlg::OnTurnCashier);
  connect(InsertButton, &QPushButton::clicked, this, &CTurnChuNaDlg::OnInsertCashier);
  OnInitDialog();
}

CTurnChuNaDlg::~CTurnChuNaDlg() {
  DisconnectControls(*this);
}

InPlaceEditor& CTurnChuNaDlg::CellEditor() {
  return cells_->Editor();
}

void CTurnChuNaDlg::OnInitDialog() {
  SetClientToolTip(TurnButton, QStringLiteral("转出纳"), QStringLiteral("转出纳"));
  SetClientToolTip(InsertButton, QStringLiteral("插入出纳"), QStringLiteral("插入出纳"));
  const auto text = ColumnAlignment(ColumnShows::Text);
  const auto mark = ColumnAlignment(ColumnShows::Mark);
  SetUpGrid(*Grid, {{"序号", 600, mark},
                    {"票据类型", 1050, text},
                    {"票据号", 900, text},
                    {"摘要", 1500, text},
                    {"对方单位", 1050, text},
                    {"科目", 1500, text},
                    {"借贷", 600, mark},
                    {"金额", 1500, ColumnAlignment(ColumnShows::Figure)}});
  cells_->FitListColumn(kDirectionColumn, DirectionItems());
  WaitCursor cursor;
  model_.OnInitDialog();
  ShowAll();
}

void CTurnChuNaDlg::HandOver(int32_t tableId, int32_t billId, const std::string& billName,
                             std::vector<std::string> lines) {
  model_.BillTableId = tableId;
  model_.BillId = billId;
  model_.BillName = billName;
  model_.Lines = std::move(lines);
  show();
  raise();
  LoadLines();
}

void CTurnChuNaDlg::LoadLines() {
  model_.LoadLines();
  ShowAll();
}

void CTurnChuNaDlg::ShowAll() {
  LoginBox->ShowLogin();
  const Day& day = model_.ChequeDate;
  if (day.year > 0) ChequeDateEdit->setDate(QDate(day.year, day.month, day.day));
  ShowLines();
  ShowEnabled();
}

void CTurnChuNaDlg::ShowLines() {
  showing_ = true;
  CellEditor().Show({});
  Grid->SetRedraw(false);
  Grid->SetRows(1);
  for (const CashierGridLine& line : model_.GridLines())
    Grid->AddItem(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8")
                      .arg(Q(line.number), Q(line.billType), Q(line.billNumber), Q(line.summary),
                           Q(line.party), Q(line.subject), Q(line.direction), Q(line.amount)));
  ShowFilledRows(*Grid);
  Grid->SetRedraw(true);
  showing_ = false;
}

void CTurnChuNaDlg::ShowLine(int line) {
  if (line < 0 || line >= static_cast<int>(model_.GridLines().size())) return;
  const CashierGridLine& shown = model_.GridLines()[line];
  const int row = line + 1;
  const std::pair<int, const std::string&> cells[] = {{kBillTypeColumn, shown.billType},
                                                      {kSummaryColumn, shown.summary},
                                                      {kPartyColumn, shown.party},
                                                      {kSubjectColumn, shown.subject},
                                                      {kDirectionColumn, shown.direction}};
  for (const auto& [column, text] : cells) {
    Grid->SetTextMatrix(row, column, Q(text));
    FitColumns(*Grid);
  }
}

void CTurnChuNaDlg::ShowEnabled() {
  for (QWidget* working : {static_cast<QWidget*>(Grid), static_cast<QWidget*>(TurnButton),
                           static_cast<QWidget*>(InsertButton)})
    working->setEnabled(model_.WorkingEnabled);
}

void CTurnChuNaDlg::Post(bool insert) {
  if (!cells_->Commit()) return;
  WaitCursor cursor;
  const bool posted = insert ? model_.OnInsertCashier() : model_.OnTurnCashier();
  cursor.End();
  if (posted || model_.FocusLine < 0) return;
  Grid->SetCurrent(model_.FocusLine + 1, model_.FocusColumn);
  BeginEdit();
}

void CTurnChuNaDlg::OnTurnCashier() {
  Post(false);
}

void CTurnChuNaDlg::OnInsertCashier() {
  Post(true);
}

void CTurnChuNaDlg::OnChooseSubject() {
  const client::CellEditor cell = CellEditor().Shown();
  const int line = cell.row - 1;
  CSelSubjectDlg chooser(kCashierSubjects, this);
  // Cancelled, the code being typed stays in its cell's editor.
  if (chooser.DoModal() != QDialog::Accepted || line < 0) return;
  // The chooser's pick stands for whatever code was being typed; the next column goes on.
  model_.SetSubject(line, chooser.Model().ChosenId);
  CellEditor().Show({});
  ShowLine(line);
  Grid->SetCurrent(cell.row, kSubjectColumn + 1);
  BeginEdit();
}

void CTurnChuNaDlg::BeginEdit() {
  CellEditor().Show(model_.EditorAt(Grid->Row(), Grid->Col()));
}

bool CTurnChuNaDlg::EndEdit(const InPlaceEditor::Typed& typed) {
  const client::CellEditor cell = CellEditor().Shown();
  const int line = cell.row - 1;
  const std::string text = typed.text.toStdString();
  switch (cell.col) {
    case kBillTypeColumn:
      if (typed.index >= 0) model_.SetBillType(line, typed.index);
      break;
    case kSummaryColumn:
    case kPartyColumn:
      model_.SetText(line, cell.col, text);
      break;
    case kSubjectColumn:
      // An empty code leaves the line's subject as it was.
      if (!typed.text.trimmed().isEmpty() && !model_.SetSubjectCode(line, text)) return false;
      break;
    case kDirectionColumn:
      if (typed.index >= 0) model_.SetDirection(line, text);
      break;
    default:
      break;
  }
  CellEditor().Show({});
  ShowLine(line);
  return true;
}

void CTurnChuNaDlg::keyPressEvent(QKeyEvent* event) {
  if (cells_->TakeKey(*event)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace koval::client
