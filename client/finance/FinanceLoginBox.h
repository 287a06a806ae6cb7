#pragma once
// The group "连接财务系统" that the voucher-template window and the cashier window share: the
// finance account set, the operator, the password, the accounting-period date and the connect
// and release buttons, bound to the window model's FinanceLogin.
#include <QGroupBox>
#include <functional>

#include "client/finance/FinanceLogin.h"

class QDateEdit;
class QLineEdit;

namespace koval::client {

class CMycombobox;
class CXPButton;

class FinanceLoginBox : public QGroupBox {
  Q_OBJECT

 public:
  FinanceLoginBox(FinanceLogin& login, QWidget* parent);

  // The lists, the date and the buttons as the login now stands.
  void ShowLogin();
  void OnConnect();
  void OnRelease();

  CMycombobox* AccountSetBox;  // 1001 "财 务 账 套："
  CMycombobox* OperatorBox;    // 1005 "登 录 用 户："
  QLineEdit* PasswordEdit;     // 1012 "密       码："
  QDateEdit* PeriodEdit;       // 1020 "会 计 期 间："
  CXPButton* ConnectButton;    // 1016 "连接财务系统(&E)"
  CXPButton* ReleaseButton;    // 1017 "释放连接财务系统(&R)"
  // The owner shows its own controls again after a connect or a release.
  std::function<void()> Changed;

 private:
  void ShowOperators();
  void TakePeriodDate();

  FinanceLogin& login_;
  bool showing_ = false;
};

}  // namespace koval::client
