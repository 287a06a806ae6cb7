#include "client/query/CDisCountDlg.h"

#include "client/query/QueryCommon.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/DiscountRate.h"
#include "client/widgets/Prompt.h"
#include "platform/text/Figure.h"

namespace koval::client {

CDisCountDlg::CDisCountDlg(QWidget* parent)
    : QDialog(parent),
      RateEdit(new QLineEdit(this)),
      WholeBillButton(new CXPButton(QStringLiteral("全单(&O)"), this)),
      SingleLineButton(new CXPButton(QStringLiteral("单一打折(&D)"), this)),
      CancelDiscountButton(new CXPButton(QStringLiteral("取消打折(&C)"), this)) {
  setWindowTitle(QStringLiteral("打折比率"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  // The rate is a percent of the price paid (85 takes 15 % off), which its caption says: a rate
  // read as a tenth or a fraction would leave a price near nothing without a word.
  LayOutFieldsAndButtons(*this, {{QStringLiteral("打折比率(%):"), RateEdit}},
                         {WholeBillButton, SingleLineButton, CancelDiscountButton});
  connect(WholeBillButton, &QPushButton::clicked, this, [this] { OnApply(1); });
  connect(SingleLineButton, &QPushButton::clicked, this, [this] { OnApply(0); });
  connect(CancelDiscountButton, &QPushButton::clicked, this, &CDisCountDlg::OnCancelDiscount);
}

int CDisCountDlg::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CDisCountDlg::OnInitDialog() {
  SetClientToolTip(WholeBillButton, QStringLiteral("确定"), QStringLiteral("确定"));
  m_nMode = 1;
  // The last rate with its decimals: rounded, 85.5 would be applied again as 86.
  RateEdit->setText(QString::fromStdString(text::FigureText(m_dRate)));
  // The last rate stands selected: a new one typed replaces it instead of running on from it.
  RateEdit->selectAll();
  RateEdit->setFocus();
}

void CDisCountDlg::OnApply(int mode) {
  const auto rate = text::ReadAmount(RateEdit->text().toStdString());
  if (!rate) {
    Prompt("数据格式错误!", ui::MessageIcon::Warning);
    return;
  }
  // Nothing at or below 0 is a price, and 100 or more leaves the price as it is or raises it.
  if (!DiscountRateAllowed(*rate)) {
    Prompt(kDiscountRateRange, ui::MessageIcon::Warning);
    RateEdit->selectAll();
    RateEdit->setFocus();
    return;
  }
  m_nMode = mode;
  m_dRate = *rate;
  accept();
}

void CDisCountDlg::OnCancelDiscount() {
  m_nMode = 2;
  accept();
}

}  // namespace koval::client
