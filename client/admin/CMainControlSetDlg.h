#pragma once
// The main-console settings (主控台设置): the view of MainControlModel. The chosen group's modules
// with their pictures on the left, the gallery of the 39 pictures on the right; 更改 or a double
// click gives the selected module the selected picture.

#include "client/admin/AdminDialog.h"
#include "client/admin/MainControlModel.h"

class QComboBox;
class QListWidget;

namespace koval::client {

class CXPButton;

class CMainControlSetDlg : public AdminDialog {
  Q_OBJECT

 public:
  explicit CMainControlSetDlg(QWidget* parent = nullptr);

  void OnInitDialog() override;
  void LoadModules();
  void FillGallery();
  void OnChange();
  void OnSave();
  void OnLeave();

  MainControlModel& Model() { return model_; }

  QComboBox* GroupBox;       // 1113
  QListWidget* ModuleList;   // 1063
  QListWidget* GalleryList;  // 1064
  CXPButton* ChangeButton;   // 1114 "更改(&C)"
  CXPButton* SaveButton;     // 1030 "保存(&S)"
  CXPButton* LeaveButton;    // 1050 "退出(&E)"
  CXPButton* DefaultButton;  // 1115 "默认设置(&D)", hidden

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowModules();

  AppSession session_;
  MainControlModel model_{session_};
};

}  // namespace koval::client
