#pragma once
// "过滤条件" of the product window's locate: up to five condition fields labelled with the
// names of a table's tree-show columns, then the mnemonic field. It collects the texts only; what
// it computes is master::ProductFilterModel's.
#include <QDialog>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/master/ProductFilterModel.h"

class QLabel;
class QLineEdit;

namespace koval::client {

class CXPButton;

class CCpOptionDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CCpOptionDlg(QWidget* parent = nullptr);

  int exec() override;
  void OnInitDialog();
  void LoadConditionLabels();
  void OnOK();

  // Input: the table whose tree-show columns label the fields.
  int32_t m_nTableID = 0;
  // Output after OK: the labels in field order, then "助记符"; and the texts in the same order.
  std::vector<std::string> m_arrNames;
  std::vector<std::string> m_arrValues;

  static constexpr int kPositions = master::ProductFilterModel::kPositions;
  std::array<QLabel*, kPositions> ConditionLabels;    // 1046, 1025, 1026, 1028, 1029
  std::array<QLineEdit*, kPositions> ConditionEdits;  // 1003, 1008, 1007, 1011, 1012
  QLabel* MnemonicLabel;                              // 1027
  QLineEdit* MnemonicEdit;                            // 1009
  CXPButton* OkButton;
  CXPButton* CancelButton;

 private:
  // The mnemonic field at the place of condition `position` (0 to kPositions).
  void PlaceMnemonic(int position);

  master::ProductFilterModel model_;
};

}  // namespace koval::client
