/*
 * Asks for an amount range and hands it back as text. exec puts the caption for m_nAmountKind on
 * the label before the dialog shows, so the opener must set that field first. OnOK parses both
 * texts to check them, but stores the typed strings, and accepts only when both parse and stand in
 * order.
 */
#include "client/query/CFuJiaFilterDlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "client/query/QueryCommon.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/Prompt.h"
#include "platform/text/Figure.h"
#include "platform/text/Trim.h"

namespace koval::client {

CFuJiaFilterDlg::CFuJiaFilterDlg(QWidget* parent)
    : QDialog(parent),
      AmountLabel(new QLabel(this)),
      FromEdit(new QLineEdit(this)),
      ToEdit(new QLineEdit(this)),
      OkButton(new CXPButton(QStringLiteral("确定(&O)"), this)),
      CancelButton(new CXPButton(QStringLiteral("取消(&C)"), this)) {
  setWindowTitle(QStringLiteral("附加查询条件"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  auto* range = new QHBoxLayout;
  range->addWidget(AmountLabel);
  range->addWidget(FromEdit);
  range->addWidget(new QLabel(QStringLiteral("至"), this));
  range->addWidget(ToEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(range);
  layout->addLayout(buttons);
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &CFuJiaFilterDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int CFuJiaFilterDlg::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CFuJiaFilterDlg::OnInitDialog() {
  AmountLabel->setText(m_nAmountKind == 0 ? QStringLiteral("折扣后金额")
                                          : QStringLiteral("采购金额"));
  NameRange(*FromEdit, *ToEdit, AmountLabel->text());
}

void CFuJiaFilterDlg::OnOK() {
  const std::string from = FromEdit->text().toStdString();
  const std::string to = ToEdit->text().toStdString();
  const auto fromValue = text::ReadAmount(from);
  const auto toValue = text::ReadAmount(to);
  // The bad text is named (a badly grouped "1,0.5" looks like a figure); both edits keep it.
  if (!fromValue || !toValue) {
    // If the first text parsed, the second must be the bad one; otherwise the first is named, even
    // when both are bad. A blank text leaves nothing to name, so the message stands alone.
    const std::string bad(text::Trim(fromValue ? to : from));
    Prompt(bad.empty() ? "数据格式错误" : "数据格式错误: " + bad, ui::MessageIcon::Warning);
    return;
  }
  // Equal ends pass: 100 to 100 is accepted, 100.01 to 100 is not.
  if (*fromValue > *toValue) {
    Prompt("起始金额不能大于结束金额", ui::MessageIcon::Warning);
    return;
  }
  // Written only past both checks, so a refused or cancelled entry leaves the earlier strings as
  // they were.
  m_strFrom = from;
  m_strTo = to;
  accept();
}

}  // namespace koval::client
