#pragma once
// The set-up tool's dialog: the login of the database server that holds the system database,
// written to SysSet.DAT ("保留数据"), and, behind a repeated password and a question, the rebuild
// of the system database and the first account set ("创建数据").
#include <QDialog>
#include <QTimer>
#include <string>

#include "tools/seedmaker/SeedRebuild.h"

class QLineEdit;
class QPushButton;

namespace koval::seedmaker {

class SeedmakerDlg : public QDialog {
  Q_OBJECT

 public:
  explicit SeedmakerDlg(QWidget* parent = nullptr);

  // Button 1008: the folder picker for field 1007.
  void OnBrowse();
  // "创建数据": checks the creation password, asks, and arms the rebuild.
  void OnOK();
  // "保留数据" (also Escape and closing the window): writes SysSet.DAT and closes.
  void OnCancel();
  // The rebuild, run once by the timer OnOK arms.
  void OnTimer();

  // What the rebuild makes and replaces (tests point it at databases of their own).
  SeedTarget Target = SeedTarget::Installation();
  const std::string& InstallFolder() const { return installFolder_; }

  QLineEdit* ServerEdit;            // 1006, hidden: the database server
  QLineEdit* UserEdit;              // 1002
  QLineEdit* PasswordEdit;          // 1003
  QLineEdit* FolderEdit;            // 1007
  QPushButton* BrowseButton;        // 1008
  QLineEdit* CreationPasswordEdit;  // 1009
  QPushButton* CreateButton;        // 1 "创建数据(&C)"
  QPushButton* KeepButton;          // 2 "保留数据(&R)"
  QTimer RebuildTimer;              // timer 1

 protected:
  void reject() override;

 private:
  void OnInitDialog();
  // SysSet.DAT with the server field's server and the login typed; false when it cannot be written.
  bool WriteSettings() const;
  // The connection text for the server, as the servers build it from ConnectData.ini.
  std::string ConnectString(const std::string& server) const;
  // The rebuild's steps, under the waiting program and the wait cursor.
  enum class Outcome { Done, SettingsNotWritten, SettingsNotRead, DatabaseFailed, Failed };
  Outcome Rebuild();

  std::string installFolder_;
};

}  // namespace koval::seedmaker
