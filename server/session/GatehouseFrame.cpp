#include "server/session/GatehouseFrame.h"

#include <utility>

#include "common/serverframe/ConnectData.h"
#include "common/serverframe/ServerLog.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/db/Error.h"
#include "platform/system/ComputerName.h"
#include "platform/text/Trim.h"

namespace koval::gatehouse {
namespace {

bool RunOnServer(const ServerLogin& login, const std::string& database, Variant& answer,
                 const server::FrameOptions& options, const server::FrameWork& work) {
  server::ConnectData helper;
  server::FrameTarget target{login.server, login.user, login.password, database};
  return server::RunFrameOn(helper, target, answer, options, work);
}

}  // namespace

std::optional<ServerLogin> ReadSystemLogin() {
  server::ConnectData helper;
  helper.GetInstallPath();
  auto settings = server::ReadSystemSettings(helper.InstallPath());
  if (!settings) return std::nullopt;
  return ServerLogin{settings->service, settings->user, settings->password};
}

Variant SettingsAnswer() {
  auto login = ReadSystemLogin();
  if (!login) return server::Refuse();
  return Variant::Text(login->server + "\t" + login->user + "\t");
}

Variant OnServer(const ServerLogin& login, const std::string& database, Variant preset,
                 const server::FrameOptions& options, const server::FrameWork& work) {
  RunOnServer(login, database, preset, options, work);
  return preset;
}

Variant OnSystemDatabase(Variant preset, const server::FrameOptions& options,
                         const server::FrameWork& work) {
  RunOnSystemDatabase(preset, options, work);
  return preset;
}

bool RunOnSystemDatabase(Variant& answer, const server::FrameOptions& options,
                         const server::FrameWork& work) {
  ServerLogin login = ReadSystemLogin().value_or(ServerLogin{});
  return RunOnServer(login, server::SystemDatabaseName(), answer, options, work);
}

std::optional<Variant> RefuseOtherWorkstation(std::string_view computer, LoginWrite write,
                                              Variant refused,
                                              const server::FrameOptions& options) {
  const std::string named(text::Trim(computer));
  if (text::EqualsNoCase(named, text::Trim(sys::ComputerName()))) return std::nullopt;
  return RefuseToldAndLogged(write == LoginWrite::End
                                 ? "不能结束其他工作站" + named + "的登录!"
                                 : "不能更改其他工作站" + named + "的登录信息!",
                             std::move(refused), options);
}

Variant RefuseToldAndLogged(const std::string& refusal, Variant refused,
                            const server::FrameOptions& options) {
  const db::Error error(refusal);
  server::LogServerError("", error);
  return OnSystemDatabase(std::move(refused), options,
                          [&](db::Connection&, Variant&) { throw error; });
}

}  // namespace koval::gatehouse
