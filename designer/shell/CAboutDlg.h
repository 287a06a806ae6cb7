#pragma once
// "关于Koval设计平台": the product, links to its maker, and the workstation's system information
// program.
#include <QDialog>

class QLabel;

namespace koval::client {
class CXPButton;
}

namespace koval::designer {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

  // Starts the system information program; whether it could be started is not looked at.
  void OnSysInfo();

  QLabel* MailLink = nullptr;                  // 1015 "给我们写信"
  QLabel* WebLink = nullptr;                   // 1016 "与我们联系"
  client::CXPButton* SysInfoButton = nullptr;  // 1011 "系统信息(&S)"
  client::CXPButton* OkButton = nullptr;       // "确   定(&Q)"
};

}  // namespace koval::designer
