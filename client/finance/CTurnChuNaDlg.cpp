#include "client/finance/CTurnChuNaDlg.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "client/admin/AdminGrid.h"
#include "client/admin/WaitCursor.h"
#include "client/finance/CSelSubjectDlg.h"
#include "client/finance/DialogGround.h"
#include "client/finance/FinanceLoginBox.h"
#include "client/finance/InCellEditors.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/DateField.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/WindowEnd.h"

namespace koval::client {
namespace {

constexpr int kBillTypeColumn = 1;
constexpr int kSummaryColumn = 3;
constexpr int kPartyColumn = 4;
constexpr int kSubjectColumn = 5;
constexpr int kDirectionColumn = 6;
constexpr int kSubjectButtonWidth = 20;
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
      BillTypeBox(new CMycombobox(Grid)),
      DirectionBox(new CMycombobox(Grid)),
      TextEdit(new CMyedit(Grid)),
      SubjectButton(new CXPButton(QStringLiteral("…"), Grid)),
      TurnButton(new CXPButton(QStringLiteral("转出纳(&A)"), this)),
      InsertButton(new CXPButton(QStringLiteral("插入出纳(&I)"), this)) {
  setWindowTitle(QStringLiteral("转出纳录入"));
  SetDialogGround(*this);
  DirectionBox->addItems({QStringLiteral("借"), QStringLiteral("贷")});
  for (QWidget* inCell : {static_cast<QWidget*>(BillTypeBox), static_cast<QWidget*>(DirectionBox),
                          static_cast<QWidget*>(TextEdit), static_cast<QWidget*>(SubjectButton)})
    inCell->hide();

  auto* date = new QFormLayout;
  date->addRow(QStringLiteral("支票日期调整:"), ChequeDateEdit);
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
  connect(TextEdit, &QLineEdit::editingFinished, this, &CTurnChuNaDlg::EndEdit);
  connect(BillTypeBox, &QComboBox::activated, this, &CTurnChuNaDlg::EndEdit);
  connect(DirectionBox, &QComboBox::activated, this, &CTurnChuNaDlg::EndEdit);
  connect(SubjectButton, &QPushButton::clicked, this, &CTurnChuNaDlg::OnChooseSubject);
  connect(TurnButton, &QPushButton::clicked, this, &CTurnChuNaDlg::OnTurnCashier);
  connect(InsertButton, &QPushButton::clicked, this, &CTurnChuNaDlg::OnInsertCashier);
  OnInitDialog();
}

CTurnChuNaDlg::~CTurnChuNaDlg() {
  DisconnectControls(*this);
}

void CTurnChuNaDlg::OnInitDialog() {
  SetClientToolTip(TurnButton, QStringLiteral("转出纳"), QStringLiteral("转出纳"));
  SetClientToolTip(InsertButton, QStringLiteral("插入出纳"), QStringLiteral("插入出纳"));
  SetUpGrid(*Grid, {{"序号", 600},
                    {"票据类型", 1050},
                    {"票据号", 900},
                    {"摘要", 1500},
                    {"对方单位", 1050},
                    {"科目", 1500},
                    {"借贷", 600},
                    {"金额", 1500, ui::FlexGrid::Align::Right}});
  FitListBoxColumn(*Grid, kDirectionColumn, *DirectionBox);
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
  BillTypeBox->clear();
  for (const ListItem& type : model_.CashierBillTypes())
    BillTypeBox->addItem(Q(type.name), type.id);
  ShowLines();
  ShowEnabled();
}

void CTurnChuNaDlg::ShowLines() {
  showing_ = true;
  EndEdit();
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

void CTurnChuNaDlg::ShowEnabled() {
  for (QWidget* working : {static_cast<QWidget*>(Grid), static_cast<QWidget*>(TurnButton),
                           static_cast<QWidget*>(InsertButton)})
    working->setEnabled(model_.WorkingEnabled);
}

int CTurnChuNaDlg::CurrentLine() const {
  const int row = Grid->Row();
  return row >= 1 && row <= static_cast<int>(model_.GridLines().size()) ? row - 1 : -1;
}

void CTurnChuNaDlg::Post(bool insert) {
  EndEdit();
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
  const int line = editLine_;
  // The chooser's pick stands for whatever code was being typed.
  TextEdit->clear();
  EndEdit();
  CSelSubjectDlg chooser(kCashierSubjects, this);
  if (chooser.DoModal() != QDialog::Accepted || line < 0) return;
  model_.SetSubject(line, chooser.Model().ChosenId);
  ShowLines();
}

void CTurnChuNaDlg::BeginEdit() {
  EndEdit();
  const int line = CurrentLine();
  const int column = Grid->Col();
  if (line < 0) return;
  const QRect cell = Grid->CellRect(Grid->Row(), column).adjusted(0, 0, -1, -1);
  const CashierGridLine& current = model_.GridLines()[line];
  editLine_ = line;
  editColumn_ = column;
  switch (column) {
    case kBillTypeColumn:
      BillTypeBox->setCurrentIndex(BillTypeBox->findText(Q(current.billType)));
      BillTypeBox->setGeometry(cell);
      BillTypeBox->show();
      BillTypeBox->setFocus();
      return;
    case kSummaryColumn:
    case kPartyColumn:
    case kSubjectColumn:
      TextEdit->setText(column == kSummaryColumn ? Q(current.summary)
                        : column == kPartyColumn ? Q(current.party)
                                                 : Q(model_.SubjectCodeOf(line)));
      TextEdit->setGeometry(column == kSubjectColumn ? cell.adjusted(0, 0, -kSubjectButtonWidth, 0)
                                                     : cell);
      TextEdit->selectAll();
      TextEdit->show();
      TextEdit->setFocus();
      if (column == kSubjectColumn) {
        SubjectButton->setGeometry(cell.right() - kSubjectButtonWidth, cell.top(),
                                   kSubjectButtonWidth, cell.height());
        SubjectButton->show();
      }
      return;
    case kDirectionColumn:
      DirectionBox->setCurrentIndex(DirectionBox->findText(Q(current.direction)));
      DirectionBox->setGeometry(cell);
      DirectionBox->show();
      DirectionBox->setFocus();
      return;
    default:
      editLine_ = editColumn_ = -1;
  }
}

void CTurnChuNaDlg::EndEdit() {
  const int line = editLine_;
  const int column = editColumn_;
  const bool text = TextEdit->isVisible();
  // A code that names no detail subject keeps the editor open and the line's subject.
  if (text && column == kSubjectColumn && !TextEdit->text().trimmed().isEmpty() &&
      !model_.SetSubjectCode(line, TextEdit->text().toStdString()))
    return;
  editLine_ = editColumn_ = -1;
  const bool billType = BillTypeBox->isVisible();
  const bool direction = DirectionBox->isVisible();
  HideInCellEditors(*Grid, {BillTypeBox, DirectionBox, TextEdit, SubjectButton});
  if (line < 0 || line >= static_cast<int>(model_.GridLines().size())) return;
  if (billType && column == kBillTypeColumn) model_.SetBillType(line, BillTypeBox->currentIndex());
  if (direction && column == kDirectionColumn)
    model_.SetDirection(line, DirectionBox->currentText().toStdString());
  if (text && (column == kSummaryColumn || column == kPartyColumn))
    model_.SetText(line, column, TextEdit->text().toStdString());
  const CashierGridLine& shown = model_.GridLines()[line];
  const int row = line + 1;
  Grid->SetTextMatrix(row, kBillTypeColumn, Q(shown.billType));
  Grid->SetTextMatrix(row, kSummaryColumn, Q(shown.summary));
  Grid->SetTextMatrix(row, kPartyColumn, Q(shown.party));
  Grid->SetTextMatrix(row, kSubjectColumn, Q(shown.subject));
  Grid->SetTextMatrix(row, kDirectionColumn, Q(shown.direction));
  for (int column : {kBillTypeColumn, kSummaryColumn, kPartyColumn, kSubjectColumn})
    Grid->FitColumnToText(row, column);
}

void CTurnChuNaDlg::keyPressEvent(QKeyEvent* event) {
  if (TakeGridKey(*event, *Grid,
                  {[this] { EndEdit(); },
                   [this] { return TextEdit->isVisible(); },
                   [this] { BeginEdit(); },
                   {}})) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace koval::client
