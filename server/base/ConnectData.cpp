/*
 * Gathers what a database connection needs: the login recorded for a workstation, the connect
 * string, the password and an account set's database name. The install folder from the registry,
 * kept in installFolder_, leads to the ini file and the system settings. GetConnectString reads it
 * anew on each call, the password methods while it is empty.
 */
#include "server/base/ConnectData.h"

#include <cstdio>
#include <filesystem>

#include "platform/com/CreateObject.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/registry/Registry.h"
#include "platform/text/Trim.h"
#include "server/base/SystemSettings.h"
#include "server/session/IDataBase.h"

namespace koval::server {
namespace {

constexpr size_t kNameBuffer = 256;  // provider and network-library names: 255 characters

}  // namespace

std::optional<HostInfoRecord> ConnectData::GetHostInfo(int32_t hostId) {
  auto database = com::CreateInstance<IDataBase>("gatehouse.Database");
  if (!database) return std::nullopt;
  Variant answer = database->HostInfo(hostId);
  // An integer answer (or anything that is no string) means: no login on this workstation.
  if (!answer.isString()) return std::nullopt;
  return HostInfoRecord::FromHostBlock(answer.str());
}

std::string ConnectData::GetConnectString(const std::string& server) {
  GetInstallPath();
  iniFolder_ = installFolder_;
  std::filesystem::path settings = iniFolder_ + "/Pelmarix/ConnectData.ini";
  // One reading of the file for both names: every server call builds this string.
  const std::optional<profile::ProfileValues> names =
      profile::GetStrings(settings, {{"PROVIDER", "name"}, {"NETLIB", "name"}}, kNameBuffer);
  // Without an answer from the ini file the string falls back to the SQL Server provider over
  // TCP/IP.
  if (!names)
    return "provider = sqloledb;network address = " + server + ";network library=dbmssocn";

  std::string provider(text::Trim((*names)[0]));
  std::string library(text::Trim((*names)[1]));
  if (library.empty()) return "provider = " + provider + ";network address = " + server;
  return "provider = " + provider + ";network address = " + server + ";network library=" + library;
}

void ConnectData::GetInstallPath() {
  // Cleared first, so a missing registry value or a folder that is gone leaves it empty instead of
  // stale, and the password methods look again.
  installFolder_.clear();
  auto value = registry::GetValue(registry::kProductKey, "FilePath");
  if (!value) return;
  std::string folder = *value;
  // One trailing separator goes, only one; the root folder keeps its slash.
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  // With the error_code a path that cannot be examined counts as no folder instead of throwing.
  std::error_code ec;
  if (!folder.empty() && std::filesystem::is_directory(folder, ec)) installFolder_ = folder;
}

std::string ConnectData::DatabasePassword() {
  if (installFolder_.empty()) GetInstallPath();
  auto settings = ReadSystemSettings(installFolder_);
  return settings ? settings->password : std::string();
}

std::string ConnectData::PasswordFor(std::string_view server, std::string_view user,
                                     std::string_view given) {
  // A given password wins without a look at the settings. The stored one is answered only when
  // server and user both match the stored pair, letter case and outer blanks aside; otherwise the
  // answer is empty.
  if (!given.empty()) return std::string(given);
  if (installFolder_.empty()) GetInstallPath();
  auto settings = ReadSystemSettings(installFolder_);
  if (!settings || !text::EqualsNoCase(text::Trim(settings->service), text::Trim(server)) ||
      !text::EqualsNoCase(text::Trim(settings->user), text::Trim(user)))
    return {};
  return settings->password;
}

std::string AccountSetDatabaseName(int32_t ztId) {
  char name[32];
  // Padded to four digits, not cut to them: 7 gives Nadrel0007 and 12345 gives Nadrel12345.
  std::snprintf(name, sizeof name, "Nadrel%04d", ztId);
  return name;
}

}  // namespace koval::server
