#pragma once
// The account-set wizard (建账向导): the view of CreateZtModel. The names of a new account set,
// the database server that will hold it, its start date, costing mode and the set to copy.
#include <cstdint>

#include "client/admin/CreateZtModel.h"
#include "client/admin/SystemPanel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace koval::client {

class CMyedit;
class CXPButton;

class CCreateZTDlg : public SystemPanel {
  Q_OBJECT

 public:
  explicit CCreateZTDlg(QWidget* parent = nullptr);

  int ContextPopup() const override { return 0; }

  // 0 when the fine-right service cannot be created.
  int OnInitDialog();
  void OnOK();
  void OnCopyStructure();
  void FillCopySourceCombo();
  // The fields as they stand.
  NewAccountSetInput Input() const;

  CreateZtModel& Model() { return model_; }

  CMyedit* SetNameEdit;        // 1002
  CMyedit* UnitNameEdit;       // 1012
  CMyedit* ServerEdit;         // 1029
  CMyedit* UserEdit;           // 1031
  CMyedit* PasswordEdit;       // 1032
  QDateEdit* StartDateEdit;    // 1020
  QRadioButton* PerProduct;    // 1053 "不分仓库"
  QRadioButton* PerWarehouse;  // 1054 "分仓库"
  QCheckBox* CopyCheck;        // 1009 " 复制账套结构："
  QComboBox* SourceBox;        // 1100
  QCheckBox* KeepBasicCheck;   // 1055 "复制基本信息"
  CXPButton* CreateButton;     // 1 "创建账套(&B)"
  CXPButton* ExitButton;       // 2 "退   出", hidden
  QGroupBox* Frame;            // 1025 "创建账套"
  QLabel* Note;                // 1026

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QButtonGroup* costing_;
  AppSession session_;
  CreateZtModel model_{session_};
};

}  // namespace koval::client
