/*
 * Runs the fixed-column question as a modal dialog over values the opener sets beforehand: the
 * table id, the column count and the current fixed count. Showing it copies that count into the
 * edit, and OK reads the edit back. m_nFixCols changes only once the file is written, so a refusal
 * or a failed write leaves it as it was.
 */
#include "client/query/CSetFixColDlg.h"

#include <QRegularExpressionValidator>

#include "client/query/LayoutFiles.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/Prompt.h"
#include "platform/text/Trim.h"

namespace koval::client {

CSetFixColDlg::CSetFixColDlg(QWidget* parent)
    : QDialog(parent),
      FixColEdit(new QLineEdit(this)),
      OkButton(new CXPButton(QStringLiteral("确定(&O)"), this)),
      CancelButton(new CXPButton(QStringLiteral("取消(&C)"), this)) {
  setWindowTitle(QStringLiteral("设置固定列"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  FixColEdit->setAlignment(Qt::AlignRight);
  // Digits only, but an empty text passes too, so OnOK still has to check the range.
  FixColEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
  OkButton->setDefault(true);
  LayOutFieldsAndButtons(*this, {{QStringLiteral("固定列号："), FixColEdit}},
                         {OkButton, CancelButton});
  connect(OkButton, &QPushButton::clicked, this, &CSetFixColDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int CSetFixColDlg::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CSetFixColDlg::OnInitDialog() {
  // A count of 0 leaves the edit empty instead of offering a number OnOK would refuse.
  if (m_nFixCols != 0) FixColEdit->setText(QString::number(m_nFixCols));
}

void CSetFixColDlg::OnOK() {
  const std::string typed = FixColEdit->text().toStdString();
  const int n = text::LeadingInt(typed);
  // At least one column stays outside the fixed ones: with m_nCols 8 the numbers 1 to 7 pass, and
  // with 1 none does.
  if (n < 1 || n > m_nCols - 1) {
    Prompt("填入的固定列值只能在 1到 " + std::to_string(m_nCols - 1) + " 之间",
           ui::MessageIcon::Warning);
    return;
  }
  if (Prompt("您真的要改变当前表格的固定列吗?一旦改变,设置将保存!", ui::MessageIcon::Question,
             ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
    return;
  const query::LayoutFiles files = query::LayoutFiles::Of(AppSession());
  query::EnsureFolder(files.FixFolder());
  if (!query::WriteFile(files.FixColFile(m_nTableID), typed)) {
    Prompt("创建文件失败!!", ui::MessageIcon::Error);
    return;
  }
  m_nFixCols = n;
  accept();
}

}  // namespace koval::client
