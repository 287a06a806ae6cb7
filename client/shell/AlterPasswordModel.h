#pragma once
// What the change-password dialog CAlterPasswordDlg does, without widgets: the old password is
// checked and the new one stored by the operator service, which keeps only a hash of it.
#include <cstdint>
#include <string>

#include "client/shell/ClientSession.h"

namespace koval::client {

class AlterPasswordModel {
 public:
  // The change goes through the operator service of the session's workstation.
  explicit AlterPasswordModel(const ClientSession& session) : session_(session) {}

  // Whose password, in which account set's database (the super user's, id 0, lives in the
  // system database of that server).
  std::string Service;
  std::string ServiceUser;
  std::string DataName;
  std::string ServicePassword;
  int32_t UserID = 0;

  enum class Result {
    Changed,      // "修改密码成功!"
    WrongOld,     // "密码输入错误!"
    Unconfirmed,  // "确认密码与新密码不一致!"
    Failed,       // "修改密码失败!", or the operator service could not be created
  };
  Result Change(const std::string& oldPassword, const std::string& newPassword,
                const std::string& confirmation) const;

 private:
  const ClientSession& session_;
};

}  // namespace koval::client
