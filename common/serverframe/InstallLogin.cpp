#include "common/serverframe/InstallLogin.h"

#include <cstdio>

#include "common/serverframe/ConnectData.h"

namespace koval::server {
namespace {

void Tell(std::string_view tool, const std::string& why) {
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
  const std::string connectString = helper.GetConnectString(settings->service);
  return InstallLogin{helper.InstallPath(), std::move(*settings), connectString};
}

}  // namespace koval::server
