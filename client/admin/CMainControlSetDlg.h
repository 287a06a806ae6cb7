#pragma once
// The main-console settings (主控台设置): the modules of one module group with their console
// pictures, and the gallery of the pictures the client carries. A module gets another picture
// from the gallery; the pictures are stored for the whole group and reach the console at the next
// login.

#include "client/admin/AdminDialog.h"
#include "client/admin/ConsolePictureChoice.h"

class QComboBox;
class QListWidget;

namespace koval::client {

class CXPButton;

class CMainControlSetDlg : public AdminDialog {
  Q_OBJECT

 public:
  explicit CMainControlSetDlg(QWidget* parent = nullptr);

  void OnInitDialog() override;
  // False when the account set has no module group.
  bool FillGroups();
  void LoadModules();
  void FillGallery();
  void OnChange();
  void OnSave();
  void OnLeave();

  const ConsolePictureChoice& Layout() const { return layout_; }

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
  // Asks, module by module, whether changed pictures are to be saved.
  void AskToSaveChanges();
  void ShowModules();

  ConsolePictureChoice layout_;
};

}  // namespace koval::client
