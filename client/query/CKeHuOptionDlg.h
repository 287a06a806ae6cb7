#pragma once
// "过滤条件": a name and a mnemonic to look for in a code table's grid. The opener names the
// name column; after OK it finds the two headings and the two values (empty ones too).
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <string>
#include <vector>

namespace koval::client {

class CXPButton;

class CKeHuOptionDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CKeHuOptionDlg(QWidget* parent = nullptr);

  int exec() override;
  void OnInitDialog();
  void OnOK();

  std::string m_strNameCaption;
  std::vector<std::string> m_arrFieldNames;
  std::vector<std::string> m_arrValues;

  QLabel* NameLabel;        // 1046
  QLineEdit* NameEdit;      // 1003
  QLineEdit* MnemonicEdit;  // 1009
  CXPButton* OkButton;
  CXPButton* CancelButton;
};

}  // namespace koval::client
