#include "tools/seedmaker/SeedmakerModel.h"

#include <filesystem>

#include "addins/sitecard/IClientGloble.h"
#include "client/widgets/ServerAsk.h"
#include "client/widgets/WaitingProgram.h"
#include "common/serverframe/ConnectData.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/db/Error.h"
#include "platform/registry/Registry.h"
#include "platform/system/ComputerName.h"
#include "platform/ui/MessageHook.h"

namespace koval::seedmaker {
namespace {

using ui::MessageIcon;

ui::MessageResult Tell(const std::string& text, MessageIcon icon,
                       ui::MessageButtons buttons = ui::MessageButtons::Ok) {
  return ui::ShowMessage("提示", text, icon, buttons);
}

// What goes: the databases, and what the finance programs keep of every account set, which the
// new sets (numbered from 1 again) would otherwise find as their own.
constexpr const char* kRebuildQuestion =
    "系统再次提示您:请备份原有数据库,一旦执行此操作原有数据库将全部被清除,"
    "包括系统数据库、全部账套数据库和各账套在财务系统中的财务数据库;"
    "旧版财务软件的账套列表和账簿将改名保留,不再使用。请慎重!!!\n您真的要执行此操作吗?";

std::string CutOneSeparator(std::string folder) {
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

}  // namespace

void SeedmakerModel::OnInitDialog() {
  const client::CreationFailure failed =
      client::CreationFailure::Text("创建中间层失败 ", MessageIcon::Error);
  const std::optional<Variant> softPath = client::AskServer<IClientGloble>(
      "sitecard.ClientGloble", [](IClientGloble& c) { return c.GetSoftPath(); }, failed, failed);
  if (!softPath) return;
  installFolder_ = CutOneSeparator(softPath->str());
  Folder = installFolder_ + "/Pelmarix/data";
  // The server and the login this installation already uses (the server may carry a port), so
  // that keeping the data unchanged changes nothing; without a file, this computer and "sa".
  const std::optional<server::SystemSettings> current = server::ReadSystemSettings(installFolder_);
  Server = current && !current->service.empty() ? current->service : sys::ComputerName();
  User = current && !current->user.empty() ? current->user : "sa";
  if (!current) return;
  if (!current->server.empty()) kind_ = current->server;
  keptPassword_ = current->password;
}

const std::string& SeedmakerModel::LoginPassword() const {
  return Password.empty() ? keptPassword_ : Password;
}

bool SeedmakerModel::WriteSettings() const {
  // Without an install folder there is no settings file to write.
  if (installFolder_.empty()) return false;
  return server::WriteSystemSettings(installFolder_,
                                     server::SystemSettings{kind_, Server, User, LoginPassword()});
}

SeedmakerModel::Next SeedmakerModel::KeepData() {
  if (User.empty()) {
    Tell("用户名不能为空", MessageIcon::Warning);
    return Next::FocusUser;
  }
  if (!WriteSettings()) Tell("打开文件失败!", MessageIcon::Error);
  return Next::Close;
}

SeedmakerModel::Next SeedmakerModel::CreateData() {
  // The database login's password, typed a second time: no password is built into the tool.
  if (CreationPassword != LoginPassword()) {
    Tell("您输入的建库密码不正确,不能建立数据库!请与系统管理员或软件供应商联系!",
         MessageIcon::Warning);
    return Next::FocusCreationPassword;
  }
  if (Tell(kRebuildQuestion, MessageIcon::Question, ui::MessageButtons::YesNo) !=
      ui::MessageResult::Yes)
    return Next::Stay;
  return Next::StartRebuild;
}

std::string SeedmakerModel::ConnectString(const std::string& server) const {
  if (!registry::GetValue(registry::kProductKey, "FilePath")) {
    Tell("读取安装程序路径错误!", MessageIcon::Warning);
    return "provider = sqloledb;network address = " + server + ";network library=dbmssocn";
  }
  server::ConnectData helper;
  return helper.GetConnectString(server);
}

SeedmakerModel::RebuildEnd SeedmakerModel::RebuildDatabases() {
  if (!WriteSettings()) return RebuildEnd::SettingsNotWritten;
  // The login as the file gives it back, which is what the servers will use.
  const std::optional<server::SystemSettings> settings = server::ReadSystemSettings(installFolder_);
  if (!settings) return RebuildEnd::SettingsNotRead;
  std::error_code ignored;
  std::filesystem::create_directories(Folder, ignored);
  try {
    setAside_ = seedmaker::RebuildDatabases(
        {ConnectString(settings->service), settings->service, settings->user, settings->password},
        Target, installFolder_);
  } catch (const db::Error&) {
    return RebuildEnd::DatabaseFailed;
  } catch (const std::exception&) {
    return RebuildEnd::Failed;
  }
  return RebuildEnd::Created;
}

SeedmakerModel::RebuildEnd SeedmakerModel::Rebuild() {
  client::WaitingProgram waiting(installFolder_, "装载数据");
  return RebuildDatabases();
}

SeedmakerModel::Next SeedmakerModel::Finish(RebuildEnd end) {
  switch (end) {
    case RebuildEnd::Created: {
      std::string done = "创建数据库成功!";
      if (!setAside_.empty()) done += "\n旧版财务软件原有的账套列表和账簿已改名保留为:";
      for (const std::filesystem::path& path : setAside_) done += "\n" + path.string();
      Tell(done, MessageIcon::Information);
      return Next::Close;
    }
    case RebuildEnd::SettingsNotWritten:
      Tell("打开文件失败!", MessageIcon::Error);
      return Next::Stay;
    case RebuildEnd::DatabaseFailed:
      Tell("创建数据库失败", MessageIcon::Error);
      return Next::Close;
    case RebuildEnd::SettingsNotRead:
    case RebuildEnd::Failed:
      break;
  }
  return Next::Close;
}

}  // namespace koval::seedmaker
