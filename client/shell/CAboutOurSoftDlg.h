#pragma once
// The About box of the system menu: the product, links to its maker, the workstation's system
// information program.
#include <QDialog>

class QLabel;

namespace koval::client {

class CXPButton;

class CAboutOurSoftDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutOurSoftDlg(QWidget* parent = nullptr);

  // Starts the system information program; whether it could be started is not looked at.
  void OnSystemInfo();

  static const QString kSystemInfoProgram;
  static const QString kMailLink;
  static const QString kWebLink;

  QLabel* MailLink;             // "给我们写信"
  QLabel* WebLink;              // "与我们联系"
  CXPButton* SystemInfoButton;  // "系统信息(&S)"
  CXPButton* OkButton;          // "确   定(&Q)"

 private:
  void OnInitDialog();
};

}  // namespace koval::client
