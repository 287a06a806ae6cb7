#pragma once
// "查询列过滤窗口": which columns of a bill query's grid are shown. The opener gives the columns
// offered (headings and field ids) and the path of the shown-columns file; OK writes the checked
// ids to it ("%d;" each), after the operator confirms.
#include <QDialog>
#include <QListWidget>
#include <cstdint>
#include <string>
#include <vector>

namespace koval::client {

class CXPButton;

class CSearchFilterDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSearchFilterDlg(QWidget* parent = nullptr);

  int exec() override;
  void OnInitDialog();
  void FillColumnList();
  void OnSelectAll();
  void OnClearAll();
  void OnInvert();
  void OnListClick(QListWidgetItem* item);
  void OnOK();

  // Whether list item i is checked (image 1).
  bool Checked(int i) const;

  std::string m_strFile;
  std::vector<std::string> m_arrColNames;
  std::vector<int32_t> m_arrColIds;
  std::vector<int32_t> m_arrCheckedIds;
  int32_t m_nTableID = 0;

  QListWidget* m_list;  // 1063
  CXPButton* OkButton;
  CXPButton* CancelButton;
  CXPButton* InvertButton;     // 1156 "反选(&U)"
  CXPButton* SelectAllButton;  // 1154 "全选(&A)"
  CXPButton* ClearButton;      // 1155 "清除(&L)"

 private:
  void SetChecked(int i, bool checked);
  bool initialised_ = false;
};

}  // namespace koval::client
