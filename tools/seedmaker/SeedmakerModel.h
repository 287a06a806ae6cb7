#pragma once
// What the set-up tool's dialog computes and does, without widgets: the login of the database
// server that holds the system database, written to SysSet.DAT ("保留数据"), and, behind the
// login's password typed again and a question, the rebuild of the system database and the
// first account set ("创建数据").
#include <string>

#include "tools/seedmaker/SeedRebuild.h"

namespace koval::seedmaker {

class SeedmakerModel {
 public:
  // Start-up: the install folder from Sitecard, then the fields' first values. Without Sitecard
  // the operator is told and the fields stay empty.
  void OnInitDialog();

  // What the dialog does after a button.
  enum class Next {
    Stay,                   // the dialog stays as it is
    Close,                  // the dialog closes
    FocusUser,              // stays, with the focus on the user field
    FocusCreationPassword,  // stays, with the focus on the creation password
    StartRebuild,           // the rebuild is to run once the button's handler returned
  };
  // "保留数据": SysSet.DAT with the server and the login typed, then the dialog closes.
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

  std::string Server;            // 1006, hidden: the database server
  std::string User;              // 1002
  std::string Password;          // 1003
  std::string Folder;            // 1007
  std::string CreationPassword;  // 1009
  // What the rebuild makes and replaces (tests point it at databases of their own).
  SeedTarget Target = SeedTarget::Installation();

 private:
  // SysSet.DAT with the server field's server and the login typed; false when it cannot be
  // written.
  bool WriteSettings() const;
  // The connection text for the server, as the servers build it from ConnectData.ini.
  std::string ConnectString(const std::string& server) const;
  RebuildEnd RebuildDatabases();

  std::string installFolder_;
};

}  // namespace koval::seedmaker
