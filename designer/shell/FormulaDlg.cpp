#include "designer/shell/FormulaDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "client/shell/CTamselGrid.h"
#include "client/shell/CXPButton.h"
#include "common/TabRowText.h"
#include "designer/shell/DesignerCommon.h"

namespace koval::designer {
namespace {

// The keypad, row by row.
const std::vector<std::vector<const char*>> kKeypad = {
    {"1", "2", "3", "+", "那么", "否则", "如果"},
    {"4", "5", "6", "-", "(", ")", ";", ","},
    {"7", "8", "9", "*", ">", "<", "!=", "{"},
    {"0", "=", "/", "和", "或", "非", "}"},
};

bool IsDigit(const QString& caption) {
  return caption.size() == 1 && caption[0].isDigit();
}

}  // namespace

std::vector<FormulaField> ParseFormulaFieldList(std::string_view fieldList) {
  std::vector<FormulaField> fields;
  for (std::vector<std::string>& cells : TabRowReader::ReadAll(fieldList, 3))
    fields.push_back({std::move(cells[0]), std::move(cells[1]), std::move(cells[2])});
  return fields;
}

FormulaEdit InsertAtSelectionEnd(const QString& text, int selectionEnd, const QString& word) {
  return {text.left(selectionEnd) + word + text.mid(selectionEnd),
          selectionEnd + static_cast<int>(word.size())};
}

std::optional<QString> FieldReference(const FormulaField& field) {
  if (field.type != "整数型" && field.type != "浮点型") return std::nullopt;
  return "[" + QString::fromStdString(field.number) + "]";
}

FormulaDlg::FormulaDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("计算公式");
  FieldGrid = new client::CTamselGrid(this);
  ExpressionEdit = new QPlainTextEdit(this);
  ExpressionEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  OkButton = MakeButton(this, "存盘退出(&O)", "存盘退出", "存盘退出");
  CancelButton = MakeButton(this, "退   出(&C)", "退出", "退出");
  OkButton->setDefault(true);

  auto* keypad = new QGroupBox("操作运算符", this);
  auto* keys = new QGridLayout(keypad);
  for (int row = 0; row < static_cast<int>(kKeypad.size()); ++row) {
    int column = 0;
    for (const char* caption : kKeypad[row]) {
      const QString text = QString::fromUtf8(caption);
      auto* key = MakeButton(keypad, text, text, (IsDigit(text) ? "数字" : "符号") + text);
      // "=" is twice as wide as the other keys.
      const int span = text == "=" ? 2 : 1;
      keys->addWidget(key, row, column, 1, span);
      column += span;
      Keys.push_back(key);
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
}

void FormulaDlg::showEvent(QShowEvent* event) {
  if (!initialised_) {
    initialised_ = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void FormulaDlg::OnInitDialog() {
  InitFieldGrid();
  FillFieldGrid();
  ExpressionEdit->setPlainText(QString::fromStdString(InitialExpression));
}

void FormulaDlg::InitFieldGrid() {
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
    FieldGrid->SetColWidth(c, kColumns[c].twips * logicalDpiX() / 1440);
    FieldGrid->SetColAlignment(c, ui::FlexGrid::Align::Center);
  }
}

void FormulaDlg::FillFieldGrid() {
  for (const FormulaField& field : ParseFormulaFieldList(FieldList)) {
    FieldGrid->AddItem(QString());
    const int row = FieldGrid->Rows() - 1;
    FieldGrid->SetTextMatrix(row, 0, QString::fromStdString(field.number));
    FieldGrid->SetTextMatrix(row, 1, QString::fromStdString(field.name));
    FieldGrid->SetTextMatrix(row, 2, QString::fromStdString(field.type));
  }
  for (int r = 0; r < FieldGrid->Rows(); ++r)
    FieldGrid->SetRowHeight(r, 300 * logicalDpiY() / 1440);
  if (FieldGrid->Rows() > 1) FieldGrid->SetCurrent(1, 1);
}

void FormulaDlg::Insert(const QString& word) {
  QTextCursor cursor = ExpressionEdit->textCursor();
  const FormulaEdit edit =
      InsertAtSelectionEnd(ExpressionEdit->toPlainText(), cursor.selectionEnd(), word);
  ExpressionEdit->setPlainText(edit.text);
  cursor = ExpressionEdit->textCursor();
  cursor.setPosition(edit.caret);
  ExpressionEdit->setTextCursor(cursor);
  ExpressionEdit->setFocus();
}

void FormulaDlg::OnKey(const QString& word) {
  Insert(word);
}

void FormulaDlg::OnFieldDblClick() {
  const int row = FieldGrid->Row();
  if (row < 1) return;
  const FormulaField field{FieldGrid->TextMatrix(row, 0).toStdString(),
                           FieldGrid->TextMatrix(row, 1).toStdString(),
                           FieldGrid->TextMatrix(row, 2).toStdString()};
  if (std::optional<QString> reference = FieldReference(field)) Insert(*reference);
}

void FormulaDlg::OnOK() {
  FieldList = ExpressionEdit->toPlainText().toStdString();
  accept();
}

}  // namespace koval::designer
