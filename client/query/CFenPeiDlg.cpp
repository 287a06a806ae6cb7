/*
 * Asks one of two questions in the same dialog, chosen by m_nQuestion, which the caller sets
 * before exec. OnInitDialog shows the fields of that question and fills them from the members, and
 * OnOK writes the answer back to m_nAllocMode or m_nBillNumber. The member of the other question
 * is left alone.
 */
#include "client/query/CFenPeiDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "client/query/DeliveryBillCheck.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/FieldLabel.h"
#include "platform/text/Trim.h"

namespace koval::client {

CFenPeiDlg::CFenPeiDlg(QWidget* parent)
    : QDialog(parent),
      MainQuantityRadio(new QRadioButton(QStringLiteral("主数量"), this)),
      ActualQuantityRadio(new QRadioButton(QStringLiteral("实际数量"), this)),
      BillLabel(new QLabel(QStringLiteral("销售发货单号："), this)),
      BillEdit(new QLineEdit(this)),
      OkButton(new CXPButton(QStringLiteral("确  定(&O)"), this)) {
  setWindowTitle(QStringLiteral("分配方式"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  auto* group = new QGroupBox(this);
  auto* radios = new QHBoxLayout(group);
  radios->addWidget(MainQuantityRadio);
  radios->addWidget(ActualQuantityRadio);
  auto* bill = new QHBoxLayout;
  bill->addWidget(BillLabel);
  bill->addWidget(BillEdit);
  NameByCaption(*BillEdit, *BillLabel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(bill);
  layout->addWidget(OkButton, 0, Qt::AlignRight);
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &CFenPeiDlg::OnOK);
}

int CFenPeiDlg::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CFenPeiDlg::OnInitDialog() {
  const bool askBill = m_nQuestion == 1;
  BillLabel->setVisible(askBill);
  BillEdit->setVisible(askBill);
  MainQuantityRadio->setVisible(!askBill);
  ActualQuantityRadio->setVisible(!askBill);
  // Adding the radio buttons to the group's layout made the group box their parent, so this hides
  // the frame that would otherwise stand empty.
  MainQuantityRadio->parentWidget()->setVisible(!askBill);
  setWindowTitle(askBill ? QStringLiteral("销售发货单号") : QStringLiteral("分配方式"));
  BillEdit->setText(QString::number(m_nBillNumber));
  (m_nAllocMode == 1 ? ActualQuantityRadio : MainQuantityRadio)->setChecked(true);
}

void CFenPeiDlg::OnOK() {
  if (m_nQuestion != 1) {
    m_nAllocMode = ActualQuantityRadio->isChecked() ? 1 : 0;
    accept();
    return;
  }
  const int32_t number = text::LeadingInt(BillEdit->text().toStdString());
  // A refused number keeps the dialog open and m_nBillNumber as it was.
  if (!query::AcceptDeliveryBill(number)) return;
  m_nBillNumber = number;
  accept();
}

void CFenPeiDlg::reject() {
  // Escape and the window's close arrive here. The allocation mode must be answered with OK, so
  // they are ignored for it; the bill number may be cancelled.
  if (m_nQuestion == 1) QDialog::reject();
}

}  // namespace koval::client
