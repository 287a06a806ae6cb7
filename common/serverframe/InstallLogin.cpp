/*
 * The way leads from the registry's install folder to the settings file, then to a connection
 * text, and with that to the system database. ReadAccountSetName logs in with what
 * ReadInstallLogin returned. A step that finds nothing tells standard error and ends in nullopt,
 * so a caller need not report it again.
 */
#include "common/serverframe/InstallLogin.h"

#include <cstdio>

#include "common/serverframe/ConnectData.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

namespace koval::server {
namespace {

void Tell(std::string_view tool, const std::string& why) {
  // A string_view need not end in a zero, so its length is passed along.
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(tool.size()), tool.data(), why.c_str());
}

bool HasInstallFolder(ConnectData& helper, std::string_view tool) {
  helper.GetInstallPath();
  if (!helper.InstallPath().empty()) return true;
  Tell(tool, "no install folder (registry value FilePath)");
  return false;
}

}  // namespace

std::optional<std::string> ReadInstallFolder(std::string_view tool) {
  ConnectData helper;
  if (!HasInstallFolder(helper, tool)) return std::nullopt;
  return helper.InstallPath();
}

std::optional<InstallLogin> ReadInstallLogin(std::string_view tool) {
  ConnectData helper;
  if (!HasInstallFolder(helper, tool)) return std::nullopt;
  std::optional<SystemSettings> settings = ReadSystemSettings(helper.InstallPath());
  if (!settings) {
    Tell(tool, "cannot read " + SystemSettingsPath(helper.InstallPath()).string());
    return std::nullopt;
  }
  // Built before the return moves `settings` away, as it needs the service name.
  const std::string connectString = helper.GetConnectString(settings->service);
  return InstallLogin{helper.InstallPath(), std::move(*settings), connectString};
}

std::optional<std::string> ReadAccountSetName(std::string_view tool, const InstallLogin& install,
                                              int32_t ztId) {
  try {
    db::Connection system;
    system.Open(install.connectString, install.settings.user, install.settings.password);
    system.SetDefaultDatabase(SystemDatabaseName());
    // A set whose name is null gives an empty string; nullopt is left for a missing set or a
    // database error.
    db::Recordset set =
        system.Execute("select coalesce(l_ZtName, '') from TZ_ZtInfo where l_ZtID = $1", {ztId});
    if (!set.IsEOF()) return set.Fields(0).AsText();
    Tell(tool, "the system database has no account set " + std::to_string(ztId));
  } catch (const db::Error& e) {
    Tell(tool, e.what());
  }
  return std::nullopt;
}

}  // namespace koval::server
