/*
 * Collects a name and a mnemonic and returns them as two parallel lists. exec builds the headings
 * from m_strNameCaption, which the opener sets beforehand; OnOK fills the values in the same
 * order, so index 0 is the name and index 1 the mnemonic in both.
 */
#include "client/query/CKeHuOptionDlg.h"

#include <QGridLayout>

#include "client/widgets/CXPButton.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/Prompt.h"

namespace koval::client {

CKeHuOptionDlg::CKeHuOptionDlg(QWidget* parent)
    : QDialog(parent),
      NameLabel(new QLabel(QStringLiteral("名  称："), this)),
      NameEdit(new QLineEdit(this)),
      MnemonicEdit(new QLineEdit(this)),
      OkButton(new CXPButton(QStringLiteral("确定(&O)"), this)),
      CancelButton(new CXPButton(QStringLiteral("取消(&C)"), this)) {
  setWindowTitle(QStringLiteral("过滤条件"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  auto* layout = new QGridLayout(this);
  layout->addWidget(NameLabel, 0, 0);
  layout->addWidget(NameEdit, 0, 1);
  auto* mnemonic = new QLabel(QStringLiteral("助记符："), this);
  NameByCaption(*MnemonicEdit, *mnemonic);
  layout->addWidget(mnemonic, 1, 0);
  layout->addWidget(MnemonicEdit, 1, 1);
  layout->addWidget(OkButton, 0, 2);
  layout->addWidget(CancelButton, 1, 2);
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &CKeHuOptionDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int CKeHuOptionDlg::exec() {
  OnInitDialog();
  return QDialog::exec();
}

// The caption is known only now, so the name field gets its label here and not in the constructor.
// With m_strNameCaption "客户" the label reads "客户：" while the heading stays "客户", without the
// colon.
void CKeHuOptionDlg::OnInitDialog() {
  NameLabel->setText(QString::fromStdString(m_strNameCaption + "："));
  NameByCaption(*NameEdit, *NameLabel);
  m_arrFieldNames = {m_strNameCaption, "助记符"};
}

void CKeHuOptionDlg::OnOK() {
  m_arrValues = {NameEdit->text().toStdString(), MnemonicEdit->text().toStdString()};
  // One filled field is enough, and the other goes back as an empty string.
  if (m_arrValues[0].empty() && m_arrValues[1].empty()) {
    Prompt("请输入至少一个过滤条件!", ui::MessageIcon::Warning);
    return;
  }
  accept();
}

}  // namespace koval::client
