#pragma once
// What a re-login reads once the login dialog has stored the new session row: the row's account
// set, operator and login date (for the title), the host record and host id, the rights, and the
// modules those rights permit (console groups, module table, the menus to build). It all goes
// into theApp. A step that fails tells the operator why and drops the session: neither the old
// login's rights nor the new one's remain until the operator logs in again.
#include <string>

namespace koval::client {

class SessionReload {
 public:
  struct Names {
    std::string ztName;
    std::string userName;
    std::string loginDate;
  };

  // True when the whole new session is in theApp; false after theApp.DropSession().
  bool Read(const std::string& computerName);
  // The session row's names, read by the first step.
  const Names& SessionNames() const { return names_; }

 private:
  bool ReadNames(const std::string& computerName);
  bool Fail(const char* text);

  Names names_;
};

}  // namespace koval::client
