#include "client/shell/AlterPasswordModel.h"

#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "server/admin/staffrights/ISetEmployee.h"

namespace koval::client {

AlterPasswordModel::Result AlterPasswordModel::Change(const std::string& oldPassword,
                                                      const std::string& newPassword,
                                                      const std::string& confirmation) const {
  using ui::MessageIcon;
  ServerAsk<ISetEmployee> employee("staffrights.SetEmployee", CreationFailure::Silent());
  if (!employee) return Result::Failed;
  // Checked by the rule the change itself proves it by, before anything else is looked at.
  const std::optional<Variant> oldAccepted = employee([&](ISetEmployee& s) {
    return s.CheckOldPassword(Service, ServiceUser, DataName, ServicePassword, UserID, oldPassword);
  });
  // A call that failed was told by the server (too many wrong passwords, say): one box.
  if (!oldAccepted) return Result::Failed;
  if (!oldAccepted->isInt()) {
    Prompt("修改密码失败!", MessageIcon::Warning);
    return Result::Failed;
  }
  if (oldAccepted->asInt() != 1) {
    Prompt("密码输入错误!", MessageIcon::Warning);
    return Result::WrongOld;
  }
  if (newPassword != confirmation) {
    Prompt("确认密码与新密码不一致!", MessageIcon::Warning);
    return Result::Unconfirmed;
  }
  const std::optional<Variant> stored = employee([&](ISetEmployee& s) {
    return s.AlterPassword(session_.HostID(), Service, ServiceUser, DataName, ServicePassword,
                           UserID, oldPassword, newPassword);
  });
  if (!stored) return Result::Failed;
  if (stored->asInt() == 1) {
    Prompt("修改密码成功!", MessageIcon::Information);
    return Result::Changed;
  }
  Prompt("修改密码失败!", MessageIcon::Warning);
  return Result::Failed;
}

}  // namespace koval::client
