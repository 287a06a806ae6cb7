#include "client/shell/SettingModel.h"

#include "client/shell/SchemaUpgrade.h"
#include "client/shell/SessionRow.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "common/serverframe/IDataBase.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/system/ComputerName.h"
#include "server/session/ICNewInfo.h"

namespace koval::client {
using ui::MessageIcon;

SettingModel::SettingModel(std::string installFolder, SessionRow& workstationRow)
    : installFolder_(std::move(installFolder)),
      workstationRow_(workstationRow),
      computerName_(sys::ComputerName()) {}

SettingModel::Values SettingModel::Load() const {
  std::optional<server::SystemSettings> settings = server::ReadSystemSettings(installFolder_);
  if (!settings) return {};
  return Values{settings->service, settings->user, settings->password};
}

bool SettingModel::CheckServer(const Values& values) const {
  ServerAsk<ICNewInfo> info("gatehouse.cnewinfo");
  if (!info) return false;
  const std::optional<Variant> answer = info([&](ICNewInfo& c) {
    return c.IsCanEnter(computerName_, values.service, values.user, values.password);
  });
  if (answer.has_value() && answer->isString()) return true;
  Prompt(values.service + "的数据库没有打开!请选择SQL服务器!", MessageIcon::Warning);
  return false;
}

SettingModel::SaveResult SettingModel::Save(const Values& values) const {
  if (values.user.empty()) {
    Prompt("用户名不能为空!", MessageIcon::Warning);
    return SaveResult::UserEmpty;
  }
  if (!CheckServer(values)) return SaveResult::Refused;

  // The row of the old settings goes, and with it a session the client may be working in.
  if (!workstationRow_.Lose()) return SaveResult::Refused;

  if (!server::WriteSystemSettings(
          installFolder_,
          server::SystemSettings{"SQLSERVER", values.service, values.user, values.password})) {
    // Nothing that depends on the file may follow a file that was not written.
    Prompt("创建文件失败!", MessageIcon::Warning);
    return SaveResult::Refused;
  }

  const ServerAsk<IDataBase> database("gatehouse.DataBase");
  if (!database) return SaveResult::Refused;
  // Only empties the password fields the directory kept; a failure has been told by Gatehouse and
  // changes nothing the new settings need.
  database([](IDataBase& d) { d.AlterServerPassword(); });

  auto upgrade = CreateSchemaUpgrade();
  if (!upgrade) return SaveResult::Refused;
  TellSchemaUpgrade(upgrade([](IAddDataBaseField& u) { return u.AddField1(0); }));
  return SaveResult::Saved;
}

}  // namespace koval::client
