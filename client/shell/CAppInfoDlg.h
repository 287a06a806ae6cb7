#pragma once
// The framework's own About box: a white dialog naming the organization and the owner this
// computer is registered to. The client offers it through CTradedeskApp::ShowAppInfo only; its
// menu's About entry opens CAboutOurSoftDlg.
#include <QDialog>
#include <string>

class QLabel;

namespace koval::client {

// The registered organization and owner, from the machine's "windows\currentversion" key, or
// from "windows nt\currentversion" when the first key is not there.
struct RegisteredNames {
  std::string organization;
  std::string owner;

  static RegisteredNames Read();
};

class CAppInfoDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAppInfoDlg(QWidget* parent = nullptr);

  QLabel* OrganizationText;  // 1078
  QLabel* OwnerText;         // 1079
};

}  // namespace koval::client
