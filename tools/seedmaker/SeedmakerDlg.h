#pragma once
// The set-up tool's dialog, the view of SeedmakerModel: the database login written to SysSet.DAT
// ("保留数据"), and the rebuild of the system database and the first account set ("创建数据").
#include <QDialog>
#include <QTimer>

#include "tools/seedmaker/SeedmakerModel.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace koval::seedmaker {

class SeedmakerDlg : public QDialog {
  Q_OBJECT

 public:
  explicit SeedmakerDlg(QWidget* parent = nullptr);

  // Button 1008: the folder picker for field 1007.
  void OnBrowse();
  // "创建数据": arms the rebuild when the model says so.
  void OnOK();
  // "保留数据". Escape and the close box only close the window: they write nothing.
  void OnCancel();
  // The rebuild, run once by the timer OnOK arms.
  void OnTimer();

  SeedmakerModel& Model() { return model_; }

  QLineEdit* ServerEdit;            // 1006, hidden: the database server
  QLineEdit* UserEdit;              // 1002
  QLineEdit* PasswordEdit;          // 1003
  QLineEdit* FolderEdit;            // 1007
  QPushButton* BrowseButton;        // 1008
  QLineEdit* CreationPasswordEdit;  // 1009
  QLabel* CreationPasswordHint;     // what the creation password is
  QPushButton* CreateButton;        // 1 "创建数据(&C)"
  QPushButton* KeepButton;          // 2 "保留数据(&R)"
  QTimer RebuildTimer;              // timer 1

 private:
  // The fields into the model, before a button's work.
  void Take();
  void Follow(SeedmakerModel::Next next);

  SeedmakerModel model_;
};

}  // namespace koval::seedmaker
