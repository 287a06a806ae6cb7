#pragma once
// This installation's database login as the set-up tools read it: the install folder (registry
// value FilePath), and the server and login its SysSet.DAT names, with the connection text the
// servers build for that server.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/serverframe/SystemSettings.h"

namespace koval::server {

struct InstallLogin {
  std::string installFolder;
  SystemSettings settings;
  std::string connectString;
};

// Each nullopt after telling standard error why, the line starting "<tool>: ".
std::optional<std::string> ReadInstallFolder(std::string_view tool);
std::optional<InstallLogin> ReadInstallLogin(std::string_view tool);
// The name of account set `ztId` as the installation's system database lists it.
std::optional<std::string> ReadAccountSetName(std::string_view tool, const InstallLogin& install,
                                              int32_t ztId);

}  // namespace koval::server
