/*
 * Shows a FinanceLogin as a group box and passes the operator's entries to it. Period date and
 * password are read from the controls just before the login needs them, and ShowLogin refills the
 * controls from the login's state afterwards. While it does, showing_ is set so that the signals
 * of the refill do not pass for choices. Changed is called after a successful connect and after a
 * release.
 */
#include "client/finance/FinanceLoginBox.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include "client/admin/WaitCursor.h"
#include "client/widgets/CMycombobox.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DateField.h"
#include "client/widgets/FieldLabel.h"

namespace koval::client {

FinanceLoginBox::FinanceLoginBox(FinanceLogin& login, QWidget* parent)
    : QGroupBox(QStringLiteral("连接财务系统"), parent),
      AccountSetBox(new CMycombobox(this)),
      OperatorBox(new CMycombobox(this)),
      PasswordEdit(new QLineEdit(this)),
      PeriodEdit(new DateField(this)),
      ConnectButton(new CXPButton(QStringLiteral("连接财务系统(&E)"), this)),
      ReleaseButton(new CXPButton(QStringLiteral("释放连接财务系统(&R)"), this)),
      login_(login) {
  PasswordEdit->setEchoMode(QLineEdit::Password);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("财 务 账 套："), AccountSetBox);
  form->addRow(QStringLiteral("登 录 用 户："), OperatorBox);
  form->addRow(QStringLiteral("密       码："), PasswordEdit);
  form->addRow(QStringLiteral("会 计 期 间："), PeriodEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ConnectButton);
  buttons->addWidget(ReleaseButton);
  form->addRow(buttons);
  NameFormFields(*form);
  setLayout(form);
  SetClientToolTip(ConnectButton, QStringLiteral("连接财务系统"), QStringLiteral("连接财务系统"));
  connect(AccountSetBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (showing_) return;
    // The date goes in first, because SelectAccountSet may move it into the new set's periods;
    // ShowLogin then shows the result.
    TakePeriodDate();
    login_.SelectAccountSet(index);
    ShowLogin();
  });
  connect(OperatorBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    // No refill follows, since a new operator changes only rights and block, which the box does
    // not show.
    if (!showing_) login_.SelectOperator(index);
  });
  connect(ConnectButton, &QPushButton::clicked, this, &FinanceLoginBox::OnConnect);
  connect(ReleaseButton, &QPushButton::clicked, this, &FinanceLoginBox::OnRelease);
}

void FinanceLoginBox::TakePeriodDate() {
  const QDate date = PeriodEdit->date();
  login_.PeriodDate = {date.year(), date.month(), date.day()};
}

// Call it with showing_ set: clearing the list reports index -1, which would otherwise reach
// SelectOperator and drop the choice.
void FinanceLoginBox::ShowOperators() {
  OperatorBox->clear();
  for (const FinanceOperatorRecord& record : login_.Operators())
    OperatorBox->addItem(QString::fromStdString(record.Name), record.Id);
  OperatorBox->setCurrentIndex(login_.SelectedOperator());
}

void FinanceLoginBox::ShowLogin() {
  showing_ = true;
  AccountSetBox->clear();
  for (const FinanceAccountSetRecord& record : login_.AccountSets())
    AccountSetBox->addItem(QString::fromStdString(record.Name), record.Number);
  // The entries stand in the order of AccountSets(), so the login's index fits the box unchanged.
  AccountSetBox->setCurrentIndex(login_.SelectedAccountSet());
  ShowOperators();
  const Day& day = login_.PeriodDate;
  PeriodEdit->setDate(QDate(day.year, day.month, day.day));
  // A connection of another window locks the entries as well, but the release button needs a
  // successful Connect of this login.
  const bool connected = login_.FinanceConnected == 1;
  for (QWidget* control : {static_cast<QWidget*>(AccountSetBox), static_cast<QWidget*>(OperatorBox),
                           static_cast<QWidget*>(PasswordEdit), static_cast<QWidget*>(PeriodEdit),
                           static_cast<QWidget*>(ConnectButton)})
    control->setEnabled(!connected);
  ReleaseButton->setEnabled(login_.ReleaseEnabled());
  showing_ = false;
}

void FinanceLoginBox::OnConnect() {
  // The constructor connects no signal of the date field, so its current value has to be fetched
  // here.
  TakePeriodDate();
  WaitCursor cursor;
  const bool connected = login_.Connect(PasswordEdit->text().toStdString());
  cursor.End();
  // Other failures keep the typed password for the next attempt.
  if (login_.PasswordRefused()) PasswordEdit->clear();
  if (!connected) {
    // A refused period date goes back to the set's first day.
    const Day& day = login_.PeriodDate;
    PeriodEdit->setDate(QDate(day.year, day.month, day.day));
    return;
  }
  ShowLogin();
  if (Changed) Changed();
}

void FinanceLoginBox::OnRelease() {
  login_.Release();
  // FinanceConnected is 0 by now, so this refill makes the entries usable again.
  ShowLogin();
  if (Changed) Changed();
}

}  // namespace koval::client
