#include "client/finance/CTurnVoucherDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "client/admin/AdminGrid.h"
#include "client/admin/WaitCursor.h"
#include "client/finance/DialogGround.h"
#include "client/finance/InCellEditors.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CostVoucherDialog.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/WindowEnd.h"

namespace koval::client {
namespace {

constexpr int kDirectionColumn = 4;
// The cells the operator fills with text.
constexpr int kTextColumns[] = {1, 2, 5, 6};

// The main view's cost commands run the dialog modally.
CostVoucherDialogRegistration CTurnVoucherDlgRegistration([](const CostVoucherRequest& request,
                                                             QWidget*) {
  CTurnVoucherDlg dialog(request.kind, request.title, request.amount);
  dialog.DoModal();
});

bool IsTextColumn(int column) {
  for (int text : kTextColumns)
    if (text == column) return true;
  return false;
}

}  // namespace

CTurnVoucherDlg::CTurnVoucherDlg(int kind, const std::string& caption, const std::string& amount,
                                 QWidget* parent)
    : QDialog(parent),
      AccountSetBox(new CMycombobox(this)),
      Grid(new CTamselGrid(this)),
      TextEdit(new CMyedit(Grid)),
      DirectionBox(new CMycombobox(Grid)),
      SaveButton(new CXPButton(QStringLiteral("保存设置(&S)"), this)),
      TurnButton(new CXPButton(QStringLiteral("转凭证(&T)"), this)),
      model_(session_, kind, amount) {
  setWindowTitle(QString::fromStdString(caption));
  SetDialogGround(*this);
  DirectionBox->addItems({QStringLiteral("借"), QStringLiteral("贷")});
  TextEdit->hide();
  DirectionBox->hide();
  auto* sets = new QFormLayout;
  sets->addRow(QStringLiteral("财务账套选择:"), AccountSetBox);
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
  connect(Grid, &QTableWidget::cellClicked, this, [this] { BeginEdit(); });
  connect(TextEdit, &QLineEdit::editingFinished, this, &CTurnVoucherDlg::EndEdit);
  connect(DirectionBox, &QComboBox::activated, this, &CTurnVoucherDlg::EndEdit);
  connect(SaveButton, &QPushButton::clicked, this, &CTurnVoucherDlg::OnSaveSettings);
  connect(TurnButton, &QPushButton::clicked, this, &CTurnVoucherDlg::OnTurnVoucher);
}

CTurnVoucherDlg::~CTurnVoucherDlg() {
  DisconnectControls(*this);
}

int CTurnVoucherDlg::DoModal() {
  OnInitDialog();
  return exec();
}

void CTurnVoucherDlg::OnInitDialog() {
  // The date and the amount get room to show whole in this client's font.
  SetUpGrid(*Grid, {{"制证日期", 95 * 15},
                    {"摘要", 70 * 15},
                    {"科目编码", 70 * 15},
                    {"金额", 95 * 15, ui::FlexGrid::Align::Right},
                    {"借贷", 50 * 15},
                    {"用户", 60 * 15},
                    {"主管", 60 * 15}});
  FitListBoxColumn(*Grid, kDirectionColumn, *DirectionBox);
  WaitCursor cursor;
  model_.OnInitDialog();
  AccountSetBox->clear();
  for (const OldFinanceAccountSet& set : model_.AccountSets)
    AccountSetBox->addItem(QString::fromStdString(set.text));
  AccountSetBox->setCurrentIndex(model_.SelectedAccountSet);
  ShowLines();
}

void CTurnVoucherDlg::ShowLines() {
  Grid->SetRows(1);
  for (const CostVoucherModel::Line& line : model_.Lines) {
    QStringList cells;
    for (const std::string& cell : line) cells << QString::fromStdString(cell);
    Grid->AddItem(cells.join('\t'));
  }
  SetRowHeights(*Grid);
  Grid->FitColumnsToTexts();
}

void CTurnVoucherDlg::OnSaveSettings() {
  EndEdit();
  model_.OnSaveSettings();
}

void CTurnVoucherDlg::OnTurnVoucher() {
  EndEdit();
  WaitCursor cursor;
  model_.OnTurnVoucher();
}

void CTurnVoucherDlg::BeginEdit() {
  EndEdit();
  const int row = Grid->Row();
  const int column = Grid->Col();
  if (row < 1 || row > static_cast<int>(model_.Lines.size())) return;
  const QRect cell = Grid->CellRect(row, column).adjusted(0, 0, -1, -1);
  const QString text = QString::fromStdString(model_.Lines[row - 1][column]);
  if (IsTextColumn(column)) {
    TextEdit->setGeometry(cell);
    TextEdit->setText(text);
    TextEdit->selectAll();
    TextEdit->show();
    TextEdit->setFocus();
  } else if (column == kDirectionColumn) {
    DirectionBox->setCurrentIndex(DirectionBox->findText(text));
    DirectionBox->setGeometry(cell);
    DirectionBox->show();
    DirectionBox->setFocus();
  } else {
    return;
  }
  editLine_ = row - 1;
  editColumn_ = column;
}

void CTurnVoucherDlg::EndEdit() {
  const int line = editLine_;
  const int column = editColumn_;
  editLine_ = editColumn_ = -1;
  const bool text = TextEdit->isVisible();
  const bool direction = DirectionBox->isVisible();
  HideInCellEditors(*Grid, {TextEdit, DirectionBox});
  if (line < 0) return;
  if (text && IsTextColumn(column)) model_.SetCell(line, column, TextEdit->text().toStdString());
  if (direction && column == kDirectionColumn)
    model_.SetCell(line, column, DirectionBox->currentText().toStdString());
  Grid->SetTextMatrix(line + 1, column, QString::fromStdString(model_.Lines[line][column]));
  Grid->FitColumnToText(line + 1, column);
}

void CTurnVoucherDlg::keyPressEvent(QKeyEvent* event) {
  if (TakeGridKey(*event, *Grid,
                  {[this] { EndEdit(); }, [] { return false; }, [this] { BeginEdit(); }, {}})) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace koval::client
