#pragma once
// What the set-up tool's dialog computes and does, without widgets: the login of the database
// server that holds the system database, written to SysSet.DAT ("保留数据"), and, behind the
// login's password typed again and a question, the rebuild of the system database and the
// first account set ("创建数据").
#include <filesystem>
#include <string>
#include <vector>

#include "tools/seedmaker/SeedRebuild.h"

namespace koval::seedmaker {

class SeedmakerModel {
 public:
  // Start-up: the install folder from Sitecard, then the fields' first values: the server and
  // the login the installation's SysSet.DAT holds (user "sa" without one), its password kept
  // rather than shown. Without Sitecard the operator is told and the fields stay empty.
  void OnInitDialog();

  // What the dialog does after a button.
  enum class Next {
    Stay,                   // the dialog stays as it is
    Close,                  // the dialog closes
    FocusUser,              // stays, with the focus on the user field
    FocusCreationPassword,  // stays, with the focus on the creation password
    StartRebuild,           // the rebuild is to run once the button's handler returned
  };
  // "保留数据": SysSet.DAT with the server and the login typed, then the dialog closes. Pressed
  // with the fields as they started, it writes what the file held.
  Next KeepData();
  // "创建数据": the creation password and the question.
  Next CreateData();

  // How the rebuild ended.
  enum class RebuildEnd { Created, SettingsNotWritten, SettingsNotRead, DatabaseFailed, Failed };
  // The rebuild under the waiting program, which is gone when it returns: SysSet.DAT written and
  // read back, the target folder made, the databases rebuilt with the login as the file gives
  // it back.
  RebuildEnd Rebuild();
  // Tells the operator how it ended: Close for every end but SettingsNotWritten.
  Next Finish(RebuildEnd end);

  const std::string& InstallFolder() const { return installFolder_; }
  // Whether the installation's file held a password, which an empty password field keeps.
  bool KeepsPassword() const { return !keptPassword_.empty(); }

  std::string Server;            // 1006, hidden: the database server
  std::string User;              // 1002
  std::string Password;          // 1003: a new password; empty keeps the installation's
  std::string Folder;            // 1007
  std::string CreationPassword;  // 1009
  // What the rebuild makes and replaces (tests point it at databases of their own).
  SeedTarget Target = SeedTarget::Installation();

 private:
  // The password of the login: the one typed, else the installation's.
  const std::string& LoginPassword() const;
  // SysSet.DAT with the server field's server and the login typed; false when it cannot be
  // written.
  bool WriteSettings() const;
  // The connection text for the server, as the servers build it from ConnectData.ini.
  std::string ConnectString(const std::string& server) const;
  RebuildEnd RebuildDatabases();

  std::string installFolder_;
  // The older finance program's files the last rebuild set aside.
  std::vector<std::filesystem::path> setAside_;
  // What the installation's file held beside the fields: its first line's value and the password.
  std::string kind_ = "SQLSERVER";
  std::string keptPassword_;
};

}  // namespace koval::seedmaker
