#include "client/shell/SettingModel.h"

#include "client/shell/Prompt.h"
#include "client/shell/SchemaUpgrade.h"
#include "client/shell/ServerObject.h"
#include "platform/system/ComputerName.h"
#include "server/base/SystemSettings.h"
#include "server/session/ICNewInfo.h"
#include "server/session/IDataBase.h"

namespace koval::client {
using ui::MessageIcon;

SettingModel::SettingModel(std::string installFolder)
    : installFolder_(std::move(installFolder)), computerName_(sys::ComputerName()) {}

SettingModel::Values SettingModel::Load() const {
  std::optional<server::SystemSettings> settings = server::ReadSystemSettings(installFolder_);
  if (!settings) return {};
  return Values{settings->service, settings->user, settings->password};
}

bool SettingModel::CheckServer(const Values& values) const {
  auto info = CreateServerObject<ICNewInfo>("gatehouse.cnewinfo");
  if (!info) return false;
  if (info->IsCanEnter(computerName_, values.service, values.user, values.password).isString())
    return true;
  Prompt(values.service + "的数据库没有打开!请选择SQL服务器!", MessageIcon::Warning);
  return false;
}

SettingModel::SaveResult SettingModel::Save(const Values& values) const {
  if (values.user.empty()) {
    Prompt("用户名不能为空!", MessageIcon::Warning);
    return SaveResult::UserEmpty;
  }
  if (!CheckServer(values)) return SaveResult::Refused;

  auto info = CreateServerObject<ICNewInfo>("gatehouse.cnewinfo");
  if (!info) return SaveResult::Refused;
  info->DelInfo(computerName_);

  if (!server::WriteSystemSettings(
          installFolder_,
          server::SystemSettings{"SQLSERVER", values.service, values.user, values.password})) {
    // Nothing that depends on the file may follow a file that was not written.
    Prompt("创建文件失败!", MessageIcon::Warning);
    return SaveResult::Refused;
  }

  auto database = CreateServerObject<IDataBase>("gatehouse.DataBase");
  if (!database) return SaveResult::Refused;
  database->AlterServerPassword();

  auto upgrade = CreateSchemaUpgrade();
  if (!upgrade) return SaveResult::Refused;
  TellSchemaUpgrade(upgrade->AddField1(0));
  return SaveResult::Saved;
}

}  // namespace koval::client
