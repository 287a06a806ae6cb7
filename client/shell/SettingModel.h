#pragma once
// What the server settings dialog CSettingDlg does, without widgets: the values of SysSet.DAT
// it shows, and the save: the typed server must open the system database, then the file is
// written and what depends on it brought in line (this workstation's session row removed, the
// account sets' stored database password replaced, the system database's schema upgraded).
#include <string>

namespace koval::client {

class SessionRow;

class SettingModel {
 public:
  struct Values {
    std::string service;   // the database server (#Service)
    std::string user;      // its login (#User)
    std::string password;  // that login's password (#Password)
  };
  enum class SaveResult {
    Saved,      // the file is written
    UserEmpty,  // refused: the user box is to take the focus
    Refused,    // refused; the operator has been told why
  };

  // `workstationRow` is this workstation's session row, which a save removes.
  SettingModel(std::string installFolder, SessionRow& workstationRow);

  // SysSet.DAT's values, empty when the file is missing.
  Values Load() const;
  SaveResult Save(const Values& values) const;

 private:
  bool CheckServer(const Values& values) const;

  std::string installFolder_;
  SessionRow& workstationRow_;
  std::string computerName_;
};

}  // namespace koval::client
