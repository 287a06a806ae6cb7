#pragma once
// The backup path dialog (数据备份): where a backup goes (mode 0) or which backup file a restore
// reads (mode 1).
#include <string>
#include "client/admin/AdminDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace koval::client {

class CXPButton;

class CDATABEIFENDlg : public AdminDialog {
  Q_OBJECT

 public:
  explicit CDATABEIFENDlg(QWidget* parent = nullptr);

  // Set by the caller before the dialog runs: 0 backup, 1 restore from a file.
  int Mode = 0;
  // Read by the caller after IDOK.
  std::string ChosenPath;

  void OnInitDialog() override;
  void OnBrowse();
  void OnOK();

  QLabel* Caption;            // 1025 "选择备份路径："
  QLineEdit* PathEdit;        // 1002, read only
  QPushButton* BrowseButton;  // 1004 "..."
  CXPButton* OkButton;        // 1 "确定(&O)"
  CXPButton* CancelButton;    // 2 "取消(&C)"

 protected:
 private:
};

}  // namespace koval::client
