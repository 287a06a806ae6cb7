#pragma once
// The login dialog: the operator chooses an account set and a user, types the password and the
// login date; OK writes the session row of this workstation and publishes it (EnterModel does
// the work). It runs at start-up and for a re-login.
#include <QDialog>
#include <QFont>
#include <QTimer>

#include "client/shell/EnterModel.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace koval::client {

class CXPButton;

class CEnterDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CEnterDlg(QWidget* parent = nullptr);

  // 0 at start-up, 1 for a re-login; set by the caller before the dialog runs.
  int ReloginFlag = 0;

  void FillAccountSets(int flag);
  void FillUsers();
  void OnAccountSetChanged(int index);
  void OnUserChanged(int index);
  void OnLogin();
  void OnServerSettings();
  void OnChangePassword();
  void OnShowAllSets();
  // One step of the banner along the bottom of the dialog.
  void StepBanner();

  EnterModel& model() { return model_; }

  QComboBox* AccountSetBox;   // "注册账套(&A)"
  QComboBox* UserBox;         // "登录用户(&U)"
  QLineEdit* PasswordEdit;    // "用户密码(&P)"
  QDateEdit* LoginDateEdit;   // "登录日期(&D)"
  CXPButton* OkButton;        // "确定(&O)"
  CXPButton* SettingsButton;  // "设置(&S)"
  CXPButton* CancelButton;    // "取消(&C)"
  QPushButton* ChangePasswordButton;
  CXPButton* ShowAllButton;  // "全部弹出(&Z)"

  QString LoginBannerText;
  int LoginBannerX = 200;
  // The strip along the bottom that the banner moves in.
  QRect BannerStrip() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void OnInitDialog();
  void ShowAccountSets();
  void ShowUsers();

  EnterModel model_;
  QTimer bannerTimer_;
  QFont bannerFont_;
  bool initialised_ = false;
};

}  // namespace koval::client
