#include "client/finance/CTurnVoucherSetDlg.h"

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
#include "client/widgets/CXPButton.h"
#include "client/widgets/WindowEnd.h"

namespace koval::client {
namespace {

constexpr int kSummaryColumn = 1;
constexpr int kSubjectColumn = 2;
constexpr int kDebitColumn = 4;
constexpr int kCreditColumn = 5;
constexpr int kSubjectButtonWidth = 20;
constexpr int kSummaryLimit = 200;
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
      SummaryEdit(new CMyedit(Grid)),
      AmountBox(new CMycombobox(Grid)),
      SubjectButton(new CXPButton(QStringLiteral("…"), Grid)),
      AddLineButton(new CXPButton(QStringLiteral("增加分录(&A)"), this)),
      DeleteLineButton(new CXPButton(QStringLiteral("删除分录(&D)"), this)),
      SaveButton(new CXPButton(QStringLiteral("保存设置(&S)"), this)),
      TurnButton(new CXPButton(QStringLiteral("转凭证(&T)"), this)),
      InsertButton(new CXPButton(QStringLiteral("插入凭证(&I)"), this)) {
  setWindowTitle(QStringLiteral("转凭证"));
  SetDialogGround(*this);
  SummaryEdit->setMaxLength(kSummaryLimit);
  for (QWidget* inCell : {static_cast<QWidget*>(SummaryEdit), static_cast<QWidget*>(AmountBox),
                          static_cast<QWidget*>(SubjectButton)})
    inCell->hide();

  auto* choices = new QFormLayout;
  choices->addRow(QStringLiteral("选 择 单 据："), BillTypeBox);
  choices->addRow(QStringLiteral("凭 证 类 别："), VoucherTypeBox);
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
  connect(BillTypeBox, &QComboBox::currentIndexChanged, this, [this] {
    if (!showing_) OnBillTypeChange();
  });
  connect(VoucherTypeBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!showing_) model_.ChooseVoucherType(index);
  });
  connect(Grid, &QTableWidget::currentCellChanged, this, [this] {
    if (!showing_) BeginEdit();
  });
  connect(Grid, &QTableWidget::cellClicked, this, [this] { BeginEdit(); });
  connect(SummaryEdit, &QLineEdit::editingFinished, this, &CTurnVoucherSetDlg::EndEdit);
  connect(AmountBox, &QComboBox::activated, this, &CTurnVoucherSetDlg::EndEdit);
  connect(SubjectButton, &QPushButton::clicked, this, &CTurnVoucherSetDlg::OnChooseSubject);
  connect(AddLineButton, &QPushButton::clicked, this, &CTurnVoucherSetDlg::OnAddLine);
  connect(DeleteLineButton, &QPushButton::clicked, this, &CTurnVoucherSetDlg::OnDeleteLine);
  connect(SaveButton, &QPushButton::clicked, this, &CTurnVoucherSetDlg::OnSaveSettings);
  connect(TurnButton, &QPushButton::clicked, this, &CTurnVoucherSetDlg::OnTurnVoucher);
  connect(InsertButton, &QPushButton::clicked, this, &CTurnVoucherSetDlg::OnInsertVoucher);
  OnInitDialog();
}

CTurnVoucherSetDlg::~CTurnVoucherSetDlg() {
  DisconnectControls(*this);
}

void CTurnVoucherSetDlg::OnInitDialog() {
  const std::pair<CXPButton*, const char*> tips[] = {{SaveButton, "保存设置"},
                                                     {AddLineButton, "增加分录"},
                                                     {DeleteLineButton, "删除分录"},
                                                     {TurnButton, "转凭证"},
                                                     {InsertButton, "插入凭证"}};
  for (const auto& [button, title] : tips)
    SetClientToolTip(button, QString::fromUtf8(title), QString::fromUtf8(title));
  SetUpGrid(*Grid, {{"序号", 450},
                    {"摘要", 1350},
                    {"科目编码", 2250},
                    {"科目名称", 2100},
                    {"借方金额列", 1350},
                    {"贷方金额列", 1350}});
  WaitCursor cursor;
  model_.OnInitDialog();
  ShowAll();
}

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
  EndEdit();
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

void CTurnVoucherSetDlg::ShowEnabled() {
  for (QWidget* working :
       {static_cast<QWidget*>(VoucherTypeBox), static_cast<QWidget*>(Grid),
        static_cast<QWidget*>(AddLineButton), static_cast<QWidget*>(DeleteLineButton),
        static_cast<QWidget*>(SaveButton), static_cast<QWidget*>(TurnButton),
        static_cast<QWidget*>(InsertButton)})
    working->setEnabled(model_.WorkingEnabled);
  BillTypeBox->setEnabled(model_.BillTypeEnabled);
}

int CTurnVoucherSetDlg::CurrentLine() const {
  const int row = Grid->Row();
  return row >= 1 && row <= static_cast<int>(model_.Lines().size()) ? row - 1 : -1;
}

void CTurnVoucherSetDlg::OnBillTypeChange() {
  model_.ChooseBillType(BillTypeBox->currentIndex());
  ShowChoices();
  ShowLines();
}

void CTurnVoucherSetDlg::OnAddLine() {
  EndEdit();
  const int line = model_.OnAddLine();
  ShowLines();
  Grid->SetCurrent(line + 1, kSummaryColumn);
  BeginEdit();
}

void CTurnVoucherSetDlg::OnDeleteLine() {
  const int line = CurrentLine();
  EndEdit();
  model_.OnDeleteLine(line);
  ShowLines();
}

void CTurnVoucherSetDlg::FocusRefused() {
  if (model_.FocusLine < 0) return;
  Grid->SetCurrent(model_.FocusLine + 1, model_.FocusColumn);
  BeginEdit();
}

void CTurnVoucherSetDlg::OnSaveSettings() {
  EndEdit();
  WaitCursor cursor;
  if (!model_.OnSaveSettings()) FocusRefused();
}

void CTurnVoucherSetDlg::OnTurnVoucher() {
  EndEdit();
  WaitCursor cursor;
  model_.OnTurnVoucher();
}

void CTurnVoucherSetDlg::OnInsertVoucher() {
  EndEdit();
  WaitCursor cursor;
  model_.OnInsertVoucher();
}

void CTurnVoucherSetDlg::OnChooseSubject() {
  const int line = editLine_;
  CSelSubjectDlg chooser(kTemplateSubjects, this);
  if (chooser.DoModal() != QDialog::Accepted || line < 0) return;
  const SelSubjectModel& chosen = chooser.Model();
  model_.SetSubject(line, chosen.ChosenId, chosen.ChosenCode, chosen.ChosenPath);
  ShowLines();
}

void CTurnVoucherSetDlg::BeginEdit() {
  EndEdit();
  const int line = CurrentLine();
  const int column = Grid->Col();
  if (line < 0) return;
  const QRect cell = Grid->CellRect(Grid->Row(), column).adjusted(0, 0, -1, -1);
  editLine_ = line;
  editColumn_ = column;
  if (column == kSummaryColumn) {
    SummaryEdit->setGeometry(cell);
    SummaryEdit->setText(Q(model_.Lines()[line].summary));
    SummaryEdit->selectAll();
    SummaryEdit->show();
    SummaryEdit->setFocus();
  } else if (column == kSubjectColumn) {
    SubjectButton->setGeometry(cell.right() - kSubjectButtonWidth, cell.top(), kSubjectButtonWidth,
                               cell.height());
    SubjectButton->show();
  } else if (column == kDebitColumn || column == kCreditColumn) {
    WaitCursor cursor;
    AmountBox->clear();
    const std::string current =
        column == kDebitColumn ? model_.Lines()[line].debitName : model_.Lines()[line].creditName;
    for (const ListItem& field : model_.AmountFields()) {
      AmountBox->addItem(Q(field.name), field.id);
      if (field.name == current) AmountBox->setCurrentIndex(AmountBox->count() - 1);
    }
    AmountBox->setGeometry(cell);
    AmountBox->show();
    AmountBox->setFocus();
  } else {
    editLine_ = editColumn_ = -1;
  }
}

void CTurnVoucherSetDlg::EndEdit() {
  const int line = editLine_;
  const int column = editColumn_;
  editLine_ = editColumn_ = -1;
  const bool summary = SummaryEdit->isVisible();
  const bool amount = AmountBox->isVisible();
  HideInCellEditors(*Grid, {SummaryEdit, AmountBox, SubjectButton});
  if (line < 0 || line >= static_cast<int>(model_.Lines().size())) return;
  if (summary && column == kSummaryColumn) {
    model_.SetSummary(line, SummaryEdit->text().toStdString());
    Grid->SetTextMatrix(line + 1, column, Q(model_.Lines()[line].summary));
  }
  if (amount && (column == kDebitColumn || column == kCreditColumn) &&
      AmountBox->currentIndex() >= 0) {
    const ListItem field{AmountBox->currentData().toInt(), AmountBox->currentText().toStdString()};
    model_.SetAmountColumn(line, column == kDebitColumn, field);
    Grid->SetTextMatrix(line + 1, column, Q(field.name));
  }
}

void CTurnVoucherSetDlg::keyPressEvent(QKeyEvent* event) {
  if (TakeGridKey(*event, *Grid,
                  {[this] { EndEdit(); }, [] { return false; }, [this] { BeginEdit(); },
                   [this] { OnAddLine(); }})) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace koval::client
