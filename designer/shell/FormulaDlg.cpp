/*
 * Ties the keypad, the field grid and the expression box to one FormulaModel. The constructor only
 * builds and connects widgets; the model is made on first show, or by the first handler called
 * before that, so FieldList, InitialExpression and Check must be set earlier. Keys and double
 * clicks go to the model with the box's cursor position, and ShowExpression brings text and caret
 * back, while typed text reaches the model through textChanged. OnOK ends the dialog only when the
 * model agrees, and then overwrites FieldList with the expression.
 */
#include "designer/shell/FormulaDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "client/widgets/CTamselGrid.h"
#include "client/widgets/CXPButton.h"
#include "designer/shell/DesignLook.h"

namespace koval::designer {
namespace {

// The length test comes first, so an empty caption is never indexed.
bool IsDigit(const QString& caption) {
  return caption.size() == 1 && caption[0].isDigit();
}

}  // namespace

FormulaDlg::FormulaDlg(QWidget* parent, const FormulaKeypad& captions) : QDialog(parent) {
  setWindowTitle("计算公式");
  FieldGrid = new client::CTamselGrid(this);
  ExpressionEdit = new QPlainTextEdit(this);
  ExpressionEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  OkButton = MakeButton(this, "存盘退出(&O)", "存盘退出", "存盘退出");
  CancelButton = MakeButton(this, "退   出(&C)", "退出", "退出");
  OkButton->setDefault(true);

  auto* keypad = new QGroupBox("操作运算符", this);
  auto* keys = new QGridLayout(keypad);
  for (int row = 0; row < static_cast<int>(captions.size()); ++row) {
    int column = 0;
    for (const char* caption : captions[static_cast<size_t>(row)]) {
      const QString text = QString::fromUtf8(caption);
      auto* key = MakeButton(keypad, text, text, (IsDigit(text) ? "数字" : "符号") + text);
      // "=" is twice as wide as the other keys.
      const int span = text == "=" ? 2 : 1;
      keys->addWidget(key, row, column, 1, span);
      // Advancing by the span keeps the key after a wide "=" from landing on its second cell.
      column += span;
      Keys.push_back(key);
      // The text is captured by value because the loop's variable is gone by the time the key is
      // clicked.
      connect(key, &QPushButton::clicked, this, [this, text] { OnKey(text); });
    }
  }
  auto* fields = new QGroupBox("公式项目", this);
  (new QVBoxLayout(fields))->addWidget(FieldGrid);
  auto* expression = new QGroupBox("运算表达式", this);
  (new QVBoxLayout(expression))->addWidget(ExpressionEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* top = new QHBoxLayout;
  top->addWidget(fields);
  top->addWidget(expression);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(keypad);
  layout->addLayout(buttons);

  connect(FieldGrid, &QTableWidget::cellDoubleClicked, this, &FormulaDlg::OnFieldDblClick);
  connect(OkButton, &QPushButton::clicked, this, &FormulaDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(ExpressionEdit, &QPlainTextEdit::textChanged, this, [this] {
    // There is no model until OnInitDialog. The setPlainText calls below also arrive here, handing
    // the model the text it just gave out.
    if (model_) model_->SetText(ExpressionEdit->toPlainText());
  });
}

FormulaDlg::~FormulaDlg() = default;

void FormulaDlg::showEvent(QShowEvent* event) {
  // Filled before the base class handles the event; showing the dialog again keeps the existing
  // model and its text.
  if (!model_) OnInitDialog();
  QDialog::showEvent(event);
}

void FormulaDlg::OnInitDialog() {
  model_ =
      std::make_unique<FormulaModel>(FieldList, QString::fromStdString(InitialExpression), Check);
  FieldGrid->SetFixedCols(0);
  FieldGrid->SetFixedRows(1);
  FieldGrid->SetRows(1);
  FieldGrid->SetCols(3);
  const struct {
    const char* caption;
    int twips;
  } kColumns[] = {{"序号", 600}, {"字段名称", 1200}, {"字段属性", 1200}};
  for (int c = 0; c < 3; ++c) {
    FieldGrid->SetTextMatrix(0, c, QString::fromUtf8(kColumns[c].caption));
    // A twip is 1/1440 inch, so at 96 dpi 600 twips become 40 pixels and 1200 become 80.
    FieldGrid->SetColWidth(c, kColumns[c].twips * logicalDpiX() / 1440);
    FieldGrid->SetColAlignment(c, ui::FlexGrid::Align::Center);
  }
  // Rows must follow the order of Fields(), since OnFieldDblClick takes grid row n for field n -
  // 1.
  for (const FormulaField& field : model_->Fields()) {
    FieldGrid->AddItem(QString());
    const int row = FieldGrid->Rows() - 1;
    FieldGrid->SetTextMatrix(row, 0, QString::fromStdString(field.number));
    FieldGrid->SetTextMatrix(row, 1, QString::fromStdString(field.name));
    FieldGrid->SetTextMatrix(row, 2, QString::fromStdString(field.type));
  }
  for (int r = 0; r < FieldGrid->Rows(); ++r)
    FieldGrid->SetRowHeight(r, 300 * logicalDpiY() / 1440);
  // Without fields only the caption row exists, and no cell is made current.
  if (FieldGrid->Rows() > 1) FieldGrid->SetCurrent(1, 1);
  ExpressionEdit->setPlainText(model_->Text());
}

void FormulaDlg::ShowExpression() {
  ExpressionEdit->setPlainText(model_->Text());
  // setPlainText puts the cursor back at the start, so the caret is restored afterwards.
  // textCursor() returns a copy, which takes effect only through setTextCursor.
  QTextCursor cursor = ExpressionEdit->textCursor();
  cursor.setPosition(model_->Caret());
  ExpressionEdit->setTextCursor(cursor);
  ExpressionEdit->setFocus();
}

void FormulaDlg::OnKey(const QString& word) {
  if (!model_) OnInitDialog();
  // selectionEnd is the plain cursor position when nothing is selected, and the end of the
  // selection otherwise.
  model_->OnKey(word, ExpressionEdit->textCursor().selectionEnd());
  ShowExpression();
}

void FormulaDlg::OnFieldDblClick() {
  if (!model_) OnInitDialog();
  const int row = FieldGrid->Row();
  if (row < 1) return;
  const int before = static_cast<int>(model_->Text().size());
  model_->OnFieldDblClick(row - 1, ExpressionEdit->textCursor().selectionEnd());
  // An unchanged length is taken to mean that the model inserted nothing; the box then keeps its
  // cursor and selection.
  if (static_cast<int>(model_->Text().size()) != before) ShowExpression();
}

void FormulaDlg::OnOK() {
  if (!model_) OnInitDialog();
  // A refusal leaves the dialog open and FieldList untouched. After a cancel FieldList still holds
  // the fields, so a caller must look at the dialog's result before reading it as an expression.
  if (!model_->OnOK()) return;
  FieldList = model_->Text().toStdString();
  accept();
}

}  // namespace koval::designer
