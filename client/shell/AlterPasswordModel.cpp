#include "client/shell/AlterPasswordModel.h"

#include "client/widgets/Prompt.h"
#include "client/widgets/ServerObject.h"
#include "server/admin/staffrights/ISetEmployee.h"

namespace koval::client {

AlterPasswordModel::Result AlterPasswordModel::Change(const std::string& oldPassword,
                                                      const std::string& newPassword,
                                                      const std::string& confirmation) const {
  using ui::MessageIcon;
  auto employee =
      CreateServerObject<ISetEmployee>("staffrights.SetEmployee", CreationFailure::Silent());
  if (!employee) return Result::Failed;
  Variant oldAccepted =
      employee->CheckPassword(Service, ServiceUser, DataName, ServicePassword, UserID, oldPassword);
  if (employee.Failed() || !oldAccepted.isInt()) {
    Prompt("修改密码失败!", MessageIcon::Warning);
    return Result::Failed;
  }
  if (oldAccepted.asInt() != 1) {
    Prompt("密码输入错误!", MessageIcon::Warning);
    return Result::WrongOld;
  }
  if (newPassword != confirmation) {
    Prompt("确认密码与新密码不一致!", MessageIcon::Warning);
    return Result::Unconfirmed;
  }
  Variant stored = employee->AlterPassword(session_.HostID(), Service, ServiceUser, DataName,
                                           ServicePassword, UserID, newPassword);
  if (!employee.Failed() && stored.asInt() == 1) {
    Prompt("修改密码成功!", MessageIcon::Warning);
    return Result::Changed;
  }
  Prompt("修改密码失败!", MessageIcon::Warning);
  return Result::Failed;
}

}  // namespace koval::client
